#include "mkpackage/code_pages.h"

#include <iconv.h>

#include <cerrno>
#include <cstdio>

namespace mkpackage {

namespace {

const char kByteOrderMark[] = "\xEF\xBB\xBF";

struct LanguageCodePage {
  int id;  // a whole identifier, or a primary language (the low ten bits)
  int codePage;
};

// Identifiers whose sublanguage has another code page than its primary language.
const LanguageCodePage kWholeIds[] = {
    {0x0404, 950},  {0x0C04, 950},  {0x1404, 950},                   // Chinese, traditional
    {0x0C1A, 1251}, {0x1C1A, 1251}, {0x281A, 1251}, {0x301A, 1251},  // Serbian, Cyrillic
    {0x201A, 1251},                                                   // Bosnian, Cyrillic
    {0x082C, 1251}, {0x0843, 1251},                                   // Azeri, Uzbek, Cyrillic
};

const LanguageCodePage kPrimaryLanguages[] = {
    // Western European
    {0x03, 1252}, {0x06, 1252}, {0x07, 1252}, {0x09, 1252}, {0x0A, 1252}, {0x0B, 1252}, {0x0C, 1252},
    {0x0F, 1252}, {0x10, 1252}, {0x13, 1252}, {0x14, 1252}, {0x16, 1252}, {0x17, 1252}, {0x1D, 1252},
    {0x21, 1252}, {0x2D, 1252}, {0x36, 1252}, {0x38, 1252}, {0x3C, 1252}, {0x3E, 1252}, {0x41, 1252},
    {0x52, 1252}, {0x56, 1252}, {0x62, 1252}, {0x64, 1252}, {0x6E, 1252},
    // Central European
    {0x05, 1250}, {0x0E, 1250}, {0x15, 1250}, {0x18, 1250}, {0x1A, 1250}, {0x1B, 1250}, {0x1C, 1250},
    {0x24, 1250},
    // Cyrillic
    {0x02, 1251}, {0x19, 1251}, {0x22, 1251}, {0x23, 1251}, {0x28, 1251}, {0x2F, 1251}, {0x3F, 1251},
    {0x40, 1251}, {0x44, 1251}, {0x50, 1251},
    {0x08, 1253},                               // Greek
    {0x1F, 1254}, {0x2C, 1254}, {0x43, 1254},  // Turkish, Azeri and Uzbek in Latin letters
    {0x0D, 1255},                               // Hebrew
    {0x01, 1256}, {0x20, 1256}, {0x29, 1256},  // Arabic, Urdu, Persian
    {0x25, 1257}, {0x26, 1257}, {0x27, 1257},  // Baltic
    {0x2A, 1258},                               // Vietnamese
    {0x1E, 874},                                // Thai
    {0x11, 932},                                // Japanese
    {0x04, 936},                                // Chinese, simplified
    {0x12, 949},                                // Korean
};

// The length of the UTF-8 sequence at text[i] and its character; 0 when it is not valid
// (overlong forms, surrogates and values above U+10FFFF included).
size_t Utf8Sequence(const std::string& text, size_t i, unsigned& character) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned lead = byte(i);
  if (lead < 0x80) return character = lead, 1;
  size_t length;
  unsigned minimum;
  if ((lead & 0xE0) == 0xC0) length = 2, minimum = 0x80, character = lead & 0x1F;
  else if ((lead & 0xF0) == 0xE0) length = 3, minimum = 0x800, character = lead & 0x0F;
  else if ((lead & 0xF8) == 0xF0) length = 4, minimum = 0x10000, character = lead & 0x07;
  else return 0;
  if (i + length > text.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0) != 0x80) return 0;
    character = character << 6 | (byte(i + k) & 0x3F);
  }
  if (character < minimum || character > 0x10FFFF || (character >= 0xD800 && character <= 0xDFFF)) return 0;
  return length;
}

std::string IconvName(int codePage) { return "CP" + std::to_string(codePage); }

// Converts with iconv; on a character it cannot convert, `failedAt` is its offset in `in`.
bool Convert(const std::string& in, const std::string& from, const std::string& to, std::string& out,
             size_t& failedAt) {
  failedAt = std::string::npos;
  iconv_t cd = iconv_open(to.c_str(), from.c_str());
  if (cd == iconv_t(-1)) return false;
  out.assign(in.size() * 4 + 16, '\0');
  char* source = const_cast<char*>(in.data());
  size_t left = in.size();
  char* target = &out[0];
  size_t room = out.size();
  const size_t result = iconv(cd, &source, &left, &target, &room);
  const int error = errno;
  iconv_close(cd);
  if (result == size_t(-1)) {
    if (error == EILSEQ || error == EINVAL) failedAt = size_t(source - in.data());
    return false;
  }
  out.resize(out.size() - room);
  return true;
}

}  // namespace

int CodePageOfLanguage(int languageId) {
  for (const LanguageCodePage& entry : kWholeIds)
    if (entry.id == languageId) return entry.codePage;
  for (const LanguageCodePage& entry : kPrimaryLanguages)
    if (entry.id == (languageId & 0x3FF)) return entry.codePage;
  return 0;
}

bool NeedsConversion(const std::string& text) {
  if (text.compare(0, 3, kByteOrderMark) == 0) return true;
  bool beyondAscii = false;
  for (size_t i = 0; i < text.size();) {
    unsigned character;
    const size_t length = Utf8Sequence(text, i, character);
    if (length == 0) return false;
    beyondAscii |= length > 1;
    i += length;
  }
  return beyondAscii;
}

bool ToCodePage(const std::string& text, int codePage, std::string& converted, std::string& problem) {
  if (!NeedsConversion(text)) {
    converted = text;
    return true;
  }
  const std::string body = text.compare(0, 3, kByteOrderMark) == 0 ? text.substr(3) : text;
  if (codePage == 0) {
    problem = "a UTF-8 text for a language whose code page is unknown (its [Info] id names none the tool "
              "knows); write the file in the language's code page";
    return false;
  }
  std::string out;
  size_t at;
  if (Convert(body, "UTF-8", IconvName(codePage), out, at)) {
    converted.swap(out);
    return true;
  }
  if (at == std::string::npos) {
    problem = "the tool cannot convert to code page " + std::to_string(codePage);
    return false;
  }
  size_t line = 1;
  for (size_t i = 0; i < at; ++i) line += body[i] == '\n';
  unsigned character = 0;
  const size_t length = Utf8Sequence(body, at, character);
  char number[16];
  if (length == 0) {  // after a byte order mark, a text that is not UTF-8
    std::snprintf(number, sizeof number, "0x%02X", static_cast<unsigned char>(body[at]));
    problem = "line " + std::to_string(line) + ": the byte " + number +
              " is not UTF-8, though the text starts with the UTF-8 byte order mark";
    return false;
  }
  std::snprintf(number, sizeof number, "U+%04X", character);
  problem = "line " + std::to_string(line) + ": \"" + body.substr(at, length) + "\" (" + number +
            ") is not in code page " + std::to_string(codePage);
  return false;
}

std::string FromCodePage(const std::string& text, int codePage) {
  if (codePage == 0) return text;
  std::string result, out, rest = text;
  size_t at;
  // A byte the code page leaves undefined stays; the rest is converted around it.
  while (!Convert(rest, IconvName(codePage), "UTF-8", out, at)) {
    const size_t bad = at;
    if (bad == std::string::npos || !Convert(rest.substr(0, bad), IconvName(codePage), "UTF-8", out, at))
      return result + rest;
    result += out;
    result += rest[bad];
    rest.erase(0, bad + 1);
  }
  return result + out;
}

}  // namespace mkpackage
