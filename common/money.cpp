#include "common/money.h"

namespace common {

std::string MoneyToStr(Money money) {
  const int64_t amount = money.TenThousandths();
  // Unsigned arithmetic, so that the most negative amount has a magnitude too.
  const bool negative = amount < 0;
  const uint64_t magnitude =
      negative ? uint64_t{0} - static_cast<uint64_t>(amount) : static_cast<uint64_t>(amount);
  const uint64_t kopecks = (magnitude + 50) / 100;
  std::string text = (negative && kopecks != 0) ? "-" : "";
  text += std::to_string(kopecks / 100);
  text += '.';
  text += static_cast<char>('0' + kopecks % 100 / 10);
  text += static_cast<char>('0' + kopecks % 10);
  return text;
}

Money RoundToKopecks(Money money) {
  const int64_t amount = money.TenThousandths();
  const int64_t rest = amount % 100;  // the third and fourth decimals, with the amount's sign
  const int64_t down = amount - rest;
  if (rest >= 50 && down <= INT64_MAX - 100) return Money::FromTenThousandths(down + 100);
  if (rest <= -50 && down >= INT64_MIN + 100) return Money::FromTenThousandths(down - 100);
  return Money::FromTenThousandths(down);
}

}  // namespace common
