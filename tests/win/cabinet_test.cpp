// The cabinet extractor against the real FDI of the system's cabinet.dll: what only the real
// system shows (the behaviour both platforms share is tested in tests/contract), and the FDI
// callbacks handed what the library might hand them.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include <fcntl.h>

#include "../support/gcab_cabinet.h"
#include "package/cabinet.h"
#include "platform/cabinet.h"
#include "platform/win32/cabinet_fdi.h"

namespace {

using cabtest::GcabCabinet;


bool WriteBytes(const std::string& path, const std::string& bytes) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return false;
  DWORD n = 0;
  bool ok = WriteFile(h, bytes.data(), DWORD(bytes.size()), &n, nullptr) && n == bytes.size();
  CloseHandle(h);
  return ok;
}

// The file's creation time as the local MS-DOS date and time it was set from.
struct DosTimes {
  WORD createdDate = 0, createdTime = 0;
};
DosTimes ReadDosTimes(const std::string& path) {
  DosTimes t;
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return t;
  FILETIME created, local;
  if (GetFileTime(h, &created, nullptr, nullptr)) {
    FileTimeToLocalFileTime(&created, &local);
    FileTimeToDosDateTime(&local, &t.createdDate, &t.createdTime);
  }
  CloseHandle(h);
  return t;
}

void RemoveTree(const std::string& folder) {
  WIN32_FIND_DATAA found;
  HANDLE h = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (h != INVALID_HANDLE_VALUE) {
    do {
      std::string name = found.cFileName;
      if (name == "." || name == "..") continue;
      std::string path = folder + "\\" + name;
      SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
      if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) RemoveTree(path);
      else DeleteFileA(path.c_str());
    } while (FindNextFileA(h, &found));
    FindClose(h);
  }
  RemoveDirectoryA(folder.c_str());
}

class CabinetFdiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char temp[MAX_PATH + 1];
    GetTempPathA(sizeof temp, temp);
    root_ = std::string(temp) + "cabfdi" + std::to_string(GetCurrentProcessId()) + "_" + std::to_string(++count_);
    RemoveTree(root_);
    ASSERT_TRUE(CreateDirectoryA(root_.c_str(), nullptr));
    cab_ = root_ + "\\file.cab";
    target_ = root_ + "\\Apps\\Demo";
  }
  void TearDown() override { RemoveTree(root_); }

  std::string root_, cab_, target_;
  static int count_;
};
int CabinetFdiTest::count_ = 0;

TEST_F(CabinetFdiTest, TheStoredTimeIsTheCreationTimeToo) {
  ASSERT_TRUE(WriteBytes(cab_, GcabCabinet()));
  ASSERT_TRUE(ExtractCabinet(cab_, target_));
  DosTimes t = ReadDosTimes(target_ + "\\readme.txt");
  EXPECT_EQ(t.createdDate, cabtest::kStoredDosDate);
  EXPECT_EQ(t.createdTime, cabtest::kStoredDosTime);
  t = ReadDosTimes(target_ + "\\sub\\deep\\data.bin");
  EXPECT_EQ(t.createdDate, cabtest::kDataDosDate);
  EXPECT_EQ(t.createdTime, cabtest::kDataDosTime);
}

TEST_F(CabinetFdiTest, AFileThatCannotBeWrittenFails) {
  ASSERT_TRUE(WriteBytes(cab_, GcabCabinet()));
  ASSERT_TRUE(CreateDirectoryA((root_ + "\\Apps").c_str(), nullptr));
  ASSERT_TRUE(CreateDirectoryA(target_.c_str(), nullptr));
  // Held open without sharing, as by a running program.
  const std::string readme = target_ + "\\readme.txt";
  HANDLE held = CreateFileA(readme.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  EXPECT_FALSE(ExtractCabinet(cab_, target_));
  CloseHandle(held);

  // A folder in the place of a stored file.
  ASSERT_TRUE(DeleteFileA(readme.c_str()));
  ASSERT_TRUE(CreateDirectoryA(readme.c_str(), nullptr));
  EXPECT_FALSE(ExtractCabinet(cab_, target_));
}

// The first part of a multi-part set, and the last, handed to the real FDI without the look at
// the header that refuses them first: the library asks for the next cabinet, is refused, gives
// up and closes handles it never got (0 among them). Nothing may crash; a file that goes on in
// the next cabinet fails the decoding. DecodeCabinet refuses each before the sink gets anything.
TEST_F(CabinetFdiTest, AMultiPartSetMeetsOnlyRefusals) {
  for (uint16_t flags : {cabtest::kNextCabinet, cabtest::kPreviousCabinet,
                         uint16_t(cabtest::kPreviousCabinet | cabtest::kNextCabinet)}) {
    SCOPED_TRACE(flags);
    ASSERT_TRUE(WriteBytes(cab_, cabtest::PartOfSet(GcabCabinet(), flags)));
    platform::File file;
    ASSERT_TRUE(file.Open(cab_, platform::File::Mode::Read));
    cabtest::RecordingSink byFdi, byDecoder;
    const bool copied = platform::win32::CopyWithFdi(file, byFdi);
    if (flags & cabtest::kNextCabinet) {
      EXPECT_FALSE(copied);
    }
    EXPECT_FALSE(DecodeCabinet(file, byDecoder));
    EXPECT_TRUE(byDecoder.files.empty());
  }
}

// The callbacks answer a handle they never handed out with the library's failure value and
// never read through it: 0, -1, made-up ones, the handles of a decoding that is over, a stream
// closed once already; and they give out nothing but the cabinet for reading.
TEST(FdiCallbacksTest, OnlyTheHandlesOfTheDecodingAreAccepted) {
  const platform::win32::FdiCallbacks& fdi = platform::win32::kFdiCallbacks;
  char buffer[16] = "abc";
  const auto expectRefused = [&](INT_PTR handle) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(fdi.read(handle, buffer, 4), UINT(-1));
    EXPECT_EQ(fdi.write(handle, buffer, 3), UINT(-1));
    EXPECT_EQ(fdi.seek(handle, 0, SEEK_SET), -1);
    EXPECT_EQ(fdi.close(handle), -1);
  };
  INT_PTR local = 0;
  const INT_PTR foreign[] = {0, -1, 4, reinterpret_cast<INT_PTR>(&local)};
  for (INT_PTR handle : foreign) expectRefused(handle);  // no decoding under way

  char temp[MAX_PATH + 1];
  GetTempPathA(sizeof temp, temp);
  const std::string path = std::string(temp) + "fdicallbacks" + std::to_string(GetCurrentProcessId()) + ".cab";
  ASSERT_TRUE(WriteBytes(path, GcabCabinet()));
  platform::File cabinet;
  ASSERT_TRUE(cabinet.Open(path, platform::File::Mode::Read));
  cabtest::RecordingSink sink;
  INT_PTR cabinetHandle = -1, output = -1;
  {
    platform::win32::FdiDecoding decoding(reinterpret_cast<HANDLE>(cabinet.Handle()), sink);
    for (INT_PTR handle : foreign) expectRefused(handle);
    char name[] = "cabinet";
    EXPECT_EQ(fdi.open(name, _O_WRONLY | _O_CREAT, 0), -1);
    cabinetHandle = fdi.open(name, _O_RDONLY | _O_BINARY, 0);
    ASSERT_NE(cabinetHandle, -1);
    EXPECT_EQ(fdi.read(cabinetHandle, buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "MSCF");
    EXPECT_EQ(fdi.write(cabinetHandle, buffer, 4), UINT(-1));

    // The sink's stream, from a file's copy notification until the library closes it.
    FDINOTIFICATION notification = {};
    char file[] = "a.txt";
    notification.psz1 = file;
    notification.cb = 3;
    output = fdi.notify(fdintCOPY_FILE, &notification);
    ASSERT_NE(output, -1);
    EXPECT_EQ(fdi.write(output, const_cast<char*>("xyz"), 3), 3u);
    EXPECT_EQ(fdi.read(output, buffer, 4), UINT(-1));
    EXPECT_EQ(fdi.seek(output, 0, SEEK_SET), -1);
    EXPECT_EQ(fdi.close(output), 0);
    expectRefused(output);  // closed once already
    notification.hf = output;
    EXPECT_EQ(fdi.notify(fdintCLOSE_FILE_INFO, &notification), FALSE);

    EXPECT_EQ(fdi.close(cabinetHandle), 0);
    expectRefused(cabinetHandle);
  }
  expectRefused(cabinetHandle);  // of a decoding that is over
  expectRefused(output);
  ASSERT_EQ(sink.contents.size(), 1u);
  EXPECT_EQ(sink.contents[0], "xyz");
  EXPECT_EQ(sink.ends, 0);
  cabinet.Close();
  DeleteFileA(path.c_str());
}

// A cabinet.dll planted beside the program must not be the one that extracts. Each check runs
// in a child process of this program, so that the library's first use happens with the plant
// in place: ZX_PLANTED_CHECK names the child's part, and the tests below skip without it.
std::string ProgramPath() {
  char buffer[MAX_PATH + 1];
  DWORD n = GetModuleFileNameA(nullptr, buffer, sizeof buffer);
  return std::string(buffer, n);
}

std::string ProgramFolderFile(const char* name) {
  std::string program = ProgramPath();
  return program.substr(0, program.find_last_of('\\') + 1) + name;
}

std::string LoadedCabinetLibrary() {
  HMODULE module = GetModuleHandleA("cabinet.dll");
  char buffer[MAX_PATH + 1];
  DWORD n = module ? GetModuleFileNameA(module, buffer, sizeof buffer) : 0;
  return std::string(buffer, n);
}

bool SamePath(const std::string& a, const std::string& b) { return lstrcmpiA(a.c_str(), b.c_str()) == 0; }

std::string PlantedCheck() {
  char buffer[32];
  DWORD n = GetEnvironmentVariableA("ZX_PLANTED_CHECK", buffer, sizeof buffer);
  return n > 0 && n < sizeof buffer ? std::string(buffer, n) : std::string();
}

// Runs one test of this program in a child with the plant's environment; true when it passed.
bool RunChild(const char* check, const char* test) {
  SetEnvironmentVariableA("ZX_PLANTED_CHECK", check);
  std::string command = "\"" + ProgramPath() + "\" --gtest_filter=" + test;
  STARTUPINFOA si = {};
  si.cb = sizeof si;
  PROCESS_INFORMATION pi = {};
  BOOL started = CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi);
  SetEnvironmentVariableA("ZX_PLANTED_CHECK", nullptr);
  if (!started) return false;
  WaitForSingleObject(pi.hProcess, 60000);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return code == 0;
}

TEST(CabinetPlantedChild, BareNameTakesThePlant) {
  if (PlantedCheck() != "probe") GTEST_SKIP() << "runs as a child of PlantedLibraryIsNotLoaded";
  ASSERT_NE(LoadLibraryA("cabinet.dll"), nullptr);
  EXPECT_TRUE(SamePath(LoadedCabinetLibrary(), ProgramFolderFile("cabinet.dll"))) << LoadedCabinetLibrary();
}

TEST(CabinetPlantedChild, ExtractionUsesTheSystemLibrary) {
  if (PlantedCheck() != "extract") GTEST_SKIP() << "runs as a child of PlantedLibraryIsNotLoaded";
  ASSERT_EQ(GetModuleHandleA("cabinet.dll"), nullptr);
  char temp[MAX_PATH + 1];
  GetTempPathA(sizeof temp, temp);
  const std::string cab = std::string(temp) + "planted" + std::to_string(GetCurrentProcessId()) + ".cab";
  ASSERT_TRUE(WriteBytes(cab, GcabCabinet()));
  cabtest::RecordingSink sink;
  platform::File file;
  ASSERT_TRUE(file.Open(cab, platform::File::Mode::Read));
  EXPECT_TRUE(platform::DecodeCabinet(file, sink));
  file.Close();
  DeleteFileA(cab.c_str());
  char system[MAX_PATH + 1];
  GetSystemDirectoryA(system, sizeof system);
  EXPECT_TRUE(SamePath(LoadedCabinetLibrary(), std::string(system) + "\\cabinet.dll")) << LoadedCabinetLibrary();
}

TEST(CabinetPlanted, PlantedLibraryIsNotLoaded) {
  if (!PlantedCheck().empty()) GTEST_SKIP() << "not inside a child";
  // Any PE image without the FDI functions will do as the plant: a copy of this program.
  const std::string plant = ProgramFolderFile("cabinet.dll");
  ASSERT_TRUE(CopyFileA(ProgramPath().c_str(), plant.c_str(), FALSE));
  // Under Wine a native DLL is taken only when the overrides say so.
  char overrides[512] = "";
  DWORD n = GetEnvironmentVariableA("WINEDLLOVERRIDES", overrides, sizeof overrides);
  std::string saved(overrides, n < sizeof overrides ? n : 0);
  SetEnvironmentVariableA("WINEDLLOVERRIDES", (saved.empty() ? std::string() : saved + ";").append("cabinet=n,b").c_str());

  bool probe = RunChild("probe", "CabinetPlantedChild.BareNameTakesThePlant");
  bool extract = RunChild("extract", "CabinetPlantedChild.ExtractionUsesTheSystemLibrary");

  SetEnvironmentVariableA("WINEDLLOVERRIDES", saved.empty() ? nullptr : saved.c_str());
  DeleteFileA(plant.c_str());
  ASSERT_TRUE(probe) << "the plant is not taken even by its bare name, so the check below would prove nothing";
  EXPECT_TRUE(extract);
}

}  // namespace
