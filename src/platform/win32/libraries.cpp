#include "platform/libraries.h"
#include "platform/win32/win32.h"

#include <ole2.h>

namespace platform {

ExportCall CallLibraryExport(const std::string& path, const char* name, int32_t& result) {
  // The server is the installed file itself; the libraries it needs are looked for beside it
  // and in the system folder (the flags of systems with restricted search; older ones take the
  // altered search path).
  HMODULE library =
      LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_SEARCH_DLL_LOAD_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
  if (!library && GetLastError() == ERROR_INVALID_PARAMETER)
    library = LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
  if (!library) return ExportCall::NotLoaded;
  using EntryPoint = HRESULT(WINAPI*)();
  auto entry = reinterpret_cast<EntryPoint>(reinterpret_cast<void*>(GetProcAddress(library, name)));
  ExportCall outcome = ExportCall::NoExport;
  if (entry) {
    result = entry();
    outcome = ExportCall::Called;
  }
  FreeLibrary(library);
  return outcome;
}

namespace {

using LoadFn = HRESULT(WINAPI*)(LPCOLESTR, REGKIND, ITypeLib**);
using RegisterFn = HRESULT(WINAPI*)(ITypeLib*, LPCOLESTR, LPCOLESTR);

// A path as UTF-16 from the ANSI code page (a fixed buffer: std::wstring costs the stub 20 KB).
struct WidePath {
  WCHAR text[MAX_PATH + 1];
  explicit WidePath(const std::string& path) {
    if (!MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, text, MAX_PATH + 1)) text[0] = 0;
  }
};

TypeLibraryRegistration Register(HMODULE oleaut, const std::string& path, const std::string& helpFolder) {
  auto load = reinterpret_cast<LoadFn>(reinterpret_cast<void*>(GetProcAddress(oleaut, "LoadTypeLibEx")));
  auto reg = reinterpret_cast<RegisterFn>(reinterpret_cast<void*>(GetProcAddress(oleaut, "RegisterTypeLib")));
  const WidePath file(path), help(helpFolder);
  ITypeLib* library = nullptr;
  // Loaded without registering, so that the registration below is the one whose outcome counts.
  if (!load || !reg || !file.text[0] || FAILED(load(file.text, REGKIND_NONE, &library)) || !library)
    return TypeLibraryRegistration::NotLoaded;
  const HRESULT registered = reg(library, file.text, help.text[0] ? help.text : nullptr);
  library->Release();
  return SUCCEEDED(registered) ? TypeLibraryRegistration::Registered : TypeLibraryRegistration::Refused;
}

using UnregisterFn = HRESULT(WINAPI*)(REFGUID, WORD, WORD, LCID, SYSKIND);

TypeLibraryRegistration Unregister(HMODULE oleaut, const std::string& path) {
  auto load = reinterpret_cast<LoadFn>(reinterpret_cast<void*>(GetProcAddress(oleaut, "LoadTypeLibEx")));
  auto unreg = reinterpret_cast<UnregisterFn>(reinterpret_cast<void*>(GetProcAddress(oleaut, "UnRegisterTypeLib")));
  const WidePath file(path);
  ITypeLib* library = nullptr;
  if (!load || !unreg || !file.text[0] || FAILED(load(file.text, REGKIND_NONE, &library)) || !library)
    return TypeLibraryRegistration::NotLoaded;
  TLIBATTR* attributes = nullptr;
  HRESULT removed = library->GetLibAttr(&attributes);
  if (SUCCEEDED(removed) && attributes) {
    removed = unreg(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum, attributes->lcid,
                    attributes->syskind);
    library->ReleaseTLibAttr(attributes);
  }
  library->Release();
  return SUCCEEDED(removed) ? TypeLibraryRegistration::Registered : TypeLibraryRegistration::Refused;
}

// Runs `work` with oleaut32.dll, taken from the system folder only, as every system library the
// setup loads by name.
template <typename Work>
TypeLibraryRegistration WithOleAut(Work work) {
  HMODULE oleaut = LoadLibraryA(win32::SystemFolderFile("oleaut32.dll").c_str());
  if (!oleaut) return TypeLibraryRegistration::NotLoaded;
  const TypeLibraryRegistration outcome = work(oleaut);
  FreeLibrary(oleaut);
  return outcome;
}

}  // namespace

TypeLibraryRegistration RegisterTypeLibraryFile(const std::string& path, const std::string& helpFolder) {
  return WithOleAut([&](HMODULE oleaut) { return Register(oleaut, path, helpFolder); });
}

TypeLibraryRegistration UnregisterTypeLibraryFile(const std::string& path) {
  return WithOleAut([&](HMODULE oleaut) { return Unregister(oleaut, path); });
}

}  // namespace platform
