/*
 * Builds a TrueType file that keeps only the drawn glyphs' outlines, with glyph numbers unchanged.
 * TrueTypeSubset reads tables through the caller's lookup and marks glyph 0 and every component of
 * a marked composite. It rewrites the glyph and location tables with unmarked glyphs left empty.
 * It then writes a header, a directory and the tables, and sets the head table's checksum
 * adjustment last, once every byte is placed.
 */
#include "report_engine/truetype_subset.h"

#include <algorithm>
#include <map>

namespace report {

namespace {

// Big-endian; a read past the end gives 0, so short tables read as zeros.
uint16_t U16(std::string_view bytes, size_t at) {
  if (at + 2 > bytes.size()) return 0;
  return static_cast<uint16_t>((static_cast<uint8_t>(bytes[at]) << 8) |
                               static_cast<uint8_t>(bytes[at + 1]));
}

uint32_t U32(std::string_view bytes, size_t at) {
  return (uint32_t{U16(bytes, at)} << 16) | U16(bytes, at + 2);
}

void PutU16(std::string& bytes, size_t at, uint16_t value) {
  bytes[at] = static_cast<char>(value >> 8);
  bytes[at + 1] = static_cast<char>(value & 0xFF);
}

void AppendU16(std::string& bytes, uint16_t value) {
  bytes.push_back(static_cast<char>(value >> 8));
  bytes.push_back(static_cast<char>(value & 0xFF));
}

void AppendU32(std::string& bytes, uint32_t value) {
  AppendU16(bytes, static_cast<uint16_t>(value >> 16));
  AppendU16(bytes, static_cast<uint16_t>(value & 0xFFFF));
}

// Sums big-endian 32-bit words modulo 2^32 and fills the last word out with zero bytes, so padding
// does not change a table's sum.
uint32_t Checksum(std::string_view bytes) {
  uint32_t sum = 0;
  for (size_t at = 0; at < bytes.size(); at += 4) {
    uint32_t word = 0;
    for (size_t i = 0; i < 4; ++i)
      word = (word << 8) | (at + i < bytes.size() ? static_cast<uint8_t>(bytes[at + i]) : 0);
    sum += word;
  }
  return sum;
}

// Where each glyph's outline lies in the glyph table, from the location table.
std::vector<uint32_t> GlyphOffsets(std::string_view loca, bool longOffsets, size_t glyphs) {
  // There is one more offset than glyphs, because glyph g spans offsets[g] to offsets[g + 1].
  // Short offsets are stored halved, so a stored 0x0010 means byte 32.
  std::vector<uint32_t> offsets(glyphs + 1);
  for (size_t g = 0; g <= glyphs; ++g)
    offsets[g] = longOffsets ? U32(loca, 4 * g) : 2 * uint32_t{U16(loca, 2 * g)};
  return offsets;
}

// The glyphs a composite glyph is built of.
std::vector<uint16_t> Components(std::string_view glyph) {
  constexpr uint16_t kArgsAreWords = 0x0001, kScale = 0x0008, kMoreComponents = 0x0020,
                     kXyScale = 0x0040, kTwoByTwo = 0x0080;
  std::vector<uint16_t> components;
  // A negative contour count marks a composite, whose components start after the 10-byte glyph
  // header.
  if (glyph.size() < 10 || static_cast<int16_t>(U16(glyph, 0)) >= 0) return components;
  size_t at = 10;
  for (uint16_t flags = kMoreComponents; (flags & kMoreComponents) && at + 4 <= glyph.size();) {
    flags = U16(glyph, at);
    components.push_back(U16(glyph, at + 2));
    // Each component is flags and a glyph number (4 bytes), then arguments as two words or two
    // bytes, then any scale; flags 0x0021 step 8 bytes.
    at += 4 + ((flags & kArgsAreWords) ? 4 : 2);
    if (flags & kScale) at += 2;
    if (flags & kXyScale) at += 4;
    if (flags & kTwoByTwo) at += 8;
  }
  return components;
}

}  // namespace

std::optional<std::string> TrueTypeSubset(const FontTable& table, std::vector<bool> used) {
  std::string head = table("head"), maxp = table("maxp"), loca = table("loca"),
              glyf = table("glyf"), hhea = table("hhea"), hmtx = table("hmtx");
  if (head.size() < 54 || maxp.size() < 6 || loca.empty() || glyf.empty() || hhea.empty() ||
      hmtx.empty())
    return std::nullopt;
  const size_t glyphCount = U16(maxp, 4);
  const bool longOffsets = U16(head, 50) != 0;
  if (loca.size() < (glyphCount + 1) * (longOffsets ? 4 : 2)) return std::nullopt;
  const std::vector<uint32_t> offsets = GlyphOffsets(loca, longOffsets, glyphCount);
  const auto outline = [&](size_t g) -> std::string_view {
    const uint32_t from = offsets[g], to = offsets[g + 1];
    if (from >= to || to > glyf.size()) return {};
    return std::string_view(glyf).substr(from, to - from);
  };

  // `used` is a copy, padded or cut to the font's glyph count without touching the caller's
  // vector.
  used.resize(glyphCount, false);
  if (glyphCount > 0) used[0] = true;  // the missing-glyph box
  for (size_t g = 0; g < glyphCount; ++g) {
    if (!used[g]) continue;
    // A component's own components are met when the loop reaches it, or here below it.
    std::vector<uint16_t> pending = Components(outline(g));
    while (!pending.empty()) {
      const uint16_t c = pending.back();
      pending.pop_back();
      // Components numbered past the font are ignored, and a glyph already marked is not walked
      // again, so a shared component is expanded once.
      if (c >= glyphCount || used[c]) continue;
      used[c] = true;
      for (uint16_t inner : Components(outline(c))) pending.push_back(inner);
    }
  }

  std::string newGlyf, newLoca;
  for (size_t g = 0; g < glyphCount; ++g) {
    // An unused glyph gets the same offset as the next one, so its outline is empty.
    AppendU32(newLoca, static_cast<uint32_t>(newGlyf.size()));
    if (!used[g]) continue;
    newGlyf.append(outline(g));
    while (newGlyf.size() % 4 != 0) newGlyf.push_back('\0');
  }
  AppendU32(newLoca, static_cast<uint32_t>(newGlyf.size()));
  PutU16(head, 50, 1);                       // long offsets
  head.replace(8, 4, std::string(4, '\0'));  // the whole file's checksum, set below

  std::map<std::string, std::string> tables{{"head", head}, {"hhea", hhea},    {"hmtx", hmtx},
                                            {"maxp", maxp}, {"loca", newLoca}, {"glyf", newGlyf}};
  for (const char* hinting : {"cvt ", "fpgm", "prep"})
    if (std::string bytes = table(hinting); !bytes.empty()) tables[hinting] = std::move(bytes);

  // There are six to nine tables. The search fields come from the largest power of two not above
  // the count: 9 tables give power 8, log2 3, searchRange 128 and rangeShift 16.
  const uint16_t count = static_cast<uint16_t>(tables.size());
  uint16_t power = 1, log2 = 0;
  while (power * 2 <= count) power *= 2, ++log2;
  std::string font;
  AppendU32(font, 0x00010000);
  AppendU16(font, count);
  AppendU16(font, static_cast<uint16_t>(power * 16));
  AppendU16(font, log2);
  AppendU16(font, static_cast<uint16_t>(count * 16 - power * 16));
  // Table data starts after the 12-byte header and 16 directory bytes per table; each offset steps
  // by the length rounded up to 4, matching the padding written below.
  size_t offset = 12 + 16 * size_t{count};
  size_t headOffset = 0;
  for (const auto& [tag, bytes] :
       tables) {  // a map keeps the tags in the order the directory wants
    font.append(tag);
    AppendU32(font, Checksum(bytes));
    AppendU32(font, static_cast<uint32_t>(offset));
    AppendU32(font, static_cast<uint32_t>(bytes.size()));
    if (tag == "head") headOffset = offset;
    offset += (bytes.size() + 3) / 4 * 4;
  }
  for (const auto& [tag, bytes] : tables) {
    font.append(bytes);
    while (font.size() % 4 != 0) font.push_back('\0');
  }
  // The sum is taken with the adjustment field still zero, so writing the adjustment makes the
  // whole file's words sum to 0xB1B0AFBA.
  const uint32_t adjustment = 0xB1B0AFBA - Checksum(font);
  PutU16(font, headOffset + 8, static_cast<uint16_t>(adjustment >> 16));
  PutU16(font, headOffset + 10, static_cast<uint16_t>(adjustment & 0xFFFF));
  return font;
}

}  // namespace report
