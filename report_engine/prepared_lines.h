// The rules of a prepared page, kept small: a register's page draws hundreds of frame sides over a
// few dozen places (the edges of its columns, the tops of its rows), so each rule holds the numbers
// of its places in the page's list of places (two bytes each) instead of five numbers of eight.
// It reads as a list of PreparedLine values, and gives back exactly the numbers put in.
#pragma once

#include <array>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <utility>
#include <vector>

namespace report {

struct PreparedLine {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;  // mm
  double width = 0.2;                     // mm
  bool operator==(const PreparedLine&) const = default;
};

class PreparedLines {
 public:
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = PreparedLine;
    using difference_type = std::ptrdiff_t;
    using pointer = void;
    using reference = PreparedLine;

    const_iterator() = default;
    const_iterator(const PreparedLines* lines, size_t at) : lines_(lines), at_(at) {}
    PreparedLine operator*() const { return (*lines_)[at_]; }
    PreparedLine operator[](difference_type n) const { return (*lines_)[Moved(n)]; }
    const_iterator& operator++() { return *this += 1; }
    const_iterator operator++(int) { return std::exchange(*this, *this + 1); }
    const_iterator& operator--() { return *this -= 1; }
    const_iterator operator--(int) { return std::exchange(*this, *this - 1); }
    const_iterator& operator+=(difference_type n) {
      at_ = Moved(n);
      return *this;
    }
    const_iterator& operator-=(difference_type n) { return *this += -n; }
    friend const_iterator operator+(const_iterator it, difference_type n) { return it += n; }
    friend const_iterator operator+(difference_type n, const_iterator it) { return it += n; }
    friend const_iterator operator-(const_iterator it, difference_type n) { return it -= n; }
    friend difference_type operator-(const const_iterator& a, const const_iterator& b) {
      return static_cast<difference_type>(a.at_) - static_cast<difference_type>(b.at_);
    }
    bool operator==(const const_iterator& other) const { return at_ == other.at_; }
    auto operator<=>(const const_iterator& other) const { return at_ <=> other.at_; }

   private:
    size_t Moved(difference_type n) const {
      return static_cast<size_t>(static_cast<difference_type>(at_) + n);
    }
    const PreparedLines* lines_ = nullptr;
    size_t at_ = 0;
  };
  using value_type = PreparedLine;
  using size_type = size_t;

  PreparedLines() = default;
  PreparedLines(std::initializer_list<PreparedLine> lines);

  size_t size() const { return wide_ ? wideLines_.size() : lines_.size(); }
  bool empty() const { return size() == 0; }
  PreparedLine operator[](size_t i) const {
    if (wide_) return wideLines_[i];
    const std::array<uint16_t, 5>& l = lines_[i];
    return {places_[l[0]], places_[l[1]], places_[l[2]], places_[l[3]], places_[l[4]]};
  }
  const_iterator begin() const { return {this, 0}; }
  const_iterator end() const { return {this, size()}; }

  void push_back(const PreparedLine& line);
  void set(size_t i, const PreparedLine& line);
  // Keeps the first `count` rules (no more than there are).
  void truncate(size_t count);
  void reserve(size_t count);
  // Gives back the room kept for more rules and for finding places.
  void shrink_to_fit();

  bool operator==(const PreparedLines& other) const;

 private:
  using Places = std::array<uint16_t, 5>;
  static constexpr size_t kMostPlaces = 0x10000;  // what two bytes can number

  // The number of the place, added when new; false when the page has no numbers left. Every
  // number of every rule passes here, nearly all of them places the page already has.
  bool PlaceOf(double value, uint16_t& number) {
    if (index_.empty()) RebuildIndex();
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const size_t mask = index_.size() - 1;
    for (size_t slot = SlotOf(bits, mask);; slot = (slot + 1) & mask) {
      const uint32_t entry = index_[slot];
      if (entry == 0) return AddPlace(value, slot, number);
      if (std::bit_cast<uint64_t>(places_[entry - 1]) == bits) {
        number = static_cast<uint16_t>(entry - 1);
        return true;
      }
    }
  }
  // The bits of the number: 0 and -0 stay two places, as they are two numbers to give back.
  static size_t SlotOf(uint64_t bits, size_t mask) {
    return static_cast<size_t>((bits * 0x9E3779B97F4A7C15ull) >> 32) & mask;
  }
  bool AddPlace(double value, size_t slot, uint16_t& number);
  // The numbers of the line's places; false when the page has no numbers left.
  bool Number(const PreparedLine& line, std::array<uint16_t, 5>& numbers);
  void Rehash(size_t slots);
  void RebuildIndex();
  void Widen();

  std::vector<double> places_;
  std::vector<Places> lines_;
  // Finds a place by its bits, while rules are added: open addressing, slot = number + 1.
  std::vector<uint32_t> index_;
  // A page of more distinct places than two bytes can number keeps its rules whole.
  bool wide_ = false;
  std::vector<PreparedLine> wideLines_;
};

}  // namespace report
