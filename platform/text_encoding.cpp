/*
 * Decodes file bytes into UTF-8 text and records the encoding and line-end style in DecodedText,
 * so EncodeText can write the text back the same way. Detection tries a UTF-8 byte-order mark,
 * then a UTF-16 one, then plain UTF-8 when the bytes hold non-ASCII and all of it decodes, and
 * otherwise windows-1251. Every branch rejects the whole file if any character is not text.
 */
#include "platform/text_encoding.h"

#include <algorithm>

#include "platform/codepage.h"
#include "platform/utf8.h"

namespace platform {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeBom = "\xFF\xFE";
constexpr std::string_view kUtf16BeBom = "\xFE\xFF";

// Tab, LF, VT, FF, CR and the DOS end-of-file mark are what text files hold of the controls.
bool IsTextCharacter(char32_t c) {
  // From space upward only DEL is refused; below space only the listed controls pass, so a NUL or
  // ESC makes the file non-text.
  if (c >= 0x20) return c != 0x7F;
  return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x1A;
}

std::optional<std::string> Utf8Text(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    char32_t c = 0;
    if (!DecodeUtf8(bytes, i, c) || !IsTextCharacter(c)) return std::nullopt;
  }
  return std::string(bytes);
}

std::optional<std::string> Utf16Text(std::string_view bytes, bool bigEndian) {
  // An odd byte count cannot be whole UTF-16 units.
  if (bytes.size() % 2 != 0) return std::nullopt;
  const auto unit = [&](size_t i) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    return static_cast<char32_t>(bigEndian ? first << 8 | second : second << 8 | first);
  };
  std::string text;
  text.reserve(bytes.size());
  for (size_t i = 0; i < bytes.size(); i += 2) {
    char32_t c = unit(i);
    // A high surrogate joins the next unit only when two more bytes follow; one at the end, or a
    // low surrogate alone, is rejected below. Example: D83D DE00 gives 0x10000 + (0x3D << 10) +
    // 0x200 = 0x1F600.
    if (c >= 0xD800 && c <= 0xDBFF && i + 3 < bytes.size()) {
      const char32_t low = unit(i + 2);
      if (low < 0xDC00 || low > 0xDFFF) return std::nullopt;
      c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
      i += 2;
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      return std::nullopt;
    }
    if (!IsTextCharacter(c)) return std::nullopt;
    AppendUtf8(text, c);
  }
  return text;
}

// Every byte of windows-1251 but 0x98 is a character; the controls are no text here either.
std::optional<std::string> Cp1251Text(std::string_view bytes) {
  for (char byte : bytes) {
    const auto b = static_cast<unsigned char>(byte);
    if (b == 0x98 || !IsTextCharacter(b)) return std::nullopt;
  }
  return Cp1251ToUtf8(bytes);
}

bool HasNonAscii(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

void AppendUtf16(std::string& out, char32_t c, bool bigEndian) {
  const auto put = [&](char32_t unit) {
    const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
    out += bigEndian ? high : low;
    out += bigEndian ? low : high;
  };
  if (c < 0x10000) return put(c);
  c -= 0x10000;
  // Example: 0x1F600 becomes 0xF600 after the subtraction, giving the units D83D and DE00.
  put(0xD800 + (c >> 10));
  put(0xDC00 + (c & 0x3FF));
}

std::string Utf16Of(std::string_view text, bool bigEndian) {
  std::string out(bigEndian ? kUtf16BeBom : kUtf16LeBom);
  for (size_t i = 0; i < text.size();) {
    char32_t c = 0xFFFD;
    // An undecodable byte is written as U+FFFD, so the output always starts with the mark and
    // never stops early.
    if (!DecodeUtf8(text, i, c)) c = 0xFFFD;
    AppendUtf16(out, c, bigEndian);
  }
  return out;
}

}  // namespace

std::optional<DecodedText> DecodeText(std::string_view bytes) {
  DecodedText decoded;
  std::optional<std::string> text;
  if (bytes.starts_with(kUtf8Bom)) {
    decoded.encoding = TextEncoding::kUtf8Bom;
    text = Utf8Text(bytes.substr(kUtf8Bom.size()));
  } else if (bytes.starts_with(kUtf16LeBom) || bytes.starts_with(kUtf16BeBom)) {
    const bool bigEndian = bytes.starts_with(kUtf16BeBom);
    decoded.encoding = bigEndian ? TextEncoding::kUtf16BeBom : TextEncoding::kUtf16LeBom;
    text = Utf16Text(bytes.substr(2), bigEndian);
  } else if (HasNonAscii(bytes) && (text = Utf8Text(bytes))) {
    // Windows-1251 Cyrillic is practically never valid UTF-8, so a file that is holds UTF-8.
    decoded.encoding = TextEncoding::kUtf8;
  } else {
    decoded.encoding = TextEncoding::kCp1251;
    text = Cp1251Text(bytes);
  }
  if (!text) return std::nullopt;
  // Only a file with CR but no LF at all counts as CR-ended; CR LF files keep their CRs in the
  // text.
  decoded.crLineEnds =
      text->find('\r') != std::string::npos && text->find('\n') == std::string::npos;
  if (decoded.crLineEnds) std::replace(text->begin(), text->end(), '\r', '\n');
  decoded.text = std::move(*text);
  return decoded;
}

std::string EncodeText(std::string_view text, TextEncoding encoding, bool crLineEnds) {
  std::string lines(text);
  // Undoes the CR-to-LF turn of DecodeText before encoding.
  if (crLineEnds) std::replace(lines.begin(), lines.end(), '\n', '\r');
  switch (encoding) {
    case TextEncoding::kCp1251:
      return Utf8ToCp1251(lines);
    case TextEncoding::kUtf8:
      return lines;
    case TextEncoding::kUtf8Bom:
      return std::string(kUtf8Bom) + lines;
    case TextEncoding::kUtf16LeBom:
      return Utf16Of(lines, false);
    case TextEncoding::kUtf16BeBom:
      return Utf16Of(lines, true);
  }
  return lines;
}

}  // namespace platform
