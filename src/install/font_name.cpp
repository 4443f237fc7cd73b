/*
 * Reads a TrueType, OpenType or collection file directly to find the full name Windows lists it
 * under. FontListName reads the file header, FontAt reads each font's table directory, and
 * FullName picks a name from the name table. Every read goes through ReadAt, and the Big16 and
 * Big32 readers return 0 past the buffer's end. FontsKeyValueOf turns that name into a Fonts-key
 * value for the machine or for the user. PerUserFontsSupported is a separate check on the kernel
 * version.
 */
#include "install/font_name.h"

#include <cstdint>

#include "platform/files.h"
#include "platform/path.h"
#include "platform/text.h"
#include "platform/system.h"

namespace {

// Limits against a damaged file: no real font comes near them.
constexpr uint32_t kMaxFontsInCollection = 64;
// With 256 tables, the directory read stays at 4,096 bytes.
constexpr uint32_t kMaxTables = 256;
constexpr uint32_t kMaxNameTable = 1 << 20;

uint32_t Big16(const std::string& data, size_t at) {
  // Returns 0 for a read past the end, so a truncated table yields zero counts and IDs rather than
  // reading out of range.
  return at + 2 > data.size() ? 0 : (uint32_t(uint8_t(data[at])) << 8) | uint8_t(data[at + 1]);
}
uint32_t Big32(const std::string& data, size_t at) { return (Big16(data, at) << 16) | Big16(data, at + 2); }

bool ReadAt(platform::File& file, uint32_t position, uint32_t count, std::string& data) {
  data.assign(count, '\0');
  return file.Seek(position) && file.Read(&data[0], count) == int64_t(count);
}

// The full name (name 4) in a name table; "" when it has none.
std::string FullName(const std::string& table) {
  // The name table holds its record count at byte 2 and its string-storage offset at byte 4. Its
  // 12-byte records start at byte 6 and hold platform, encoding, language, name ID, length and
  // offset in that order.
  const uint32_t count = Big16(table, 2), strings = Big16(table, 4);
  int bestScore = 0;
  std::string best;
  for (uint32_t record = 0; record < count; ++record) {
    const size_t at = 6 + record * 12;
    const uint32_t platformId = Big16(table, at), encoding = Big16(table, at + 2), language = Big16(table, at + 4);
    const uint32_t length = Big16(table, at + 8), offset = strings + Big16(table, at + 10);
    if (Big16(table, at + 6) != 4 || offset + length > table.size()) continue;
    // Scoring: Windows platform with language 0x409 scores 3, any other Windows name 2, Macintosh
    // Roman 1, and anything else 0. A 0 is never taken, and a tie keeps the first name found.
    const int score = platformId == 3 ? (language == 0x409 ? 3 : 2) : platformId == 1 && encoding == 0 ? 1 : 0;
    if (score <= bestScore) continue;
    std::string name;
    if (platformId == 3) {
      // UTF-16 big-endian; beyond Latin-1 nothing maps to the 8-bit text without the code page.
      for (uint32_t i = 0; i + 1 < length; i += 2) {
        const uint32_t c = Big16(table, offset + i);
        name += c < 0x100 ? char(c) : '?';
      }
    } else {
      name = table.substr(offset, length);
    }
    // An empty name leaves bestScore as it was, so a lower-scoring name later in the table can
    // still win.
    if (!name.empty()) bestScore = score, best = name;
  }
  return best;
}

// The full name of the font whose table directory starts at `position`.
std::string FontAt(platform::File& file, uint32_t position) {
  std::string header;
  if (!ReadAt(file, position, 12, header)) return "";
  const uint32_t version = Big32(header, 0), tables = Big16(header, 4);
  if ((version != 0x00010000 && version != 0x74727565 /* true */ && version != 0x4F54544F /* OTTO */) ||
      tables > kMaxTables)
    return "";
  std::string directory;
  if (!ReadAt(file, position + 12, tables * 16, directory)) return "";
  for (uint32_t table = 0; table < tables; ++table) {
    // Only the first "name" entry is used. If that one cannot be read, the answer is "" and the
    // rest of the directory is not searched.
    if (directory.compare(table * 16, 4, "name") != 0) continue;
    const uint32_t offset = Big32(directory, table * 16 + 8), length = Big32(directory, table * 16 + 12);
    std::string names;
    if (length < 6 || length > kMaxNameTable || !ReadAt(file, offset, length, names)) return "";
    return FullName(names);
  }
  return "";
}

}  // namespace

std::string FontListName(const std::string& path) {
  platform::File file;
  std::string header;
  if (!file.Open(path, platform::File::Mode::Read) || !ReadAt(file, 0, 12, header)) return "";
  if (header.compare(0, 4, "ttcf") != 0) {
    const std::string name = FontAt(file, 0);
    return name.empty() ? "" : name + " (TrueType)";
  }
  // The collection header holds the font count at byte 8 and the 32-bit offsets from byte 12. Each
  // offset points to one font's table directory.
  const uint32_t fonts = Big32(header, 8);
  std::string offsets;
  if (fonts == 0 || fonts > kMaxFontsInCollection || !ReadAt(file, 12, fonts * 4, offsets)) return "";
  std::string names;
  for (uint32_t font = 0; font < fonts; ++font) {
    const std::string name = FontAt(file, Big32(offsets, font * 4));
    // A single unreadable font makes the whole collection "". Otherwise the names are joined, for
    // example "A & B (TrueType)".
    if (name.empty()) return "";
    names += (font ? " & " : "") + name;
  }
  return names + " (TrueType)";
}

constexpr int kFontsFolderId = 20;  // CSIDL_FONTS, the folder of <FontsDir>
constexpr unsigned kFirstPerUserFontsBuild = 17763;  // Windows 10 1809

const char kFontsKey[] = "SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

FontsKeyValue FontsKeyValueOf(const std::string& path, bool forUser) {
  // With no backslash, npos + 1 wraps to 0 and the whole path is taken.
  const std::string fileName = path.substr(path.find_last_of('\\') + 1);
  FontsKeyValue value{forUser ? platform::RegistryRoot::CurrentUser : platform::RegistryRoot::LocalMachine,
                      FontListName(path), path};
  // Example: "C:\F\x.fon" gives "x". A name with no dot is kept whole.
  if (value.name.empty()) value.name = fileName.substr(0, fileName.find_last_of('.'));  // not an outline font
  if (forUser) return value;  // the user's Fonts key names each file by its full path
  const std::string fontsFolder = path::WithoutTrailingBackslash(platform::ShellFolder(kFontsFolderId));
  // The data is shortened to the bare file name only when the fonts folder is known and matches
  // the file's folder.
  if (!fontsFolder.empty() && text::SameText(path::FolderOf(path), fontsFolder)) value.data = fileName;
  return value;
}

bool PerUserFontsSupported() {
  platform::KernelVersion version;
  if (!platform::ReadKernelVersion(version)) return false;
  // An unreadable version counts as unsupported. A major version above 10 passes on its own;
  // version 10 needs the build threshold.
  return version.major > 10 || (version.major == 10 && version.build >= kFirstPerUserFontsBuild);
}
