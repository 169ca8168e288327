/*
 * Reads a skin file's text into its input colour, its form colour and its style sheet.
 * ParseSkinFile walks the text line by line and trims each line. Header lines go through
 * TakeHeaderLine, which keeps the section state and both colours in a Header. At the [StyleSheet]
 * line, everything after it is taken unchanged as the sheet. ReadSkinFile only loads the file's
 * bytes and hands them to ParseSkinFile.
 */
#include "common/skin_file.h"

#include "platform/files.h"
#include "platform/paths.h"
#include "platform/utf8.h"

namespace common {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

// Blanks, tabs and CRs go from both ends, so a line of a CR LF file compares like one of an LF
// file. A text of blanks only gives an empty view.
std::string_view TrimBlanks(std::string_view s) {
  const size_t first = s.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = s.find_last_not_of(" \t\r");
  return s.substr(first, last - first + 1);
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Expects exactly two characters, which ParseSkinColor guarantees by slicing a seven-character
// text. For example "DC" gives 13*16+12 = 220.
std::optional<std::uint8_t> HexByte(std::string_view two) {
  const int high = HexDigit(two[0]);
  const int low = HexDigit(two[1]);
  if (high < 0 || low < 0) return std::nullopt;
  return static_cast<std::uint8_t>(high * 16 + low);
}

// Both sides are upper-cased through platform::Utf8Upper, so "[skin]" matches "[Skin]" and
// "inputcolor" matches "InputColor".
bool SameName(std::string_view a, std::string_view b) {
  return platform::Utf8Upper(a) == platform::Utf8Upper(b);
}

// The header's lines read so far: which section we are in and the two colours.
struct Header {
  bool inSkin = false;
  std::optional<SkinColor> input;
  std::optional<SkinColor> form;
};

// Takes one header line; false when the line cannot belong to a skin header.
bool TakeHeaderLine(std::string_view line, Header& header) {
  // Empty lines and ";" comments may stand anywhere in the header, even before [Skin].
  if (line.empty() || line.front() == ';') return true;
  if (SameName(line, "[Skin]")) {
    header.inSkin = true;
    return true;
  }
  const size_t equals = line.find('=');
  // A key line before [Skin], or any other non-empty line without "=", marks the file as damaged.
  // A repeated [Skin] line only sets inSkin again.
  if (!header.inSkin || equals == std::string_view::npos) return false;
  const std::string_view key = TrimBlanks(line.substr(0, equals));
  const std::string_view value = TrimBlanks(line.substr(equals + 1));
  // A later InputColor replaces an earlier one. A malformed colour sets the field back to nothing,
  // which ParseSkinFile then treats as a missing colour.
  if (SameName(key, "InputColor")) header.input = ParseSkinColor(value);
  if (SameName(key, "FormColor")) header.form = ParseSkinColor(value);
  return true;
}

}  // namespace

std::optional<SkinColor> ParseSkinColor(std::string_view text) {
  // Any length other than 7 is refused, so "#FFF" or a colour followed by a remark fails.
  // "#DCE6F2" gives 220, 230 and 242.
  if (text.size() != 7 || text[0] != '#') return std::nullopt;
  const auto red = HexByte(text.substr(1, 2));
  const auto green = HexByte(text.substr(3, 2));
  const auto blue = HexByte(text.substr(5, 2));
  if (!red || !green || !blue) return std::nullopt;
  return SkinColor{*red, *green, *blue};
}

std::optional<SkinFile> ParseSkinFile(std::string_view text) {
  // A leading kUtf8Mark is dropped so that it does not stick to the first line and spoil its
  // comparison.
  if (text.starts_with(kUtf8Mark)) text.remove_prefix(kUtf8Mark.size());
  Header header;
  size_t lineStart = 0;
  while (lineStart < text.size()) {
    // The last line may lack its LF. lineStart then passes text.size(), and the loop ends.
    size_t lineEnd = text.find('\n', lineStart);
    if (lineEnd == std::string_view::npos) lineEnd = text.size();
    const std::string_view line = TrimBlanks(text.substr(lineStart, lineEnd - lineStart));
    lineStart = lineEnd + 1;
    // The section line is compared after trimming, so a CR LF file matches too. The sheet starts
    // after this line's LF and keeps its CRs as they are.
    if (SameName(line, "[StyleSheet]")) {
      if (!header.inSkin || !header.input || !header.form) return std::nullopt;
      // Nothing after [StyleSheet] gives an empty sheet, not a damaged file.
      const std::string_view sheet = lineStart < text.size() ? text.substr(lineStart) : "";
      return SkinFile{*header.input, *header.form, std::string(sheet)};
    }
    if (!TakeHeaderLine(line, header)) return std::nullopt;
  }
  // A text that ends without a [StyleSheet] line is damaged, even when both colours were read.
  return std::nullopt;
}

std::optional<SkinFile> ReadSkinFile(std::string_view fileName) {
  const std::optional<std::string> bytes =
      platform::ReadWholeFile(platform::ToNativePath(fileName));
  if (!bytes) return std::nullopt;
  return ParseSkinFile(*bytes);
}

}  // namespace common
