// Cabinets through the FDI functions of the system's cabinet.dll.
//
// The library is loaded once, on first use, by its full path in the system folder and never by
// its bare name: the default search order would take a cabinet.dll planted beside setup.exe.
//
// FDI reads the cabinet through our callbacks, which are given nothing but a handle. They
// accept only the handles of the current decoding (FdiDecoding): the cabinet file (the caller's
// open file, which the open callback hands out whatever name FDI asks for) and the sink's
// stream (returned from the copy notification, so that FDI writes a file's data straight into
// it). Anything else gets the library's failure value untouched: after a failure the library
// closes handles it never got (0, after a refused next cabinet) and may close one twice. No
// file is opened here; writing files out is the caller's.
#include "platform/win32/cabinet_fdi.h"

#include <cstdio>
#include <cstdlib>

#include <fcntl.h>

namespace platform {

namespace win32 {

namespace {

using CreateFn = HFDI(DIAMONDAPI*)(PFNALLOC, PFNFREE, PFNOPEN, PFNREAD, PFNWRITE, PFNCLOSE, PFNSEEK, int, PERF);
using CopyFn = BOOL(DIAMONDAPI*)(HFDI, char*, char*, int, PFNFDINOTIFY, PFNFDIDECRYPT, void*);

struct Fdi {
  CreateFn create = nullptr;
  CopyFn copy = nullptr;
};

// The functions, or null when the library or one of them is missing. The outcome of the first
// attempt holds for the whole process.
const Fdi* LoadFdi() {
  static Fdi fdi;
  static int state = 0;  // 0 not tried, 1 loaded, -1 failed
  if (state == 0) {
    state = -1;
    std::string file = SystemFolderFile("cabinet.dll");
    HMODULE module = file.empty() ? nullptr : LoadLibraryA(file.c_str());
    if (module) {
      fdi.create = reinterpret_cast<CreateFn>(reinterpret_cast<void*>(GetProcAddress(module, "FDICreate")));
      fdi.copy = reinterpret_cast<CopyFn>(reinterpret_cast<void*>(GetProcAddress(module, "FDICopy")));
      if (fdi.create && fdi.copy) state = 1;
    }
  }
  return state == 1 ? &fdi : nullptr;
}

FdiDecoding* current = nullptr;

INT_PTR HandleOf(bool& open) { return reinterpret_cast<INT_PTR>(&open); }

// The open flag of a cabinet handle of the current decoding that is open; null for any other.
bool* OpenCabinet(INT_PTR hf) {
  if (!current) return nullptr;
  for (bool& open : current->cabinetOpen)
    if (hf == HandleOf(open)) return open ? &open : nullptr;
  return nullptr;
}

bool IsOpenOutput(INT_PTR hf) { return current && current->outputOpen && hf == HandleOf(current->outputOpen); }

FNALLOC(Alloc) { return std::malloc(cb ? cb : 1); }
FNFREE(Free) { std::free(pv); }

// FDI opens nothing but the cabinet, and only for reading.
FNOPEN(Open) {
  (void)pszFile;
  (void)pmode;
  if (!current || (oflag & (_O_WRONLY | _O_RDWR | _O_CREAT)) != 0) return -1;
  for (bool& open : current->cabinetOpen) {
    if (open) continue;
    if (SetFilePointer(current->cabinet, 0, nullptr, FILE_BEGIN) != 0) return -1;
    open = true;
    return HandleOf(open);
  }
  return -1;
}

FNREAD(Read) {
  DWORD n = 0;
  if (!OpenCabinet(hf) || !ReadFile(current->cabinet, pv, cb, &n, nullptr)) return UINT(-1);
  return n;
}

FNWRITE(Write) {
  if (!IsOpenOutput(hf) || current->failed) return UINT(-1);
  if (!current->sink.WriteData(pv, cb)) {
    current->failed = true;
    return UINT(-1);
  }
  return cb;
}

// The cabinet stays the caller's: a close only takes the handle back. FDI closes the sink's
// stream too when it gives up inside a file.
FNCLOSE(Close) {
  if (bool* open = OpenCabinet(hf)) {
    *open = false;
    return 0;
  }
  if (!IsOpenOutput(hf)) return -1;
  current->outputOpen = false;
  return 0;
}

FNSEEK(Seek) {
  if (!OpenCabinet(hf)) return -1;
  DWORD method = seektype == SEEK_CUR ? FILE_CURRENT : seektype == SEEK_END ? FILE_END : FILE_BEGIN;
  DWORD position = SetFilePointer(current->cabinet, dist, nullptr, method);
  return position == INVALID_SET_FILE_POINTER ? -1 : static_cast<__LONG32>(position);
}

// Wine's FDI goes on after a failed write and after a close notification that answered FALSE,
// and reports success in the end. So a refusal of the sink is kept here, and the next file's
// copy notification is what stops FDI.
FNFDINOTIFY(Notify) {
  if (!current) return -1;
  FdiDecoding& call = *current;
  switch (fdint) {
    case fdintCOPY_FILE: {
      if (call.failed) return -1;
      call.inFile = true;
      CabinetFile file;
      file.name = pfdin->psz1 ? pfdin->psz1 : "";
      file.size = static_cast<uint32_t>(pfdin->cb);
      file.dosDate = pfdin->date;
      file.dosTime = pfdin->time;
      file.attributes = pfdin->attribs;
      if (!call.sink.BeginFile(file)) {
        call.failed = true;
        return -1;
      }
      call.outputOpen = true;
      return HandleOf(call.outputOpen);
    }
    case fdintCLOSE_FILE_INFO:
      if (!IsOpenOutput(pfdin->hf)) return FALSE;
      call.outputOpen = false;
      call.inFile = false;
      if (!call.failed && !call.sink.EndFile()) call.failed = true;
      return call.failed ? FALSE : TRUE;
    case fdintNEXT_CABINET:
      return -1;  // a single cabinet only: a file continued elsewhere is a damaged package
    default:
      return 0;
  }
}

// The header's flags that make a cabinet a part of a multi-part set.
constexpr unsigned kPreviousCabinet = 0x0001, kNextCabinet = 0x0002;

// Whether the cabinet's header says that another cabinet precedes or follows it. A file too
// short for a header is left to FDI, which refuses it.
bool PartOfSet(File& cabinet) {
  unsigned char header[32];
  if (!cabinet.Seek(0) || cabinet.Read(header, sizeof header) != int64_t(sizeof header)) return false;
  const unsigned flags = header[30] | unsigned(header[31]) << 8;
  return (flags & (kPreviousCabinet | kNextCabinet)) != 0;
}

}  // namespace

const FdiCallbacks kFdiCallbacks = {Open, Read, Write, Close, Seek, Notify};

FdiDecoding::FdiDecoding(HANDLE cabinetFile, CabinetSink& sinkOfCall) : cabinet(cabinetFile), sink(sinkOfCall) {
  current = this;
}

FdiDecoding::~FdiDecoding() { current = nullptr; }

bool CopyWithFdi(File& cabinet, CabinetSink& sink) {
  const Fdi* fdi = LoadFdi();
  if (!fdi || !cabinet.IsOpen()) return false;

  // One context serves every cabinet of the process: creating one allocates the decoders.
  static ERF erf = {};
  static HFDI context = fdi->create(Alloc, Free, Open, Read, Write, Close, Seek, cpuUNKNOWN, &erf);
  if (!context) return false;
  FdiDecoding call(reinterpret_cast<HANDLE>(cabinet.Handle()), sink);
  // FDICopy wants a name and a folder; the open callback needs neither.
  char name[] = "cabinet", folder[] = "";
  BOOL copied = fdi->copy(context, name, folder, 0, Notify, nullptr, &call);
  return copied && !call.inFile && !call.failed;
}

}  // namespace win32

// A part of a multi-part set is a damaged package: refused before FDI decodes anything of it.
bool DecodeCabinet(File& cabinet, CabinetSink& sink) {
  return cabinet.IsOpen() && !win32::PartOfSet(cabinet) && win32::CopyWithFdi(cabinet, sink);
}

}  // namespace platform
