/*
 * Turns plain text already in a code page into an RTF document for the setup's viewer. The text is
 * split at "\n", each line trimmed of blanks and of a trailing carriage return, and trailing empty
 * lines dropped. A header then names the code page and a font character set for it, after which
 * non-empty lines are joined into paragraphs and each empty line becomes a paragraph break. Bytes
 * of 0x80 and above become hex escapes; in the double-byte code pages the byte after a lead byte
 * is escaped too, keeping the pair together as two escapes.
 */
#include "mkpackage/rtf_text.h"

#include <cstdio>
#include <vector>

namespace mkpackage {

namespace {

// The font character set that tells the viewer which code page the bytes are in.
int CharacterSet(int codePage) {
  // Any code page not listed, 0 included, gives character set 0.
  switch (codePage) {
    case 1250: return 238;
    case 1251: return 204;
    case 1253: return 161;
    case 1254: return 162;
    case 1255: return 177;
    case 1256: return 178;
    case 1257: return 186;
    case 1258: return 163;
    case 874: return 222;
    case 932: return 128;
    case 936: return 134;
    case 949: return 129;
    case 950: return 136;
    default: return 0;
  }
}

// In the double-byte code pages a trail byte may be "\", "{" or "}": after a lead byte the next
// byte is escaped too.
bool IsLeadByte(unsigned char c, int codePage) {
  // Only these four code pages have lead bytes; for all others every byte stands alone.
  if (codePage == 932) return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
  if (codePage == 936 || codePage == 949 || codePage == 950) return c >= 0x81 && c <= 0xFE;
  return false;
}

// Carriage return is not a blank, so a CRLF line keeps its "\r" through Trimmed and the caller
// strips it.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\f' || c == '\v'; }

std::string Trimmed(const std::string& line) {
  size_t begin = 0, end = line.size();
  while (begin < end && IsBlank(line[begin])) ++begin;
  while (end > begin && IsBlank(line[end - 1])) --end;
  return line.substr(begin, end - begin);
}

void AppendEscaped(std::string& out, const std::string& line, int codePage) {
  bool trail = false;
  for (char ch : line) {
    const auto c = static_cast<unsigned char>(ch);
    // `trail` is set only by an escaped lead byte and cleared by the next byte, whatever it is. So
    // in code page 932 the bytes 0x81 0x5C give "\'81\'5c", not an RTF-escaped backslash.
    if (c >= 0x80 || trail) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\'%02x", c);
      out += escape;
      trail = !trail && IsLeadByte(c, codePage);
    } else if (c == '\\' || c == '{' || c == '}') {
      out += '\\';
      out += ch;
    } else if (c == '\t') {
      // The space ends the control word, so a following letter is not read as part of it.
      out += "\\tab ";
    } else if (c >= ' ') {
      out += ch;
    }
  }
}

}  // namespace

std::string PlainTextToRtf(const std::string& text, int codePage) {
  std::vector<std::string> lines;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t end = text.find('\n', pos);
    // A missing "\n" takes the rest of the text; a text ending in "\n" stops at the loop test
    // instead of adding an empty last line.
    lines.push_back(Trimmed(text.substr(pos, end == std::string::npos ? std::string::npos : end - pos)));
    if (end == std::string::npos) break;
    pos = end + 1;
  }
  // Trimming again removes blanks that stood before the "\r", so "a \r" becomes "a".
  for (std::string& line : lines)
    if (!line.empty() && line.back() == '\r') line = Trimmed(line.substr(0, line.size() - 1));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();

  // A code page of 0 is written as 1252 in the header.
  std::string out = "{\\rtf1\\ansi\\ansicpg" + std::to_string(codePage == 0 ? 1252 : codePage) +
                    "\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset" + std::to_string(CharacterSet(codePage)) +
                    " Arial;}}\r\n\\viewkind4\\uc1\\pard\\f0\\fs18\r\n";
  bool inParagraph = false;
  for (const std::string& line : lines) {
    if (line.empty()) {
      // Lines "a", "b", "", "c" give "a b\par", "\par", then "c\par": the first \par ends the open
      // paragraph, the second stands for the empty line.
      if (inParagraph) out += "\\par\r\n";
      out += "\\par\r\n";
      inParagraph = false;
      continue;
    }
    // The viewer wraps the joined lines, so one blank replaces each line break inside a paragraph.
    if (inParagraph) out += ' ';
    AppendEscaped(out, line, codePage);
    inParagraph = true;
  }
  if (inParagraph) out += "\\par\r\n";
  out += "}\r\n";
  return out;
}

}  // namespace mkpackage
