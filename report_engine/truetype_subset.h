// A TrueType font cut down to the glyphs a document draws, for embedding: the glyphs keep their
// numbers and the others are left empty, so the document names glyphs as the font does. A
// composite glyph brings the glyphs it is built of.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace report {

// A table of the font by its tag ("glyf"); empty when the font has none.
using FontTable = std::function<std::string(std::string_view tag)>;

// The font file of the subset; nothing when the font is not a TrueType font with glyph outlines.
// `used[g]` says whether glyph g is drawn.
std::optional<std::string> TrueTypeSubset(const FontTable& table, std::vector<bool> used);

}  // namespace report
