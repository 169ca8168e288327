// The outline of a large JSON document: where the array under one key of the top object lies and
// where each of its elements lies, found by brackets and quotes without building the document's
// tree, so that the document can be read an element at a time.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

namespace report {

struct JsonOutline {
  size_t arrayBegin = 0;  // the array's "["
  size_t arrayEnd = 0;    // one past its "]"
  std::vector<std::string_view> elements;
};

// Nothing when the bytes are not an object holding that key once with an array under it, or when
// the array's elements are not separated as JSON separates them; the caller then reads the whole
// document, which names the fault. The elements themselves, and everything outside the array, are
// not checked here: the caller parses them.
std::optional<JsonOutline> OutlineOf(std::string_view json, std::string_view key);

}  // namespace report
