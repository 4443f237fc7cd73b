// Cabinets on the simulated Windows, through libmspack. libmspack does all of its file access
// through an mspack_system: ours reads the cabinet from the simulated file system and hands the
// extracted data to the sink, so nothing is written anywhere else. libmspack checks the CFDATA
// checksums (salvage mode and the MSZIP fix-up stay off), so a damaged block fails as it does
// with FDI. As with FDI, the callbacks accept only the handles of the current decoding and a
// part of a multi-part set is refused before anything of it is decoded.
#include <mspack.h>

#include <cstdarg>
#include <cstdlib>
#include <cstring>

#include "platform/cabinet.h"
#include "platform/files.h"

namespace platform {

namespace {

// libmspack opens the cabinet for reading, which is always the caller's open file whatever
// name it asks for, and for writing nothing but the file that the current extraction goes to,
// which is always the sink. Each stream is one of the decoding's own, open from its opening to
// its close.
struct Stream {
  bool open = false;
  int64_t position = 0;  // the cabinet's
};

struct System {
  mspack_system base;  // first, so that libmspack's self pointer is ours
  File* cabinet;
  CabinetSink* sink;
  Stream cabinetStreams[4];  // libmspack opens the cabinet once; a few opens at a time cost nothing
  Stream sinkStream;
};

// The decoding under way; null between decodings.
System* current = nullptr;

// The cabinet stream of the current decoding that the handle names, if it is open.
Stream* OpenCabinet(mspack_file* file) {
  if (!current) return nullptr;
  for (Stream& stream : current->cabinetStreams)
    if (file == reinterpret_cast<mspack_file*>(&stream)) return stream.open ? &stream : nullptr;
  return nullptr;
}

bool IsOpenSink(mspack_file* file) {
  return current && current->sinkStream.open && file == reinterpret_cast<mspack_file*>(&current->sinkStream);
}

mspack_file* OpenStream(mspack_system* self, const char*, int mode) {
  System* system = reinterpret_cast<System*>(self);
  if (system != current) return nullptr;
  Stream* stream = nullptr;
  if (mode == MSPACK_SYS_OPEN_WRITE) {
    stream = &system->sinkStream;
  } else if (mode == MSPACK_SYS_OPEN_READ) {
    for (Stream& candidate : system->cabinetStreams)
      if (!candidate.open && !stream) stream = &candidate;
    if (!stream || !system->cabinet->Seek(0)) return nullptr;
  }
  if (!stream || stream->open) return nullptr;
  *stream = Stream{true, 0};
  return reinterpret_cast<mspack_file*>(stream);
}

void CloseStream(mspack_file* file) {
  if (Stream* stream = OpenCabinet(file)) stream->open = false;
  if (IsOpenSink(file)) current->sinkStream.open = false;
}

int ReadStream(mspack_file* file, void* buffer, int bytes) {
  Stream* stream = OpenCabinet(file);
  if (!stream || bytes < 0) return -1;
  int64_t n = current->cabinet->Read(buffer, bytes);
  if (n < 0) return -1;
  stream->position += n;
  return int(n);
}

int WriteStream(mspack_file* file, void* buffer, int bytes) {
  if (!IsOpenSink(file) || bytes < 0) return -1;
  return current->sink->WriteData(buffer, size_t(bytes)) ? bytes : -1;
}

int SeekStream(mspack_file* file, off_t offset, int mode) {
  Stream* stream = OpenCabinet(file);
  if (!stream) return -1;
  int64_t base = 0;
  if (mode == MSPACK_SYS_SEEK_CUR) {
    base = stream->position;
  } else if (mode == MSPACK_SYS_SEEK_END) {
    base = current->cabinet->Size();
    if (base < 0) return -1;
  } else if (mode != MSPACK_SYS_SEEK_START) {
    return -1;
  }
  int64_t to = base + int64_t(offset);
  if (to < 0 || !current->cabinet->Seek(to)) return -1;
  stream->position = to;
  return 0;
}

off_t TellStream(mspack_file* file) {
  Stream* stream = OpenCabinet(file);
  return stream ? off_t(stream->position) : off_t(-1);
}

void Message(mspack_file*, const char*, ...) {}  // warnings stay quiet; errors come back as codes
void* Alloc(mspack_system*, size_t bytes) { return std::malloc(bytes ? bytes : 1); }
void Free(void* p) { std::free(p); }
void Copy(void* from, void* to, size_t bytes) { std::memmove(to, from, bytes); }

// The stored MS-DOS date and time, put back together from libmspack's fields.
uint16_t DosDate(const mscabd_file& f) {
  return uint16_t(((f.date_y - 1980) & 0x7F) << 9 | (f.date_m & 0x0F) << 5 | (f.date_d & 0x1F));
}
uint16_t DosTime(const mscabd_file& f) {
  return uint16_t((f.time_h & 0x1F) << 11 | (f.time_m & 0x3F) << 5 | ((f.time_s >> 1) & 0x1F));
}

}  // namespace

bool DecodeCabinet(File& cabinet, CabinetSink& sink) {
  if (!cabinet.IsOpen()) return false;
  System system;
  system.base = mspack_system{OpenStream, CloseStream, ReadStream, WriteStream, SeekStream, TellStream,
                              Message,    Alloc,       Free,       Copy,        nullptr};
  system.cabinet = &cabinet;
  system.sink = &sink;
  current = &system;

  mscab_decompressor* decompressor = mspack_create_cab_decompressor(&system.base);
  bool ok = false;
  mscabd_cabinet* opened = decompressor ? decompressor->open(decompressor, "cabinet") : nullptr;
  if (opened) {
    // A part of a multi-part set is a damaged package: refused before anything of it is decoded.
    ok = (opened->flags & (MSCAB_HDR_PREVCAB | MSCAB_HDR_NEXTCAB)) == 0;
    for (mscabd_file* f = opened->files; ok && f; f = f->next) {
      CabinetFile file;
      file.name = f->filename ? f->filename : "";
      file.size = f->length;
      file.dosDate = DosDate(*f);
      file.dosTime = DosTime(*f);
      file.attributes = uint16_t(f->attribs);
      // The output name is only handed back to our open, which sends every write to the sink.
      ok = sink.BeginFile(file) && decompressor->extract(decompressor, f, "sink") == MSPACK_ERR_OK && sink.EndFile();
    }
    decompressor->close(decompressor, opened);
  }
  if (decompressor) mspack_destroy_cab_decompressor(decompressor);
  current = nullptr;
  return ok;
}

}  // namespace platform
