// Reading Microsoft Cabinet files: the Windows build goes through the FDI functions of the
// system's cabinet.dll, the host build through libmspack. Writing the files out is the caller's.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"

namespace platform {

struct CabinetFile {
  std::string name;       // stored name, may hold folder parts separated by "\"
  uint32_t size = 0;
  uint16_t dosDate = 0;   // stored date and time, local time
  uint16_t dosTime = 0;
  uint16_t attributes = 0;  // stored attribute bits (_A_RDONLY, _A_HIDDEN, ...)
};

// Receives the files of a cabinet one after the other. A false answer stops the decoding; that
// is the sink's only way to refuse. It is called from the decoder library's callbacks, which
// nothing may unwind through.
class CabinetSink {
 public:
  virtual bool BeginFile(const CabinetFile& file) noexcept = 0;
  virtual bool WriteData(const void* data, size_t size) noexcept = 0;
  virtual bool EndFile() noexcept = 0;

 protected:
  ~CabinetSink() = default;
};

// Decodes every file of a single cabinet in stored order, read from the start of a file open
// for reading (it may be open for writing too: a cabinet just written is read through the same
// handle, with no second opening). False when the library cannot be loaded, the file is not
// open, is not a cabinet, is corrupt or truncated, or the sink refused. A file the sink has
// begun may then be left incomplete. A part of a multi-part set (its header says that another
// cabinet precedes or follows it) is damaged: false before the sink gets anything.
bool DecodeCabinet(File& cabinet, CabinetSink& sink);

}  // namespace platform
