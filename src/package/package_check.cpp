#include "package/package_check.h"

#include <algorithm>
#include <utility>

#include "package/install_log.h"
#include "platform/worker.h"

namespace {

constexpr uint32_t kHeaderSize = 36;
constexpr uint16_t kPreviousCabinet = 0x0001, kNextCabinet = 0x0002, kReservePresent = 0x0004;
constexpr uint32_t kMaxUnpacked = 32768;
// A block's packed data may grow beyond its unpacked length by what the compressors add at
// worst (the format allows 6,144 bytes).
constexpr uint32_t kMaxPacked = kMaxUnpacked + 6144;
constexpr size_t kPiece = 256 * 1024;  // read at a time: few calls into the system

uint32_t Get16(const unsigned char* p) { return uint32_t(p[0]) | uint32_t(p[1]) << 8; }
uint32_t Get32(const unsigned char* p) { return Get16(p) | Get16(p + 2) << 16; }

// The checksum of a data block: the little-endian words XORed onto the seed, the one to three
// bytes left over taken in reverse order.
uint32_t Checksum(const unsigned char* p, size_t size, uint32_t sum) {
  for (size_t words = size / 4; words > 0; --words, p += 4) sum ^= Get32(p);
  uint32_t rest = 0;
  switch (size % 4) {
    case 3: rest |= uint32_t(*p++) << 16; [[fallthrough]];
    case 2: rest |= uint32_t(*p++) << 8; [[fallthrough]];
    case 1: rest |= uint32_t(*p); break;
    default: break;
  }
  return sum ^ rest;
}

// The cabinet's bytes by their position in it, read a large piece at a time into the
// package's one buffer (a package of many small files would otherwise allocate and clear a
// piece for each); nothing beyond the cabinet's length is ever given.
class CabinetBytes {
 public:
  CabinetBytes(platform::File& file, int64_t offset, uint32_t length, std::vector<unsigned char>& buffer)
      : file_(file), offset_(offset), length_(length), buffer_(buffer) {}

  uint32_t Length() const { return length_; }

  // The `size` bytes at `at`; nullptr when they reach past the cabinet or cannot be read.
  const unsigned char* At(uint32_t at, uint32_t size) {
    if (size > kPiece || at > length_ || size > length_ - at) return nullptr;
    if (at >= start_ && at + size <= start_ + filled_) return buffer_.data() + (at - start_);
    const int64_t want = std::min<int64_t>(kPiece, length_ - at);
    if (!file_.Seek(offset_ + at)) return nullptr;
    const int64_t read = file_.Read(buffer_.data(), want);
    start_ = at;
    filled_ = read < 0 ? 0 : uint32_t(read);
    return filled_ >= size ? buffer_.data() : nullptr;
  }

 private:
  platform::File& file_;
  int64_t offset_;
  uint32_t length_;
  std::vector<unsigned char>& buffer_;  // kPiece bytes
  uint32_t start_ = 0, filled_ = 0;
};

struct Folder {
  uint32_t firstBlock = 0;
  uint32_t blocks = 0;
  uint32_t compression = 0;
  uint64_t filesEnd = 0;  // where the last of its files ends in its unpacked data
};

// The folder's blocks walked in order: each inside the cabinet, of lengths the format allows,
// with its checksum right; together they unpack to at least what the files need.
bool BlocksIntact(CabinetBytes& cab, const Folder& folder, uint32_t blockReserve) {
  uint32_t at = folder.firstBlock;
  uint64_t unpacked = 0;
  for (uint32_t n = 0; n < folder.blocks; ++n) {
    const unsigned char* head = cab.At(at, 8 + blockReserve);
    if (!head) return false;
    const uint32_t stored = Get32(head), packed = Get16(head + 4), size = Get16(head + 6);
    if (packed > kMaxPacked || size > kMaxUnpacked || (folder.compression == 0 && packed != size)) return false;
    // The checksum runs over the data, then over the two lengths as stored (the header's bytes
    // may be gone from the buffer once the data is read).
    const unsigned char* data = cab.At(at + 8 + blockReserve, packed);
    if (!data) return false;
    if (stored != 0 && (Checksum(data, packed, 0) ^ (packed | size << 16)) != stored) return false;
    at += 8 + blockReserve + packed;
    unpacked += size;
  }
  return unpacked >= folder.filesEnd;
}

// Whether the cabinet of `length` bytes at `offset` of the open file holds together.
bool CabinetIntact(platform::File& package, int64_t offset, int32_t length, std::vector<unsigned char>& buffer) {
  if (length < int32_t(kHeaderSize)) return false;
  CabinetBytes cab(package, offset, uint32_t(length), buffer);
  const unsigned char* header = cab.At(0, kHeaderSize);
  if (!header || header[0] != 'M' || header[1] != 'S' || header[2] != 'C' || header[3] != 'F') return false;
  const uint32_t total = Get32(header + 8), filesAt = Get32(header + 16);
  const uint32_t folderCount = Get16(header + 26), fileCount = Get16(header + 28), flags = Get16(header + 30);
  if (total != uint32_t(length) || header[25] != 1 || (flags & (kPreviousCabinet | kNextCabinet)) != 0) return false;

  uint32_t at = kHeaderSize, folderReserve = 0, blockReserve = 0;
  if (flags & kReservePresent) {
    const unsigned char* sizes = cab.At(at, 4);
    if (!sizes) return false;
    folderReserve = sizes[2];
    blockReserve = sizes[3];
    at += 4 + Get16(sizes);
  }
  std::vector<Folder> folders(folderCount);
  for (Folder& folder : folders) {
    const unsigned char* record = cab.At(at, 8);
    if (!record) return false;
    folder.firstBlock = Get32(record);
    folder.blocks = Get16(record + 4);
    folder.compression = Get16(record + 6) & 0x000F;
    if (folder.compression > 3) return false;  // none, MSZIP, Quantum, LZX
    at += 8 + folderReserve;
  }
  at = filesAt;
  for (uint32_t n = 0; n < fileCount; ++n) {
    const unsigned char* record = cab.At(at, 16);
    if (!record) return false;
    const uint32_t size = Get32(record), start = Get32(record + 4), folder = Get16(record + 8);
    if (folder >= folderCount) return false;  // also the marks of data shared with another cabinet
    // A stored name holds at most 255 characters and its zero.
    const uint32_t room = std::min<uint32_t>(256, cab.Length() - std::min(cab.Length(), at + 16));
    const unsigned char* name = cab.At(at + 16, room);
    if (!name || room == 0) return false;
    const unsigned char* zero = std::find(name, name + room, '\0');
    if (zero == name || zero == name + room) return false;
    folders[folder].filesEnd = std::max(folders[folder].filesEnd, uint64_t(start) + size);
    at += 16 + uint32_t(zero - name) + 1;
  }
  for (const Folder& folder : folders)
    if (!BlocksIntact(cab, folder, blockReserve)) return false;
  return true;
}

}  // namespace

bool PackageIntact(const std::string& packagePath, const std::vector<PackedCabinet>& cabinets) {
  platform::File package;
  if (!package.Open(packagePath, platform::File::Mode::Read)) return false;
  std::vector<unsigned char> buffer(kPiece);
  for (const PackedCabinet& cabinet : cabinets)
    if (!CabinetIntact(package, cabinet.offset, cabinet.length, buffer)) return false;
  return true;
}

namespace {

struct Check {
  bool prepared = false;
  bool started = false;
  bool verdict = true;
  bool logged = false;  // the verdict has been waited for and written into the install log
  std::string packagePath;
  std::vector<PackedCabinet> cabinets;
};
Check TheCheck;

void RunCheck(void* check) {
  Check& c = *static_cast<Check*>(check);
  c.verdict = PackageIntact(c.packagePath, c.cabinets);
}

}  // namespace

void PreparePackageCheck(const std::string& packagePath, std::vector<PackedCabinet> cabinets) {
  platform::AwaitWork();
  TheCheck = Check{true, false, false, false, packagePath, std::move(cabinets)};
}

void StartPackageCheck() {
  if (!TheCheck.prepared || TheCheck.started) return;
  TheCheck.started = true;
  platform::StartWork(RunCheck, &TheCheck);
}

void ForgetPackageCheck() {
  platform::AwaitWork();
  TheCheck = Check();
}

bool PackageCheckVerdict() {
  if (!TheCheck.prepared) return true;
  StartPackageCheck();
  if (!TheCheck.logged) {
    platform::AwaitWork();
    LogLine({"Package check: ", TheCheck.verdict ? "every file intact" : "damaged"});
    TheCheck.logged = true;
  }
  return TheCheck.verdict;
}
