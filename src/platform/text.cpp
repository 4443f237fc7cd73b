/*
 * Compares, replaces, formats, parses and trims byte strings with only ASCII letters folded, and
 * splits and quotes Windows command lines. QuoteArgument produces what SplitArguments reads back
 * as one unchanged argument.
 */
#include "platform/text.h"

namespace text {

std::string Lower(std::string s) {
  for (char& c : s) c = LowerAscii(c);
  return s;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool SameText(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  return true;
}

namespace {
// Replaces in `s` each place where `searched` (s itself, or s folded) holds `from`.
std::string ReplaceFound(const std::string& s, const std::string& searched, const std::string& from,
                         const std::string& to) {
  // An empty `from` gives the text back, since find would match at the same place for ever.
  if (from.empty()) return s;
  std::string result;
  size_t pos = 0;
  // Positions found in `searched` are copied from `s`; Lower keeps the length, so they line up,
  // e.g. "aXb" searched as "axb" for "x" gives "a" + to + "b".
  for (size_t hit; (hit = searched.find(from, pos)) != std::string::npos; pos = hit + from.size())
    result.append(s, pos, hit - pos).append(to);
  return result.append(s, pos, std::string::npos);
}
}  // namespace

std::string ReplaceAll(const std::string& s, const std::string& from, const std::string& to) {
  return ReplaceFound(s, s, from, to);
}

std::string ReplaceAllIgnoringCase(const std::string& s, const std::string& from, const std::string& to) {
  return ReplaceFound(s, Lower(s), Lower(from), to);
}

std::string FromInt(long long value) {
  char buffer[24];
  int i = sizeof buffer;
  bool negative = value < 0;
  // Negating in unsigned arithmetic also covers the most negative value, which signed negation
  // cannot; 24 bytes hold its 19 digits and the sign.
  unsigned long long magnitude = negative ? 0ULL - static_cast<unsigned long long>(value)
                                          : static_cast<unsigned long long>(value);
  do {
    buffer[--i] = char('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  if (negative) buffer[--i] = '-';
  return std::string(buffer + i, sizeof buffer - i);
}

std::string Trim(const std::string& s) {
  const size_t begin = s.find_first_not_of(" \t"), end = s.find_last_not_of(" \t");
  // An empty or all-blank text gives "".
  return begin == std::string::npos ? "" : s.substr(begin, end - begin + 1);
}

std::optional<int32_t> ParseInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  unsigned base = 10;
  if (i < text.size() && text[i] == '$') {
    base = 16, i += 1;
  } else if (text.size() > 2 && i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
    base = 16, i += 2;
  }
  // A sign or prefix with no digits after it is no number.
  if (i == text.size()) return std::nullopt;
  // Decimal numbers must fit the signed range; hexadecimal ones may use all 32 bits, read as
  // a signed number ("$FFFFFFFF" is -1).
  const uint64_t limit = base == 16 ? 0xFFFFFFFFu : negative ? 0x80000000u : 0x7FFFFFFFu;
  uint64_t magnitude = 0;
  for (; i < text.size(); ++i) {
    char c = LowerAscii(text[i]);
    unsigned digit;
    if (c >= '0' && c <= '9') digit = unsigned(c - '0');
    else if (base == 16 && c >= 'a' && c <= 'f') digit = unsigned(c - 'a' + 10);
    else return std::nullopt;
    magnitude = magnitude * base + digit;
    // Checked after every digit, so the magnitude never exceeds the limit times 16 plus 15 and
    // cannot overflow 64 bits; "-2147483648" passes with limit 0x80000000.
    if (magnitude > limit) return std::nullopt;
  }
  uint32_t bits = uint32_t(magnitude);
  // Unsigned negation wraps, e.g. "-5" gives 0xFFFFFFFB, which reads as -5.
  if (negative) bits = 0u - bits;
  return int32_t(bits);
}

std::vector<std::string> SplitArguments(const char* p) {
  std::vector<std::string> args;
  while (*p) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) break;
    std::string arg;
    bool quoted = false;
    while (*p && (quoted || (*p != ' ' && *p != '\t'))) {
      if (*p != '\\' && *p != '"') {
        arg += *p++;
        continue;
      }
      size_t backslashes = 0;
      while (*p == '\\') ++backslashes, ++p;
      if (*p != '"') {
        arg.append(backslashes, '\\');
        continue;
      }
      arg.append(backslashes / 2, '\\');
      // E.g. three backslashes then a quote give one backslash and a literal quote; two give one
      // backslash and the quote opens or closes grouping.
      if (backslashes % 2) arg += '"';
      else quoted = !quoted;
      ++p;
    }
    args.push_back(arg);
  }
  return args;
}

std::string QuoteArgument(const std::string& arg) {
  std::string quoted = "\"";
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote, and the quote itself, are escaped; others stay as they are.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

}  // namespace text
