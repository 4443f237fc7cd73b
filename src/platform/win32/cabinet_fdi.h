// The FDI side of cabinet extraction (cabinet_fdi.cpp), open to the Windows tests, which hand
// its callbacks what cabinet.dll might: handles never handed out, a second close, the close
// after an abort, a cabinet of a multi-part set.
#pragma once
#include "platform/cabinet.h"
#include "platform/win32/win32.h"

#include <fdi.h>

namespace platform {
namespace win32 {

// The callbacks cabinet.dll is given.
struct FdiCallbacks {
  PFNOPEN open;
  PFNREAD read;
  PFNWRITE write;
  PFNCLOSE close;
  PFNSEEK seek;
  PFNFDINOTIFY notify;
};
extern const FdiCallbacks kFdiCallbacks;

// One decoding of a cabinet into a sink. While it lasts, the callbacks accept the handles it
// hands out and nothing else: a cabinet's from its open to its close, the sink's from a file's
// copy notification to its close (by the library) or its close notification. A handle is the
// address of its own open flag, so that the callbacks never read through a handle they do not
// know. One decoding at a time.
struct FdiDecoding {
  FdiDecoding(HANDLE cabinet, CabinetSink& sink);
  ~FdiDecoding();
  FdiDecoding(const FdiDecoding&) = delete;
  FdiDecoding& operator=(const FdiDecoding&) = delete;

  HANDLE cabinet;
  CabinetSink& sink;
  // FDI opens the cabinet once as far as is known; a few opens at a time cost nothing.
  bool cabinetOpen[4] = {};
  bool outputOpen = false;
  bool failed = false;  // the sink refused something
  bool inFile = false;  // a file was begun and not yet ended
};

// FDICopy of the whole cabinet into the sink, without the look at the cabinet's header by which
// DecodeCabinet refuses a part of a multi-part set first. False as DecodeCabinet.
bool CopyWithFdi(File& cabinet, CabinetSink& sink);

}  // namespace win32
}  // namespace platform
