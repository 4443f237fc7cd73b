#include "mkpackage/builder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <set>

#include "mkpackage/cab_writer.h"
#include "mkpackage/checks.h"
#include "mkpackage/code_pages.h"
#include "mkpackage/default_pictures.h"
#include "mkpackage/execution_level.h"
#include "mkpackage/folder_entries.h"
#include "mkpackage/languages.h"
#include "mkpackage/project_script.h"
#include "mkpackage/rtf_text.h"
#include "mkpackage/strings.h"
#include "form/bitmap.h"
#include "package/package_format.h"
#include "platform/files.h"
#include "platform/text.h"
#include "script/ini_file.h"
#include "script/list_entry.h"

namespace mkpackage {

namespace {

constexpr char kInstalledUninstaller[] = "<InstallDir>\\Uninstall.exe";
constexpr uint64_t kFilesCountSlack = 1000;  // numbers above the last [Files] key before a warning
constexpr uint64_t kMaxPosition = INT32_MAX;  // every position in the package is a signed 32-bit number
constexpr size_t kChunk = 1 << 20;

struct FilePlan {
  std::string key;
  std::string sourcePath;   // host path
  std::string storedName;   // name part of the target
  std::string target;       // in UTF-8, for the report
  ProjectScript::Key line;
  uint64_t size = 0;
  time_t mtime = 0;
  bool readOnly = false;
  uint64_t packedSize = 0;
  bool inMemory = false;  // packed from `contents`, not from the source file
  std::string contents;
};

// A file of the configuration cabinet besides setup.ini: the project's own, or one the tool
// makes or supplies.
struct ConfigurationFile {
  std::string name;
  std::string contents;
  time_t mtime = -1;  // of the project's file it comes from; -1: the script's time
};

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// A dry run's cabinets: only their lengths count.
class CountingSink : public cab::Sink {
 public:
  bool Append(const void*, size_t) override { return true; }
  bool Overwrite(uint64_t, const void*, size_t) override { return true; }
};
std::string SystemError() { return std::strerror(errno); }

bool IsDecimalKey(const std::string& name, uint64_t& number) {
  if (name.empty() || name.size() > 10 || (name.size() > 1 && name[0] == '0')) return false;
  number = 0;
  for (char c : name) {
    if (c < '0' || c > '9') return false;
    number = number * 10 + unsigned(c - '0');
  }
  return true;
}

std::string JoinPath(const std::string& folder, std::string relative) {
  std::replace(relative.begin(), relative.end(), '\\', '/');
  if (!relative.empty() && relative[0] == '/') return relative;
  return folder + "/" + relative;
}

// "MZ", and the PE signature where the DOS header's e_lfanew points.
bool IsPeFile(const std::string& image) {
  if (image.size() < 0x40 || image.compare(0, 2, "MZ") != 0) return false;
  const auto* p = reinterpret_cast<const unsigned char*>(image.data()) + 0x3C;
  const uint64_t peOffset = uint64_t(p[0]) | uint64_t(p[1]) << 8 | uint64_t(p[2]) << 16 | uint64_t(p[3]) << 24;
  return peOffset + 4 <= image.size() && image.compare(size_t(peOffset), 4, std::string("PE\0\0", 4)) == 0;
}

bool IsLanguageFile(const std::string& name) { return name.size() > 4 && EndsWith(text::Lower(name), ".lng"); }

// Pictures and licence and readme files of the project folder.
bool IsConfigurationFile(const std::string& name) {
  const std::string lower = text::Lower(name);
  if (lower == "zxwizard.bmp" || lower == "zxheader.bmp") return true;
  return (lower[0] == 'l' || lower[0] == 'r') && EndsWith(lower, ".rtf") && lower.size() > 5;
}

// A plain-text licence or readme: "L" or "R", then a language's name or "(Default)", ".txt".
// Which are taken depends on the package's languages.
bool IsTextDocument(const std::string& name) {
  const std::string lower = text::Lower(name);
  return (lower[0] == 'l' || lower[0] == 'r') && EndsWith(lower, ".txt") && lower.size() > 5;
}

// A character Windows does not allow in a file name, which a name from the host may hold ("/"
// separates the folders of a relative path).
bool HasForbiddenCharacter(const std::string& relative) {
  for (char c : relative)
    if (static_cast<unsigned char>(c) < ' ' || std::strchr("\\:*?\"<>|", c)) return true;
  return false;
}

// Temporary files beside the output, removed unless kept.
class TempFile {
 public:
  ~TempFile() {
    if (file_) std::fclose(file_);
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  bool Create(const std::string& beside) {
    const size_t slash = beside.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : beside.substr(0, slash);
    const std::string name = slash == std::string::npos ? beside : beside.substr(slash + 1);
    std::string pattern = folder + "/." + name + ".XXXXXX";
    const int fd = ::mkstemp(&pattern[0]);
    if (fd < 0) return false;
    path_ = pattern;
    file_ = ::fdopen(fd, "w+b");
    if (!file_) ::close(fd);
    return file_ != nullptr;
  }
  // The name goes at once; the file lives as long as it is open.
  void Unlink() {
    ::unlink(path_.c_str());
    path_.clear();
  }
  // Closes the file and renames it; false (the file removed) on a failure.
  bool CloseAndRename(const std::string& to) {
    FILE* f = file_;
    file_ = nullptr;
    if (std::fflush(f) != 0 || ::fsync(::fileno(f)) != 0) {
      std::fclose(f);
      return false;
    }
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(::fileno(f), 0644 & ~mask);
    if (std::fclose(f) != 0) return false;
    if (std::rename(path_.c_str(), to.c_str()) != 0) return false;
    path_.clear();
    return true;
  }
  FILE* get() const { return file_; }

 private:
  std::string path_;
  FILE* file_ = nullptr;
};

class Builder {
 public:
  Builder(const BuildOptions& options, BuildResult& result) : o_(options), r_(result) {}

  void Run() {
    if (!ReadInputs()) return;
    ChooseLanguages();
    if (!ReadScript()) return;
    if (perUser_ && AskForNoRights(stub_) != LevelChange::AsInvoker)
      Error("[Setup] PerUser=1, but the stub " + Quoted(o_.stub) +
            " has no requestedExecutionLevel this tool can set to asInvoker (level=\"requireAdministrator\", once)");
    ExpandFolderEntries();
    // Checked before the uninstaller moves the project's files up one key, so that a warning
    // names a key as the author wrote it.
    CheckScript(*script_, r_.warnings);
    if (perUser_) CheckPerUserScript(*script_, r_.warnings);
    AddUninstaller();
    PlanFiles();
    CheckOwnPictures();
    ConvertTextDocuments();
    AddLanguagesAndPictures();
    if (!r_.errors.empty()) return;
    if (o_.strict && !r_.warnings.empty()) {
      Error(std::to_string(r_.warnings.size()) + (r_.warnings.size() == 1 ? " warning" : " warnings") +
            " with --strict");
      return;
    }
    if (!o_.dryRun && !CheckOutput()) return;
    if (!WriteFileCabinets() || !RewriteScript() || !WriteConfigurationCabinet()) return;
    for (const FilePlan& plan : plans_)
      r_.files.push_back({plan.key, plan.sourcePath, plan.target, plan.size, plan.packedSize});
    r_.configurationFiles.push_back("setup.ini");
    for (const ConfigurationFile& file : configFiles_) r_.configurationFiles.push_back(file.name);
    r_.configurationSize = configCab_.size();
    r_.filesPacked = plans_.size();
    r_.packageSize = PackageSize();
    if (r_.packageSize > kMaxPosition) return Error("the package would be larger than 2 GB");
    if (!o_.dryRun && !Assemble()) return;
    r_.ok = true;
  }

 private:
  void Error(const std::string& message) { r_.errors.push_back(message); }
  void Warning(const std::string& message) { r_.warnings.push_back(message); }
  void Note(const std::string& message) { r_.notes.push_back(message); }

  bool ReadInputs() {
    const std::string& dir = o_.projectDir;
    DIR* listing = ::opendir(dir.c_str());
    if (!listing) {
      Error("cannot read the project folder " + Quoted(dir) + ": " + SystemError());
      return false;
    }
    std::vector<std::string> names;
    while (struct dirent* entry = ::readdir(listing)) names.push_back(entry->d_name);
    ::closedir(listing);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
      struct stat st;
      if (name == "." || name == ".." || ::stat((dir + "/" + name).c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        continue;
      if (text::SameText(name, "setup.ini")) {
        if (scriptName_.empty() || name == "setup.ini") scriptName_ = name;
        continue;
      }
      const bool language = IsLanguageFile(name), document = IsTextDocument(name);
      if (!language && !document && !IsConfigurationFile(name)) continue;
      std::string contents;
      if (!platform::ReadWholeFile(dir + "/" + name, contents)) {
        Error("cannot read " + Quoted(dir + "/" + name) + ": " + SystemError());
        continue;
      }
      if (language) ownLanguages_.push_back(ProjectLanguageFile{name, std::move(contents), Clamped(st.st_mtime)});
      else if (document) textDocuments_.push_back(ConfigurationFile{name, std::move(contents), Clamped(st.st_mtime)});
      else configFiles_.push_back(ConfigurationFile{name, std::move(contents), Clamped(st.st_mtime)});
    }
    if (scriptName_.empty() || !platform::ReadWholeFile(dir + "/" + scriptName_, scriptText_)) {
      Error("cannot read the project's setup script " + Quoted(dir + "/setup.ini") + ": " +
            (scriptName_.empty() ? "no such file" : SystemError()));
      return false;
    }
    if (!r_.errors.empty()) return false;

    if (o_.stub.empty()) {
      Error("no stub: give --stub PATH (the setup program the package is appended to)");
      return false;
    }
    if (!platform::ReadWholeFile(o_.stub, stub_)) {
      Error("cannot read the stub " + Quoted(o_.stub) + ": " + SystemError());
      return false;
    }
    if (!IsPeFile(stub_)) {
      Error("the stub " + Quoted(o_.stub) + " is not a Windows program (no \"MZ\" header with a PE signature)");
      return false;
    }
    if (int64_t(stub_.size()) > kFixedPackageOffset &&
        text::ParseInteger(stub_.substr(size_t(kFixedPackageOffset), kSizeFieldLength))) {
      // The setup would take these bytes for the size field of a package at the fixed offset.
      Error("the stub " + Quoted(o_.stub) + " holds a number at byte 250,368, where the setup looks for the package");
      return false;
    }
    return true;
  }

  // The languages come first: the script is converted to the code page of DefaultLanguage's
  // file. The two keys are read from the script as written, with the defines applied.
  void ChooseLanguages() {
    ProjectScript written(scriptText_);
    for (const BuildOptions::Define& define : o_.defines) written.Set(define.section, define.key, define.value);
    const std::optional<ProjectScript::Key> chosen = written.Find("Setup", "Languages");
    languages_ = mkpackage::ChooseLanguages(ownLanguages_, chosen ? chosen->value : "", r_.errors, r_.notes);
    const std::optional<ProjectScript::Key> named = written.Find("Setup", "DefaultLanguage");
    const LanguageFile* chosenDefault =
        FindDefaultLanguage(languages_, named ? named->value : "English", named.has_value(), r_.warnings);
    // Without a match the setup shows the first language of its list.
    const LanguageFile* scriptLanguage = chosenDefault ? chosenDefault : languages_.empty() ? nullptr : &languages_[0];
    if (!scriptLanguage) return;
    codePage_ = scriptLanguage->codePage;
    codePageOrigin_ = " (the code page of " + scriptLanguage->name + (chosenDefault ? ", DefaultLanguage" : "") + ")";
  }

  // The script in the code page; then the defines, each converted alike.
  bool ReadScript() {
    std::string converted, problem;
    scriptWasUtf8_ = NeedsConversion(scriptText_);
    if (!ToCodePage(scriptText_, codePage_, converted, problem))
      return Error(scriptName_ + ": " + problem + codePageOrigin_), false;
    script_.reset(new ProjectScript(converted));
    for (const BuildOptions::Define& define : o_.defines) {
      std::string value;
      if (!ToCodePage(define.value, codePage_, value, problem)) {
        Error("-D " + define.section + "." + define.key + ": " + problem + codePageOrigin_);
        continue;
      }
      script_->Set(define.section, define.key, value);
    }
    const std::optional<ProjectScript::Key> perUser = script_->Find("Setup", "PerUser");
    perUser_ = perUser && text::ParseInteger(perUser->value).value_or(0) != 0;
    return r_.errors.empty();
  }

  // A source as the host names it: a script written in UTF-8 was converted, its names with it.
  std::string HostName(const std::string& source) const {
    return scriptWasUtf8_ ? FromCodePage(source, codePage_) : source;
  }

  // The [Files] keys the setup reads, the present ones in number order: 0 to FilesCount - 1,
  // FilesCount being the project's value or the number of keys that follow one another from 0.
  // With `warnings`, what the setup would not read is reported.
  std::map<uint64_t, ProjectScript::Key> SelectFileKeys(std::vector<std::string>* warnings) {
    const std::vector<ProjectScript::Key> keys = script_->Keys("Files");
    std::optional<ProjectScript::Key> count = script_->Find("Setup", "FilesCount");
    countSet_ = count && !count->value.empty();
    filesCount_ = 0;
    if (countSet_) {
      std::optional<int32_t> n = text::ParseInteger(count->value);
      if (!n && warnings)
        warnings->push_back("[Setup] FilesCount: " + Quoted(count->value) +
                            " is not a number; the setup reads 0 and installs no file");
      filesCount_ = n && *n > 0 ? uint64_t(*n) : 0;
    } else {
      std::set<std::string> names;
      for (const ProjectScript::Key& key : keys) names.insert(key.name);
      while (names.count(std::to_string(filesCount_))) ++filesCount_;
    }
    for (const ProjectScript::Key& key : keys) {
      uint64_t number;
      if (!warnings || (IsDecimalKey(key.name, number) && number < filesCount_)) continue;
      warnings->push_back("[Files] " + key.name + ": not a key from 0 to FilesCount - 1 (" +
                          std::to_string(filesCount_) +
                          (countSet_ ? " as the project sets it" : ", the keys that follow one another from 0") +
                          "); the setup never reads it");
    }
    // The setup reads the keys 0 to FilesCount - 1 by name; only those present can hold a file,
    // so they are taken in number order without counting up to FilesCount (the first line of a
    // name is the one read).
    std::map<uint64_t, ProjectScript::Key> numbered;
    for (ProjectScript::Key& key : script_->KeyLines("Files")) {
      uint64_t number;
      if (IsDecimalKey(key.name, number) && number < filesCount_) numbered.emplace(number, std::move(key));
    }
    return numbered;
  }

  // Folder entries become one plain entry for each file, in their place; the entries are then
  // numbered anew from 0 (an empty key, which the setup passes over, is left out), and a
  // FilesCount of the project's counts them.
  void ExpandFolderEntries() {
    std::map<uint64_t, ProjectScript::Key> numbered = SelectFileKeys(nullptr);
    const auto isFolderEntry = [](const std::vector<std::string>& fields) {
      return fields.size() >= 4 && IsFolderEntrySource(TrimText(fields[1]));
    };
    if (std::none_of(numbered.begin(), numbered.end(), [&](const auto& k) {
          return isFolderEntry(SplitEntry(k.second.value, kFilesSeparator));
        }))
      return;
    numbered = SelectFileKeys(&r_.warnings);  // the keys left out are said once, here
    std::vector<std::pair<std::string, std::string>> entries;
    for (const auto& [number, key] : numbered) {
      if (key.value.empty()) continue;
      const std::vector<std::string> fields = SplitEntry(key.value, kFilesSeparator);
      if (!isFolderEntry(fields)) {
        entries.emplace_back(std::to_string(entries.size()), key.value);
        continue;
      }
      const std::string where = "[Files] " + key.name + ": ";
      const std::string pattern = TrimText(fields[1]);
      const std::vector<MatchedFile> matched = MatchSourcePattern(o_.projectDir, HostName(pattern));
      if (matched.empty()) Error(where + "the source " + Quoted(pattern) + " matches no file");
      std::string folder = fields[0];
      if (!folder.empty() && folder.back() == '\\') folder.pop_back();
      std::string rest;  // the fields after the source
      for (size_t i = 2; i < fields.size(); ++i) rest += "?" + fields[i];
      for (const MatchedFile& file : matched) {
        if (HasForbiddenCharacter(file.relative)) {
          Error(where + Quoted(file.hostPath) + ": a name that Windows does not allow");
          continue;
        }
        std::string windowsPath = file.relative, relative, problem;
        std::replace(windowsPath.begin(), windowsPath.end(), '/', '\\');
        if (!ToCodePage(windowsPath, codePage_, relative, problem)) {
          Error(where + Quoted(file.hostPath) + ": " + problem.substr(problem.find(':') + 2) + codePageOrigin_);
          continue;
        }
        // The source field only holds the place of the cabinet's size; the file is found by key.
        hostSources_[std::to_string(entries.size())] = file.hostPath;
        entries.emplace_back(std::to_string(entries.size()), folder + "\\" + relative + "?" + relative + rest);
      }
    }
    script_->ReplaceKeys("Files", entries);
    if (countSet_) script_->Set("Setup", "FilesCount", std::to_string(entries.size()));
  }

  // The uninstaller goes first among the files: a run cancelled or failed after it has
  // installed anything has installed its uninstaller too, which can then remove it.
  void AddUninstaller() {
    const std::optional<ProjectScript::Key> uninstall = script_->Find("Setup", "Uninstall");
    if (!uninstall || text::ParseInteger(uninstall->value).value_or(0) == 0) return;
    const std::vector<ProjectScript::Key> keys = script_->KeyLines("Files");
    for (const ProjectScript::Key& key : keys) {
      const std::vector<std::string> fields = SplitEntry(key.value, kFilesSeparator);
      if (!fields.empty() && text::SameText(TrimText(fields[0]), kInstalledUninstaller)) return;
    }
    if (o_.uninstaller.empty()) {
      Error("[Setup] Uninstall=1, but no uninstaller to add as " + std::string(kInstalledUninstaller) +
            ": give --uninstaller PATH or a [Files] entry for it");
      return;
    }
    char absolute[PATH_MAX];
    if (!::realpath(o_.uninstaller.c_str(), absolute)) {
      Error("cannot read the uninstaller " + Quoted(o_.uninstaller) + ": " + SystemError());
      return;
    }
    // Every numbered entry moves up by one, with the host file the tool found for it.
    std::vector<std::pair<std::string, std::string>> entries = {
        {"0", std::string(kInstalledUninstaller) + "?" + absolute + "?Overwrite?Yes"}};
    std::map<std::string, std::string> hostSources = {{"0", absolute}};  // a host path, whatever the code page
    for (const ProjectScript::Key& key : keys) {
      uint64_t number;
      const std::string name = IsDecimalKey(key.name, number) ? std::to_string(number + 1) : key.name;
      entries.emplace_back(name, key.value);
      const auto host = hostSources_.find(key.name);
      if (host != hostSources_.end()) hostSources[name] = host->second;
    }
    script_->ReplaceKeys("Files", entries);
    hostSources_ = hostSources;
    const std::optional<ProjectScript::Key> count = script_->Find("Setup", "FilesCount");
    if (count && !count->value.empty()) {
      const std::optional<int32_t> n = text::ParseInteger(count->value);
      script_->Set("Setup", "FilesCount", std::to_string(n && *n > 0 ? uint64_t(*n) + 1 : 1));
    }
    Note("[Files] 0: " + std::string(kInstalledUninstaller) + " from " + absolute);
  }

  void PlanFiles() {
    const std::map<uint64_t, ProjectScript::Key> numbered = SelectFileKeys(&r_.warnings);
    const uint64_t lastKey = numbered.empty() ? 0 : numbered.rbegin()->first + 1;
    if (countSet_ && filesCount_ > lastKey + kFilesCountSlack)
      Warning("[Setup] FilesCount: " + std::to_string(filesCount_) + " is far above the [Files] keys present (the last is " +
              (numbered.empty() ? std::string("none") : std::to_string(lastKey - 1)) +
              "); the setup reads every number up to it, which takes long");
    const std::string& dir = o_.projectDir;
    for (const auto& [number, key] : numbered) {
      const std::string name = std::to_string(number);
      if (key.value.empty()) continue;
      const std::vector<std::string> fields = SplitEntry(key.value, kFilesSeparator);
      const std::string where = "[Files] " + name + ": ";
      if (fields.size() < 4) {
        Error(where + std::to_string(fields.size()) + (fields.size() == 1 ? " field" : " fields") +
              ", an entry needs 4: target?source file?exist mode?remove on uninstall");
        continue;
      }
      CheckKeywords("Files", name, fields, r_.warnings);
      FilePlan plan;
      plan.key = name;
      plan.line = key;
      const std::string& target = fields[0];
      const size_t slash = target.rfind('\\');
      plan.storedName = slash == std::string::npos ? target : target.substr(slash + 1);
      if (TrimText(plan.storedName).empty()) {
        Error(where + "the target " + Quoted(target) + " has no file name after its last \"\\\"");
        continue;
      }
      const std::string source = TrimText(fields[1]);
      if (source.empty()) {
        Error(where + "no source file in the second field");
        continue;
      }
      const auto host = hostSources_.find(name);
      plan.sourcePath = host != hostSources_.end() ? host->second : JoinPath(dir, HostName(source));
      plan.target = FromCodePage(target, codePage_);
      struct stat st;
      if (::stat(plan.sourcePath.c_str(), &st) != 0) {
        Error(where + "source file " + Quoted(source) + " not found (" + plan.sourcePath + ": " + SystemError() + ")");
        continue;
      }
      if (!S_ISREG(st.st_mode)) {
        Error(where + "source " + Quoted(source) + " is not a file");
        continue;
      }
      plan.size = uint64_t(st.st_size);
      plan.mtime = st.st_mtime;
      plan.readOnly = (st.st_mode & S_IWUSR) == 0;
      if (plan.size > kMaxPosition) {
        Error(where + "source file " + Quoted(source) + " is larger than 2 GB");
        continue;
      }
      if (perUser_ && text::SameText(TrimText(target), kInstalledUninstaller) && !UninstallerForUser(plan, where))
        continue;
      totalBytes_ += plan.size;
      plans_.push_back(std::move(plan));
    }
  }

  // A per-user package's uninstaller asks for no administrator rights, as its setup does: the
  // installed-programs entry of the user starts it.
  bool UninstallerForUser(FilePlan& plan, const std::string& where) {
    if (!platform::ReadWholeFile(plan.sourcePath, plan.contents))
      return Error(where + "cannot read " + Quoted(plan.sourcePath) + ": " + SystemError()), false;
    if (AskForNoRights(plan.contents) != LevelChange::AsInvoker)
      Warning(where + "PerUser=1, but the uninstaller " + Quoted(plan.sourcePath) +
              " has no requestedExecutionLevel this tool can set to asInvoker; it may ask for administrator rights");
    plan.inMemory = true;
    plan.size = plan.contents.size();
    return true;
  }

  // The setup refuses a package without a language or one of the two pictures: what the
  // project lacks comes from the tool, each piece on its own. A project's own file always wins.
  // A picture the setup cannot load makes it end as corrupted on every computer.
  void CheckOwnPictures() {
    for (const ConfigurationFile& file : configFiles_) {
      const std::string lower = text::Lower(file.name);
      Bitmap picture;
      if ((lower == "zxwizard.bmp" || lower == "zxheader.bmp") &&
          !LoadBitmapFile(o_.projectDir + "/" + file.name, picture))
        Error(file.name + ": not a Windows bitmap the setup can load; the setup would report the package as corrupted");
    }
  }

  // L<Language>.txt, L(Default).txt, R...: rich text of the same name, in the code page of its
  // language (the script's for "(Default)"). A project's RTF file of the same name wins. A name
  // whose middle is no language of the package is not a licence or readme, and stays out.
  void ConvertTextDocuments() {
    for (const ConfigurationFile& document : textDocuments_) {
      const std::string stem = document.name.substr(0, document.name.size() - 4);
      const std::string language = stem.substr(1);
      int codePage = codePage_;
      std::string origin = codePageOrigin_;
      if (!text::SameText(language, "(Default)")) {
        const auto file = std::find_if(languages_.begin(), languages_.end(), [&](const LanguageFile& f) {
          return text::SameText(LanguageName(f.name), language);
        });
        if (file == languages_.end()) continue;
        codePage = file->codePage;
        origin = " (the code page of " + file->name + ")";
      }
      const std::string rtfName = stem + ".rtf";
      if (std::any_of(configFiles_.begin(), configFiles_.end(),
                      [&](const ConfigurationFile& f) { return text::SameText(f.name, rtfName); })) {
        Note(document.name + " left out: the project's " + rtfName + " is packed");
        continue;
      }
      std::string converted, problem;
      if (!ToCodePage(document.contents, codePage, converted, problem)) {
        Error(document.name + ": " + problem + origin);
        continue;
      }
      configFiles_.push_back(ConfigurationFile{rtfName, PlainTextToRtf(converted, codePage), document.mtime});
    }
  }

  // The chosen language files, and the pictures: the project's own, else the tool's.
  void AddLanguagesAndPictures() {
    bool wizard = false, header = false;
    for (const ConfigurationFile& file : configFiles_) {
      const std::string lower = text::Lower(file.name);
      wizard |= lower == "zxwizard.bmp";
      header |= lower == "zxheader.bmp";
    }
    for (LanguageFile& language : languages_)
      configFiles_.push_back(
          ConfigurationFile{language.name, std::move(language.contents), language.builtIn ? -1 : language.mtime});
    if (!wizard) {
      configFiles_.push_back(ConfigurationFile{"zxwizard.bmp", DefaultWizardPicture(), -1});
      Note("no zxwizard.bmp in the project folder: packed the built-in picture");
    }
    if (!header) {
      configFiles_.push_back(ConfigurationFile{"zxheader.bmp", DefaultHeaderPicture(), -1});
      Note("no zxheader.bmp in the project folder: packed the built-in picture");
    }
    std::sort(configFiles_.begin(), configFiles_.end(),
              [](const ConfigurationFile& a, const ConfigurationFile& b) { return a.name < b.name; });
  }

  bool CheckOutput() {
    struct stat st;
    if (::stat(o_.output.c_str(), &st) == 0 && (S_ISDIR(st.st_mode) || ::access(o_.output.c_str(), W_OK) != 0)) {
      Error("cannot write the output " + Quoted(o_.output) + ": " + (S_ISDIR(st.st_mode) ? "it is a folder" : "not writable"));
      return false;
    }
    if (!package_.Create(o_.output) || !body_.Create(o_.output)) {
      Error("cannot write the output " + Quoted(o_.output) + ": " + SystemError());
      return false;
    }
    body_.Unlink();
    return true;
  }

  void Report(size_t filesDone, uint64_t bytesDone) {
    if (o_.progress) o_.progress(Progress{filesDone, plans_.size(), bytesDone, totalBytes_});
  }

  bool WriteFileCabinets() {
    std::vector<char> buffer(kChunk);
    uint64_t done = 0;
    for (size_t i = 0; i < plans_.size(); ++i) {
      FilePlan& plan = plans_[i];
      const std::string where = "[Files] " + plan.key + ": ";
      cab::StoredFile stored;
      stored.name = plan.storedName;
      stored.size = uint32_t(plan.size);
      cab::ToDosDateTime(Clamped(plan.mtime), stored.dosDate, stored.dosTime);
      stored.attributes = uint16_t(cab::kAttrArchive | (plan.readOnly ? cab::kAttrReadOnly : 0));
      std::unique_ptr<cab::Sink> sink;
      if (o_.dryRun) sink.reset(new CountingSink);
      else sink.reset(new cab::FileSink(body_.get()));
      cab::Writer writer(*sink, o_.level);
      if (!writer.Begin({stored})) return Error(where + writer.Error()), false;
      if (plan.inMemory) {
        if (!writer.Write(plan.contents.data(), plan.contents.size()) || !writer.Finish())
          return Error(where + "cannot write the package: " + writer.Error()), false;
        done += plan.size;
        plan.packedSize = writer.Length();
        bodySize_ += plan.packedSize;
        Report(i + 1, done);
        continue;
      }
      FILE* in = std::fopen(plan.sourcePath.c_str(), "rb");
      if (!in) return Error(where + "cannot read " + Quoted(plan.sourcePath) + ": " + SystemError()), false;
      uint64_t read = 0;
      size_t n;
      while ((n = std::fread(buffer.data(), 1, buffer.size(), in)) > 0 && read + n <= plan.size) {
        if (!writer.Write(buffer.data(), n)) break;
        read += n;
        done += n;
        if (plan.size > kChunk) Report(i, done);
      }
      const bool readError = std::ferror(in) != 0;
      std::fclose(in);
      if (readError) return Error(where + "cannot read " + Quoted(plan.sourcePath) + ": " + SystemError()), false;
      if (!writer.Error().empty()) return Error(where + "cannot write the package: " + writer.Error()), false;
      if (read != plan.size || n != 0)
        return Error(where + Quoted(plan.sourcePath) + " changed its size while the package was built"), false;
      if (!writer.Finish()) return Error(where + "cannot write the package: " + writer.Error()), false;
      plan.packedSize = writer.Length();
      bodySize_ += plan.packedSize;
      Report(i + 1, done);
    }
    return true;
  }

  bool RewriteScript() {
    for (const FilePlan& plan : plans_) {
      size_t length;
      if (!script_->ReplaceSecondField(plan.line, std::to_string(plan.packedSize), length))
        return Error("[Files] " + plan.key + ": the line cannot be rewritten"), false;
      // The setup cuts a longer value, and a cut entry is a corrupted package to it.
      if (length > kIniValueLimit)
        return Error("[Files] " + plan.key + ": the entry with the cabinet's size is " + std::to_string(length) +
                     " characters long; the setup reads only " + std::to_string(kIniValueLimit)),
               false;
    }
    if (!countSet_) script_->Set("Setup", "FilesCount", std::to_string(filesCount_));
    std::optional<ProjectScript::Key> size = script_->Find("Setup", "FilesSize");
    if (!size || size->value.empty()) {
      if (totalBytes_ > kMaxPosition) return Error("the files hold more than 2 GB"), false;
      script_->Set("Setup", "FilesSize", std::to_string(totalBytes_));
    }
    return true;
  }

  // Configuration files lose a read-only bit: the setup removes its work folder at the end.
  // The rewritten script and the files the tool supplies carry the project script's time.
  bool WriteConfigurationCabinet() {
    struct stat scriptStat;
    const time_t scriptTime = Clamped(::stat((o_.projectDir + "/" + scriptName_).c_str(), &scriptStat) == 0 ? scriptStat.st_mtime : 0);
    const std::string scriptText = script_->Text();
    std::vector<cab::StoredFile> stored;
    std::vector<std::string> contents;
    cab::StoredFile ini;
    ini.name = "setup.ini";
    ini.size = uint32_t(scriptText.size());
    cab::ToDosDateTime(scriptTime, ini.dosDate, ini.dosTime);
    stored.push_back(ini);
    contents.push_back(scriptText);
    for (ConfigurationFile& config : configFiles_) {
      cab::StoredFile file;
      // The setup takes stored names in the system's code page, as it takes texts: a language
      // file's name is the name in the language list.
      std::string problem;
      if (!ToCodePage(config.name, codePage_, file.name, problem))
        return Error(config.name + ": its name: " + problem.substr(problem.find(':') + 2) + codePageOrigin_), false;
      file.size = uint32_t(config.contents.size());
      cab::ToDosDateTime(config.mtime >= 0 ? config.mtime : scriptTime, file.dosDate, file.dosTime);
      stored.push_back(file);
      contents.push_back(std::move(config.contents));
    }
    cab::StringSink sink(configCab_);
    cab::Writer writer(sink, o_.level);
    bool ok = writer.Begin(stored);
    for (size_t i = 0; ok && i < contents.size(); ++i) ok = writer.Write(contents[i].data(), contents[i].size());
    if (!ok || !writer.Finish()) return Error("configuration cabinet: " + writer.Error()), false;
    return true;
  }

  uint64_t PackageOffset() const { return std::max<uint64_t>(stub_.size(), uint64_t(kFixedPackageOffset)); }
  // The stub, the size field, the configuration cabinet, the file cabinets and the trailer.
  uint64_t PackageSize() const {
    return PackageOffset() + kSizeFieldLength + configCab_.size() + bodySize_ + kSizeFieldLength;
  }
  time_t Clamped(time_t moment) const { return o_.clampTime >= 0 && moment > o_.clampTime ? time_t(o_.clampTime) : moment; }

  bool Assemble() {
    const uint64_t offset = PackageOffset();
    FILE* out = package_.get();
    stub_.resize(size_t(offset), '\0');
    const std::string sizeField = SizeField(configCab_.size());
    bool ok = std::fwrite(stub_.data(), 1, stub_.size(), out) == stub_.size() &&
              std::fwrite(sizeField.data(), 1, sizeField.size(), out) == sizeField.size() &&
              std::fwrite(configCab_.data(), 1, configCab_.size(), out) == configCab_.size();
    std::vector<char> buffer(kChunk);
    ok = ok && std::fseek(body_.get(), 0, SEEK_SET) == 0;
    uint64_t copied = 0;
    size_t n;
    while (ok && (n = std::fread(buffer.data(), 1, buffer.size(), body_.get())) > 0) {
      ok = std::fwrite(buffer.data(), 1, n, out) == n;
      copied += n;
    }
    const std::string trailer = SizeField(offset);
    ok = ok && copied == bodySize_ && std::fwrite(trailer.data(), 1, trailer.size(), out) == trailer.size();
    if (!ok || !package_.CloseAndRename(o_.output))
      return Error("cannot write the output " + Quoted(o_.output) + ": " + SystemError()), false;
    return true;
  }

  const BuildOptions& o_;
  BuildResult& r_;
  std::string scriptText_;  // as the project holds it
  std::unique_ptr<ProjectScript> script_;  // in the code page
  std::string scriptName_;
  bool scriptWasUtf8_ = false;
  bool perUser_ = false;  // [Setup] PerUser: the stub and the uninstaller ask for no rights
  int codePage_ = 0;  // of the script and L(Default).txt: DefaultLanguage's file's
  std::string codePageOrigin_;  // " (the code page of English.lng, DefaultLanguage)", for messages
  std::vector<ProjectLanguageFile> ownLanguages_;
  std::vector<LanguageFile> languages_;
  std::vector<ConfigurationFile> textDocuments_;  // L*.txt, R*.txt
  std::vector<ConfigurationFile> configFiles_;
  std::map<std::string, std::string> hostSources_;  // of the entries the tool wrote, by key
  std::string stub_;
  bool countSet_ = false;
  uint64_t filesCount_ = 0;
  std::vector<FilePlan> plans_;
  uint64_t totalBytes_ = 0;
  uint64_t bodySize_ = 0;
  std::string configCab_;
  TempFile package_, body_;
};

}  // namespace

BuildResult BuildPackage(const BuildOptions& options) {
  BuildResult result;
  Builder(options, result).Run();
  return result;
}

namespace {
std::string BesideTheTool(const char* relative) {
  char self[PATH_MAX];
  const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  std::string path(self, size_t(n));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return "";
  return path.substr(0, slash) + relative;
}
}  // namespace

std::string DefaultStubPath() { return BesideTheTool("/../win/setup.exe"); }
std::string DefaultUninstallerPath() { return BesideTheTool("/../win/Uninstall.exe"); }

}  // namespace mkpackage
