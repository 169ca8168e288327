// Writes a small sample employee table for trying the table tool: make-sample-table FILE [COUNT]
#include <charconv>
#include <iostream>
#include <string>

#include "tools/sample_data/sample_employees.h"

// Exits with 2 for a wrong argument count or a bad COUNT, 3 when writing the table fails, and 0 on
// success.
int main(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: make-sample-table FILE [COUNT]\n";
    return 2;
  }
  uint32_t count = 12;
  if (argc == 3) {
    std::string text = argv[2];
    // from_chars into an unsigned 32-bit count accepts only plain digits. A sign, a value above
    // 4294967295 or trailing text fails. For example, "12x" stops at 'x', so end falls short of
    // the text's end and the count is refused.
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), count);
    if (ec != std::errc() || end != text.data() + text.size()) {
      std::cerr << "make-sample-table: COUNT must be a number\n";
      return 2;
    }
  }
  try {
    tools::WriteSampleSpis(argv[1], count);
  } catch (const std::exception& e) {
    std::cerr << "make-sample-table: " << e.what() << '\n';
    return 3;
  }
  std::cout << "Written " << argv[1] << " (" << count << " employees)\n";
  return 0;
}
