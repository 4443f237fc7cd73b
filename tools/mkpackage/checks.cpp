/*
 * Looks through a project script for what the setup would ignore or misread and appends one
 * warning line per finding to the caller's vector. CheckScript walks the [Setup] keys against the
 * known setup keys, suggesting the nearest by edit distance for an unknown one. It then walks each
 * list of kLists, checking its field count and passing its fields to CheckKeywords, which looks
 * them up in the KeywordFields table. CheckPerUserScript separately inspects Admin,
 * InstallationPath, the first field of [Files], [Shortcuts], [INI], [Registry] and [Others]
 * entries. Nothing is shared but the constant tables, so the calls may come in any order.
 */
#include "mkpackage/checks.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "mkpackage/strings.h"
#include "platform/text.h"
#include "script/ini_file.h"
#include "script/list_entry.h"
#include "script/setup_ini.h"

namespace mkpackage {

namespace {

// A field number counts from 1, so CheckKeywords reads fields[field - 1], and it skips the row
// when the entry has fewer fields than that.
struct KeywordField {
  const char* section;
  size_t field;  // from 1
  std::vector<const char*> keywords;
};

// A function-local static, built once on the first call and shared by every later one.
const std::vector<KeywordField>& KeywordFields() {
  static const std::vector<KeywordField> table = {
      {"Files", 3, {"Overwrite", "Skip", "Ask", "Overwrite only if newer"}},
      {"Files", 4, {"Yes"}},
      {"Commands", 3, {"Maximize", "Minimize", "Hide"}},
      {"Commands", 4, {"Before Installation", "After Installation", "Before Uninstallation", "After Uninstallation"}},
      {"Commands", 5, {"Yes"}},
      {"Shortcuts", 8, {"Normal", "Maximize", "Minimize", "Hide"}},
      {"Registry", 1, {"HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS"}},
      {"Registry", 4, {"STRING", "DWORD", "BINARY"}},
      {"Registry", 6, {"Yes"}},
      {"Registry", 7, {"Yes"}},
      {"INI", 5, {"Yes"}},
      {"INI", 6, {"Yes"}},
      {"Others", 1, {"Font", "ActiveX", "Type Library", "ScreenSaver", "Wallpaper"}},
      {"Others", 3, {"Yes"}},
  };
  return table;
}

// CheckScript compares the entry's field count with `fields` by "<" when atLeast is set and by
// "!=" otherwise: a [Commands] entry of 6 fields passes, a [Shortcuts] entry of 7 is reported.
struct ListLayout {
  const char* section;
  size_t fields;
  bool atLeast;  // more fields are fine, fewer are not
};

// [Variables] is read with its own rule for a short entry and is left out.
const ListLayout kLists[] = {
    {"Shortcuts", 8, false}, {"Registry", 7, false},  {"INI", 6, false},
    {"Extensions", 5, false}, {"Commands", 5, true}, {"Others", 3, false},
};

// Levenshtein distance with one row, letters compared without regard to ASCII case; `diagonal`
// keeps the previous row's value at j - 1 before row[j] is overwritten. Example: "Langauge" and
// "Language" differ at two positions, so the result is 2.
size_t EditDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t above = row[j];
      const bool same = text::LowerAscii(a[i - 1]) == text::LowerAscii(b[j - 1]);
      // Deletion, insertion or substitution, whichever costs least; a matching letter costs
      // nothing on the diagonal.
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (same ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

std::string Quoted(const std::string& s) { return "\"" + s + "\""; }

// Package builders keep settings of their own in [Setup] (defaults for new [Files] entries,
// this tool's choice of built-in languages); the setup passes over them, and so do the checks.
bool IsBuilderKey(const std::string& name) {
  return text::SameText(name, "ExistMode") || text::SameText(name, "NotRemove") || text::SameText(name, "Languages");
}

// Folders only administrators may write to: the system's and those shared by all users.
const char* const kMachineFolders[] = {"<ProgramFiles>", "<CommonFiles>", "<WindowsDir>", "<SystemDir>",
                                       "<FontsDir>", "<Common", "<AllUserProfile>"};
// Folders of the user's own profile.
const char* const kUserFolders[] = {"<LocalAppData>", "<AppData>", "<UserProfile>", "<MyDocuments>", "<Desktop>",
                                    "<LocalSettings>", "<Favorites>", "<Templates>", "<StartMenu>",
                                    "<ProgramsMenu>", "<StartUp>", "<SentTo>"};

// Returns the first entry of `starts`, in array order, that begins the trimmed path without regard
// to case, or nullptr. A path shorter than an entry yields a shorter substr and cannot match it.
template <size_t N>
const char* StartsWithOneOf(const std::string& path, const char* const (&starts)[N]) {
  const std::string trimmed = TrimText(path);
  for (const char* start : starts)
    if (text::SameText(trimmed.substr(0, std::char_traits<char>::length(start)), start)) return start;
  return nullptr;
}

}  // namespace

void CheckPerUserScript(const ProjectScript& script, std::vector<std::string>& warnings) {
  const std::string perUser = "; a per-user package (PerUser=1) runs without administrator rights";
  // A value that is not a number counts as 0, so only a nonzero integer draws the warning.
  const std::optional<ProjectScript::Key> admin = script.Find("Setup", "Admin");
  if (admin && text::ParseInteger(admin->value).value_or(0) != 0)
    warnings.push_back("[Setup] Admin=1 refuses every user without administrator rights" + perUser);
  const std::optional<ProjectScript::Key> folder = script.Find("Setup", "InstallationPath");
  // An empty InstallationPath draws no warning.
  if (folder && !folder->value.empty() && !StartsWithOneOf(folder->value, kUserFolders))
    warnings.push_back("[Setup] InstallationPath: " + Quoted(folder->value) + " lies outside the user's profile" +
                       perUser + "; write <LocalAppData>\\Programs\\<AppName>");
  // The target of each kind of entry: its first field.
  for (const char* section : {"Files", "Shortcuts", "INI"}) {
    for (const ProjectScript::Key& key : script.Keys(section)) {
      // [Files] entries use their own separator; every other list uses kListSeparator.
      const std::vector<std::string> fields =
          SplitEntry(key.value, std::string(section) == "Files" ? kFilesSeparator : kListSeparator);
      if (fields.empty()) continue;
      // An entry of kMachineFolders without a closing ">" matches any folder name that starts with
      // it, so the message completes it with "...>".
      if (const char* place = StartsWithOneOf(fields[0], kMachineFolders))
        warnings.push_back("[" + std::string(section) + "] " + key.name + ": " + Quoted(fields[0]) + " lies in " +
                           place + (place[std::strlen(place) - 1] == '>' ? "" : "...>") +
                           ", a folder of the system or of all users" + perUser);
    }
  }
  for (const ProjectScript::Key& key : script.Keys("Registry")) {
    const std::vector<std::string> fields = SplitEntry(key.value, kListSeparator);
    // The root is compared exactly, as the setup compares keywords; other spellings are left to
    // CheckKeywords.
    if (!fields.empty() && fields[0] == "HKEY_LOCAL_MACHINE")
      warnings.push_back("[Registry] " + key.name + ": HKEY_LOCAL_MACHINE is the machine's" + perUser +
                         "; write HKEY_CURRENT_USER");
  }
  for (const ProjectScript::Key& key : script.Keys("Others")) {
    const std::vector<std::string> fields = SplitEntry(key.value, kListSeparator);
    if (!fields.empty() && (fields[0] == "ActiveX" || fields[0] == "Type Library"))
      warnings.push_back("[Others] " + key.name + ": " + fields[0] + " registers for the whole machine" + perUser);
  }
}

// Strict "<" keeps the earlier candidate on a tie; with no candidates the result is empty.
std::string NearestName(const std::string& name, const std::vector<std::string>& candidates) {
  std::string best;
  size_t bestDistance = ~size_t(0);
  for (const std::string& candidate : candidates) {
    const size_t d = EditDistance(name, candidate);
    if (d < bestDistance) best = candidate, bestDistance = d;
  }
  return best;
}

std::string NearestSetupKey(const std::string& name) {
  std::vector<std::string> names;
  for (const SetupKey& key : SetupKeys()) names.push_back(key.name);
  return NearestName(name, names);
}

void CheckKeywords(const std::string& section, const std::string& key, const std::vector<std::string>& fields,
                   std::vector<std::string>& warnings) {
  for (const KeywordField& kf : KeywordFields()) {
    if (!text::SameText(section, kf.section) || kf.field > fields.size()) continue;
    const std::string& field = fields[kf.field - 1];
    for (const char* keyword : kf.keywords) {
      // An exact match draws nothing; only a field that differs yet matches after trimming and
      // ignoring case is reported. Example: "overwrite " in [Files] field 3 gets "write
      // \"Overwrite\"".
      if (field != keyword && text::SameText(TrimText(field), keyword)) {
        warnings.push_back("[" + std::string(kf.section) + "] " + key + ": field " + std::to_string(kf.field) + " " +
                           Quoted(field) + " matches no keyword, as keywords are compared exactly; write " +
                           Quoted(keyword));
        // One warning per field is enough, even if a later keyword would also match.
        break;
      }
    }
  }
}

void CheckScript(const ProjectScript& script, std::vector<std::string>& warnings) {
  for (const ProjectScript::Key& key : script.Keys("Setup")) {
    const SetupKey* known = FindSetupKey(key.name);
    if (!known) {
      // The builder's own [Setup] keys are passed over silently; any other unknown key gets the
      // nearest known name.
      if (!IsBuilderKey(key.name))
        warnings.push_back("[Setup] " + key.name + ": unknown key, the setup does not read it (nearest known key: " +
                           NearestSetupKey(key.name) + ")");
      continue;
    }
    // Only a key that is not String type and has a non-empty value that fails to parse as an
    // integer goes on. For a Boolean key with default "1", the message says the setup reads true.
    if (known->type == SetupKeyType::String || key.value.empty() || text::ParseInteger(key.value)) continue;
    const bool boolean = known->type == SetupKeyType::Boolean;
    std::string reads = boolean ? (std::string(known->defaultValue) == "1" ? "true" : "false") : known->defaultValue;
    warnings.push_back("[Setup] " + key.name + ": " + Quoted(key.value) + " is not a number; the setup reads " +
                       (boolean ? "the default, " : "the default ") + reads + (boolean ? " (write 1 or 0)" : ""));
  }
  for (const ListLayout& list : kLists) {
    for (const ProjectScript::Key& key : script.Keys(list.section)) {
      const std::vector<std::string> fields = SplitEntry(key.value, kListSeparator);
      // A wrong count is reported, yet the keywords of whatever fields exist are still checked
      // below.
      const bool wrong = list.atLeast ? fields.size() < list.fields : fields.size() != list.fields;
      if (wrong) {
        warnings.push_back("[" + std::string(list.section) + "] " + key.name + ": " + std::to_string(fields.size()) +
                           (fields.size() == 1 ? " field" : " fields") + ", an entry needs " +
                           (list.atLeast ? "at least " : "") + std::to_string(list.fields) +
                           " separated by \"*?\"; the setup passes over it");
      }
      CheckKeywords(list.section, key.name, fields, warnings);
    }
  }
}

}  // namespace mkpackage
