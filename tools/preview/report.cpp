/*
 * Turns a finished preview Report into one of two outputs. ReportJson writes a single JSON object
 * with its fields in a fixed order, followed by a newline. ReportText writes readable lines, with
 * one headed section per kind of item. The JSON side rests on three helpers: Json quotes and
 * escapes a text, Object appends an object's braces and comma-separated members to a caller's
 * string, and Array joins whatever a per-item writer appends. Both outputs only read the Report
 * and keep no state between calls.
 */
#include "preview/report.h"

#include <cstdio>

namespace preview {

namespace {

// The setup's texts are 8-bit ANSI texts; each byte above 127 becomes the character of that
// number (as in Windows-1252's Latin-1 range), so the JSON is always valid UTF-8.
std::string Json(const std::string& s) {
  std::string out = "\"";
  // Each byte is taken as unsigned so that bytes above 127 reach the two-byte branch instead of
  // comparing as negative chars.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20) {
          char escape[8];
          std::snprintf(escape, sizeof escape, "\\u%04x", c);
          out += escape;
        } else if (c >= 0x80) {
          // The code point 128 to 255 is written as two UTF-8 bytes: the byte 0xE9 gives 0xC0|3 =
          // 0xC3 and 0x80|0x29 = 0xA9, so C3 A9.
          out += char(0xC0 | (c >> 6));
          out += char(0x80 | (c & 0x3F));
        } else {
          out += char(c);
        }
    }
  }
  return out + "\"";
}

// A JSON object's members written one after another.
class Object {
 public:
  // The opening brace is written on construction and the closing one on destruction. A temporary
  // Object therefore closes at the end of its full expression, while a named one closes only when
  // its scope ends. out_ must outlive the Object.
  explicit Object(std::string& out) : out_(out) { out_ += "{"; }
  ~Object() { out_ += "}"; }
  // Appends an already serialized JSON value under an escaped name, with a comma before every
  // member but the first. Text, Number and Bool serialize their value and pass it here. Returning
  // *this lets members be chained in one expression.
  Object& Raw(const char* name, const std::string& json) {
    out_ += (first_ ? "" : ",") + Json(name) + ":" + json;
    first_ = false;
    return *this;
  }
  Object& Text(const char* name, const std::string& value) { return Raw(name, Json(value)); }
  Object& Number(const char* name, long long value) { return Raw(name, std::to_string(value)); }
  Object& Bool(const char* name, bool value) { return Raw(name, value ? "true" : "false"); }

 private:
  std::string& out_;
  bool first_ = true;
};

template <typename List, typename Write>
std::string Array(const List& list, Write write) {
  // The comma test reads the text's length. Right after the opening bracket the length is 1, so
  // the first item gets no comma and each later one does. This holds as long as every writer
  // appends at least one character.
  std::string out = "[";
  for (const auto& item : list) {
    if (out.size() > 1) out += ",";
    write(out, item);
  }
  return out + "]";
}

std::string Strings(const std::vector<std::string>& list) {
  return Array(list, [](std::string& out, const std::string& s) { out += Json(s); });
}

std::string RegistryValues(const std::vector<RegistryValue>& list) {
  return Array(list, [](std::string& out, const RegistryValue& v) {
    Object(out).Text("key", v.key).Text("name", v.name).Text("type", v.type).Text("data", v.data);
  });
}

void Line(std::string& out, const std::string& text) { out += text + "\n"; }

void Heading(std::string& out, const std::string& title, size_t count) {
  // A zero count marks the section as empty: Heading(out, "Files", 0) appends a blank line and
  // then "Files: none".
  out += "\n" + title + (count ? "" : ": none") + "\n";
}

}  // namespace

std::string ReportJson(const Report& r) {
  std::string out;
  {
    // o sits in an inner block so that its destructor appends the closing brace before the
    // trailing newline is added at the end.
    Object o(out);
    o.Text("setup", r.setup);
    // The machine object is built in a string of its own. It closes when the temporary Object dies
    // at the end of the statement, before Raw inserts it.
    std::string machine;
    Object(machine)
        .Text("windows", r.machine.windows)
        .Number("bits", r.machine.bits)
        .Text("rights", r.machine.rights)
        .Number("language", r.machine.language)
        .Text("user", r.machine.user)
        .Bool("internet", r.machine.internet);
    o.Raw("machine", machine);
    o.Number("exitCode", r.exitCode).Text("outcome", r.outcome).Bool("silent", r.silentByScript);
    o.Bool("rollback", r.rollback);
    o.Raw("pages", Strings(r.pages)).Raw("notes", Strings(r.notes));
    o.Text("language", r.language).Text("installDir", r.installDir).Text("programGroup", r.programGroup);
    // The scope is written just before userFolders, so the two appear next to each other in the
    // JSON.
    o.Text("scope", r.scope);
    // A named Object follows, so the block is needed to close the folders object before it is
    // inserted. The folders keep their list order, and each folder's name becomes its member name.
    std::string folders;
    {
      Object f(folders);
      for (const auto& [name, folder] : r.userFolders) f.Text(name.c_str(), folder);
    }
    o.Raw("userFolders", folders);
    o.Raw("requirements", Array(r.requirements, [](std::string& s, const Requirement& q) {
      Object(s).Text("key", q.key).Text("needs", q.needs).Text("onMachine", q.onMachine).Bool("met", q.met);
    }));
    o.Raw("messageBoxes", Array(r.messageBoxes, [](std::string& s, const MessageBox& b) {
      Object(s).Text("caption", b.caption).Text("text", b.text).Text("icon", b.icon).Text("buttons", b.buttons)
          .Text("answer", b.answer);
    }));
    o.Raw("files", Array(r.files, [](std::string& s, const PackagedFile& f) {
      Object(s).Text("key", f.key).Text("target", f.target).Number("size", f.size).Text("existMode", f.existMode)
          .Bool("removeOnUninstall", f.removeOnUninstall).Text("result", f.result);
    }));
    o.Raw("folders", Strings(r.folders)).Raw("otherFiles", Strings(r.otherFiles));
    o.Raw("shortcuts", Array(r.shortcuts, [](std::string& s, const Shortcut& l) {
      Object(s).Text("file", l.file).Text("target", l.target).Text("arguments", l.arguments)
          .Text("description", l.description).Text("workingFolder", l.workingFolder).Text("iconFile", l.iconFile)
          .Number("iconIndex", l.iconIndex).Text("show", l.show);
    }));
    o.Raw("registry", RegistryValues(r.registry)).Raw("registryKeys", Strings(r.registryKeys));
    o.Raw("ini", Array(r.ini, [](std::string& s, const IniValue& v) {
      Object(s).Text("file", v.file).Text("section", v.section).Text("key", v.key).Text("value", v.value);
    }));
    o.Raw("associations", Array(r.associations, [](std::string& s, const Association& a) {
      Object(s).Text("extension", a.extension).Text("fileType", a.fileType).Text("description", a.description)
          .Text("command", a.command).Text("icon", a.icon);
    }));
    o.Raw("others", Array(r.others, [](std::string& s, const OtherItem& i) {
      Object(s).Text("kind", i.kind).Text("file", i.file);
    }));
    o.Raw("commands", Array(r.commands, [](std::string& s, const Command& c) {
      Object(s).Text("when", c.when).Text("kind", c.kind).Text("program", c.program).Text("parameters", c.parameters)
          .Text("folder", c.folder).Number("show", c.show);
    }));
    o.Raw("uninstallLog", Array(r.uninstallLog, [](std::string& s, const LogSection& section) {
      // Each log section is an object whose values member is an array of key/value objects, one
      // per pair of the section.
      Object(s).Text("section", section.name).Raw("values", Array(section.values, [](std::string& v, const auto& kv) {
        Object(v).Text("key", kv.first).Text("value", kv.second);
      }));
    }));
    o.Raw("installedPrograms", RegistryValues(r.installedPrograms));
  }
  return out + "\n";
}

std::string ReportText(const Report& r) {
  std::string out;
  Line(out, "Preview of " + r.setup);
  Line(out, "Machine: Windows " + r.machine.windows + ", " + std::to_string(r.machine.bits) + "-bit, rights " +
                r.machine.rights + ", language " + std::to_string(r.machine.language) + ", user " + r.machine.user +
                (r.machine.internet ? ", online" : ", offline"));
  Line(out, "Result: exit code " + std::to_string(r.exitCode) + ", " + r.outcome);
  if (!r.language.empty()) Line(out, "Language: " + r.language);
  if (!r.installDir.empty()) Line(out, "Installation folder: " + r.installDir);
  if (!r.programGroup.empty()) Line(out, "Program group: " + r.programGroup);
  // Only the scope "user" prints the per-user line and the user's folders. Any other non-empty
  // scope is shown as per machine, and an empty scope prints nothing.
  if (r.scope == "user") {
    Line(out, "Scope: per user (no administrator rights; the user's own Programs menu, installed-programs entry and fonts)");
    for (const auto& [name, folder] : r.userFolders) Line(out, "  " + name + ": " + folder);
  } else if (!r.scope.empty()) {
    Line(out, "Scope: per machine (administrator rights)");
  }
  if (r.rollback) Line(out, "Rollback: a cancel during the copy or a failure undoes what the installation made");
  for (const std::string& note : r.notes) Line(out, "Note: " + note);

  Heading(out, "Requirements", r.requirements.size());
  for (const Requirement& q : r.requirements)
    Line(out, std::string(q.met ? "  met      " : "  NOT MET  ") + q.key + ": needs " + q.needs + "; the machine: " + q.onMachine);
  // For a silent script the count passed is 1, so the heading never gets ": none". The numbered
  // page lines that follow are still written for any pages the report holds, counting from 1.
  Heading(out, r.silentByScript ? "Wizard: none, the script installs silently" : "Wizard pages, in order",
          r.silentByScript ? 1 : r.pages.size());
  for (size_t i = 0; i < r.pages.size(); ++i) Line(out, "  " + std::to_string(i + 1) + ". " + r.pages[i]);
  Heading(out, "Message boxes", r.messageBoxes.size());
  for (const MessageBox& b : r.messageBoxes)
    Line(out, "  [" + b.caption + "] " + b.text + " (" + b.icon + ", " + b.buttons + "; answered " + b.answer + ")");
  Heading(out, "Files", r.files.size());
  // A negative size is shown as a question mark instead of a number.
  for (const PackagedFile& f : r.files)
    Line(out, "  " + f.target + "  " + (f.size < 0 ? std::string("?") : std::to_string(f.size)) + " bytes  " +
                  f.existMode + (f.removeOnUninstall ? ", removed on uninstallation" : "") + "  -> " + f.result);
  Heading(out, "Folders created", r.folders.size());
  for (const std::string& f : r.folders) Line(out, "  " + f);
  Heading(out, "Other files written", r.otherFiles.size());
  for (const std::string& f : r.otherFiles) Line(out, "  " + f);
  Heading(out, "Shortcuts", r.shortcuts.size());
  for (const Shortcut& l : r.shortcuts) {
    Line(out, "  " + l.file + " -> " + l.target + (l.arguments.empty() ? "" : " " + l.arguments));
    Line(out, "    description \"" + l.description + "\", folder \"" + l.workingFolder + "\", icon \"" + l.iconFile +
                  "\"," + std::to_string(l.iconIndex) + ", " + l.show);
  }
  Heading(out, "Registry values", r.registry.size());
  // An empty value name stands for the key's default value.
  for (const RegistryValue& v : r.registry)
    Line(out, "  " + v.key + "  " + (v.name.empty() ? "(default)" : v.name) + " = " + v.type + " " + v.data);
  Heading(out, "Registry keys created", r.registryKeys.size());
  for (const std::string& k : r.registryKeys) Line(out, "  " + k);
  Heading(out, "INI values", r.ini.size());
  for (const IniValue& v : r.ini) Line(out, "  " + v.file + "  [" + v.section + "] " + v.key + "=" + v.value);
  Heading(out, "Associations", r.associations.size());
  for (const Association& a : r.associations)
    Line(out, "  ." + a.extension + " -> " + a.fileType + " \"" + a.description + "\": " + a.command);
  Heading(out, "Other items", r.others.size());
  for (const OtherItem& i : r.others) Line(out, "  " + i.kind + ": " + i.file);
  Heading(out, "Commands (listed, never run)", r.commands.size());
  for (const Command& c : r.commands)
    Line(out, "  " + c.when + ", " + c.kind + ": " + c.program + (c.parameters.empty() ? "" : " " + c.parameters) +
                  (c.folder.empty() ? "" : "  (in " + c.folder + ")"));
  Heading(out, "Uninstall log", r.uninstallLog.size());
  for (const LogSection& section : r.uninstallLog) {
    Line(out, "  [" + section.name + "]");
    for (const auto& [key, value] : section.values) Line(out, "  " + key + "=" + value);
  }
  Heading(out, "Installed-programs entry", r.installedPrograms.size());
  for (const RegistryValue& v : r.installedPrograms) Line(out, "  " + v.name + " = " + v.type + " " + v.data);
  return out;
}

}  // namespace preview
