// Self-registration of installed files: a library's exported entry point, and type libraries.
#pragma once
#include <cstdint>
#include <string>

namespace platform {

enum class ExportCall { NotLoaded, NoExport, Called };

// Loads the library at its full path (its own folder first for the libraries it needs), calls
// its export `name` (no arguments, a COM result code back) into `result` and frees it again.
ExportCall CallLibraryExport(const std::string& path, const char* name, int32_t& result);

enum class TypeLibraryRegistration { NotLoaded, Refused, Registered };

// Loads the type library in the file and registers it with `path` as its full path and
// `helpFolder` as its help folder.
TypeLibraryRegistration RegisterTypeLibraryFile(const std::string& path, const std::string& helpFolder);

// Loads the type library in the file and removes its registration (by its identifier, version,
// language and system kind). Refused when the system did not remove it.
TypeLibraryRegistration UnregisterTypeLibraryFile(const std::string& path);

}  // namespace platform
