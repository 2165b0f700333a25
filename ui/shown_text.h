// How a text from outside the program (a folder's name, the launcher's reason) is shown in the start-up error box and
// on standard error: escaped, and shortened for the box. Plain C++.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pellarin::ui {

// Where a text from outside the program (a folder's name, a reason) is shown.
enum class TextUse {
  kBox,       // the error box: escaped, and shortened in the middle beyond kLongestBoxName characters
  kTerminal,  // standard error: escaped, whole
};
inline constexpr std::size_t kLongestBoxName = 72;

// `prefix` and `value` in small hexadecimal digits, at least `digits` of them ("\\x1b", "\\u202e"): the escapes of
// the shown texts and of the page's tables. Written out rather than formatted, so that the page's core carries no
// printf.
inline std::string HexEscape(const char* prefix, unsigned value, int digits) {
  while (digits < 8 && value >> (4 * digits) != 0) ++digits;
  std::string escaped = prefix;
  for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) escaped += "0123456789abcdef"[value >> shift & 0xf];
  return escaped;
}

namespace shown_text_detail {

// True for the code points that must not reach the box or a terminal as they are.
inline bool MustEscape(char32_t c) {
  if (c < 0x20 || c == 0x7f || (c >= 0x80 && c <= 0x9f)) return true;  // C0, DEL, C1
  if (c == 0x061c || c == 0x200e || c == 0x200f) return true;           // Arabic letter mark, LRM, RLM
  if (c >= 0x202a && c <= 0x202e) return true;                          // embeddings and overrides
  if (c >= 0x2066 && c <= 0x2069) return true;                          // isolates
  return c == 0x2028 || c == 0x2029;                                    // line and paragraph separators
}

// Decodes one UTF-8 sequence at text[i]; returns its length, or 0 for a byte that starts none.
inline std::size_t Decode(const std::string& text, std::size_t i, char32_t& c) {
  const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
  const unsigned b0 = byte(i);
  std::size_t n = 0;
  if (b0 < 0x80) {
    c = b0;
    return 1;
  }
  if (b0 >= 0xc2 && b0 <= 0xdf) {
    n = 2;
    c = b0 & 0x1f;
  } else if (b0 >= 0xe0 && b0 <= 0xef) {
    n = 3;
    c = b0 & 0x0f;
  } else if (b0 >= 0xf0 && b0 <= 0xf4) {
    n = 4;
    c = b0 & 0x07;
  } else {
    return 0;
  }
  if (i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    if ((byte(i + k) & 0xc0) != 0x80) return 0;
    c = (c << 6) | (byte(i + k) & 0x3f);
  }
  // Overlong forms, surrogates and values past U+10FFFF are not valid UTF-8.
  if ((n == 3 && c < 0x800) || (n == 4 && (c < 0x10000 || c > 0x10ffff)) || (c >= 0xd800 && c <= 0xdfff)) return 0;
  return n;
}

}  // namespace shown_text_detail

// The UTF-8 text `text` as it may be shown: control characters (C0, DEL, C1), line and paragraph separators and
// the bidirectional controls (marks, embeddings, overrides, isolates) become visible escapes ("\x1b",
// "\u202e"), and so does every byte that is not part of valid UTF-8 ("\xff"); so a name can neither reorder
// the text around it nor move a terminal's cursor. For the box, a text of more than `longest` characters keeps
// its start and end with "…" between them.
inline std::string ShownText(const std::string& text, TextUse use, std::size_t longest = kLongestBoxName) {
  using namespace shown_text_detail;
  // The text as a list of shown characters, each one code point as it is or one escape.
  std::vector<std::string> shown;
  for (std::size_t i = 0; i < text.size();) {
    char32_t c = 0;
    const std::size_t n = Decode(text, i, c);
    if (n == 0) {
      shown.push_back(HexEscape("\\x", static_cast<unsigned char>(text[i]), 2));
      ++i;
      continue;
    }
    if (MustEscape(c))
      shown.push_back(c < 0x100 ? HexEscape("\\x", static_cast<unsigned>(c), 2)
                                : HexEscape("\\u", static_cast<unsigned>(c), 4));
    else
      shown.push_back(text.substr(i, n));
    i += n;
  }
  std::string out;
  if (use == TextUse::kBox && longest >= 3 && shown.size() > longest) {
    const std::size_t head = (longest - 1) / 2, tail = longest - 1 - head;
    for (std::size_t k = 0; k < head; ++k) out += shown[k];
    out += "\u2026";
    for (std::size_t k = shown.size() - tail; k < shown.size(); ++k) out += shown[k];
    return out;
  }
  for (const std::string& s : shown) out += s;
  return out;
}

}  // namespace pellarin::ui
