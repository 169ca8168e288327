/*
 * Stores a page's rules as five two-byte numbers into a shared list of distinct values, found
 * through an open-addressing index keyed by each value's bits. Once a page needs more than 65536
 * distinct values, every rule is decoded into a whole PreparedLine value, and the page keeps that
 * form from then on.
 */
#include "report_engine/prepared_lines.h"

#include <algorithm>
#include <bit>

namespace report {

PreparedLines::PreparedLines(std::initializer_list<PreparedLine> lines) {
  reserve(lines.size());
  for (const PreparedLine& line : lines) push_back(line);
}

void PreparedLines::Rehash(size_t slots) {
  index_.assign(slots, 0);
  // slots is a power of two, so the mask wraps each probe. An entry holds the place's number plus
  // one, which leaves 0 for an empty slot.
  const size_t mask = slots - 1;
  for (size_t number = 0; number < places_.size(); ++number) {
    size_t slot = SlotOf(std::bit_cast<uint64_t>(places_[number]), mask);
    while (index_[slot] != 0) slot = (slot + 1) & mask;
    index_[slot] = static_cast<uint32_t>(number + 1);
  }
}

// The index is let go with the room for more rules (shrink_to_fit) and made again for a rule added
// afterwards.
void PreparedLines::RebuildIndex() {
  // The index gets at least four slots per place, rounded up to a power of two: 20 places give 80,
  // rounded to 128.
  Rehash(std::bit_ceil(std::max<size_t>(64, 4 * places_.size())));
}

bool PreparedLines::AddPlace(double value, size_t slot, uint16_t& number) {
  if (places_.size() >= kMostPlaces) return false;
  places_.push_back(value);
  index_[slot] = static_cast<uint32_t>(places_.size());
  number = static_cast<uint16_t>(places_.size() - 1);
  // Kept at most half full, so that a search ends soon.
  if (index_.size() < 2 * places_.size()) Rehash(2 * index_.size());
  return true;
}

void PreparedLines::Widen() {
  wideLines_.reserve(lines_.size() + 1);
  // The rules are copied while wide_ is still false, since operator[] reads the numbered form only
  // then. The extra room is for the rule being added.
  for (size_t i = 0; i < lines_.size(); ++i) wideLines_.push_back((*this)[i]);
  wide_ = true;
  places_ = {};
  lines_ = {};
  index_ = {};
}

bool PreparedLines::Number(const PreparedLine& line, Places& numbers) {
  const double values[] = {line.x1, line.y1, line.x2, line.y2, line.width};
  for (size_t i = 0; i < numbers.size(); ++i)
    if (!PlaceOf(values[i], numbers[i])) return false;
  return true;
}

void PreparedLines::push_back(const PreparedLine& line) {
  Places numbers{};
  if (!wide_ && Number(line, numbers)) {
    lines_.push_back(numbers);
    return;
  }
  if (!wide_) Widen();
  wideLines_.push_back(line);
}

void PreparedLines::set(size_t i, const PreparedLine& line) {
  Places numbers{};
  if (!wide_ && Number(line, numbers)) {
    lines_[i] = numbers;
    return;
  }
  if (!wide_) Widen();
  wideLines_[i] = line;
}

// Places used only by dropped rules stay in the list.
void PreparedLines::truncate(size_t count) {
  if (count >= size()) return;
  if (wide_)
    wideLines_.resize(count);
  else
    lines_.resize(count);
}

void PreparedLines::reserve(size_t count) {
  if (wide_)
    wideLines_.reserve(count);
  else
    lines_.reserve(count);
}

void PreparedLines::shrink_to_fit() {
  // The next rule added rebuilds the index through PlaceOf.
  index_ = {};
  places_.shrink_to_fit();
  lines_.shrink_to_fit();
  wideLines_.shrink_to_fit();
}

bool PreparedLines::operator==(const PreparedLines& other) const {
  if (size() != other.size()) return false;
  for (size_t i = 0; i < size(); ++i)
    if (!((*this)[i] == other[i])) return false;
  return true;
}

}  // namespace report
