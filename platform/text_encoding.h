// Text files as an accountant's editor saves them: windows-1251 (the payroll system's own), UTF-8
// with or without a byte-order mark, UTF-16 with one; lines ended by CR LF, LF or a lone CR. Read
// into program text (UTF-8) and written back the way the file was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class TextEncoding { kCp1251, kUtf8, kUtf8Bom, kUtf16LeBom, kUtf16BeBom };

struct DecodedText {
  std::string text;  // UTF-8; the lone CRs of a file whose lines end so are turned into LF
  TextEncoding encoding = TextEncoding::kCp1251;
  bool crLineEnds = false;  // the file ends its lines with CR alone
};

// The file's text, or nothing when the bytes are no text: a NUL or another control character than
// tab, line and page ends and the DOS end-of-file mark, or bytes that no encoding above reads.
std::optional<DecodedText> DecodeText(std::string_view bytes);

// The bytes of `text` (UTF-8, lines ended by LF or CR LF) in the encoding and with the line ends
// of the file it came from. A character windows-1251 cannot hold becomes "?".
std::string EncodeText(std::string_view text, TextEncoding encoding, bool crLineEnds);

}  // namespace platform
