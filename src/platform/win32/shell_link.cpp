#include <shlobj.h>

#include <vector>

#include "platform/shell_link.h"
#include "platform/win32/win32.h"

namespace platform {

namespace {
// Defined here rather than taken from libuuid, whose objects carry many other identifiers.
const CLSID kShellLink = {0x00021401, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kShellLinkA = {0x000214EE, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
const IID kPersistFile = {0x0000010B, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
}  // namespace

bool SaveShellLink(const ShellLink& link, const std::string& linkFile) {
  IShellLinkA* shellLink = nullptr;
  if (FAILED(CoCreateInstance(kShellLink, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER, kShellLinkA,
                              reinterpret_cast<void**>(&shellLink))))
    return false;
  bool saved = false;
  IPersistFile* file = nullptr;
  if (SUCCEEDED(shellLink->QueryInterface(kPersistFile, reinterpret_cast<void**>(&file)))) {
    // What the setters answer is not looked at: the save tells whether the link was made.
    shellLink->SetArguments(link.arguments.c_str());
    shellLink->SetDescription(link.description.c_str());
    shellLink->SetPath(link.target.c_str());
    if (!link.workingFolder.empty()) shellLink->SetWorkingDirectory(link.workingFolder.c_str());
    if (!link.iconFile.empty()) shellLink->SetIconLocation(link.iconFile.c_str(), link.iconIndex);
    shellLink->SetShowCmd(link.showCommand);
    // The file name goes to the persist-file interface in UTF-16, converted from the ANSI code page.
    const int length = MultiByteToWideChar(CP_ACP, 0, linkFile.c_str(), -1, nullptr, 0);
    // A vector, not std::wstring: the wide string's instantiation in libstdc++ adds some 40 KB.
    std::vector<wchar_t> wide(length > 0 ? size_t(length) : 1, L'\0');
    if (length > 0 && MultiByteToWideChar(CP_ACP, 0, linkFile.c_str(), -1, wide.data(), length) > 0)
      saved = SUCCEEDED(file->Save(wide.data(), FALSE));
    file->Release();
  }
  shellLink->Release();
  return saved;
}

}  // namespace platform
