#include "report_engine/prepared_lines.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace report {
namespace {

// The lines as a list of values, to compare with what was put in.
std::vector<PreparedLine> Listed(const PreparedLines& lines) {
  return std::vector<PreparedLine>(lines.begin(), lines.end());
}

TEST(PreparedLines, GiveBackExactlyWhatWasPutIn) {
  const std::vector<PreparedLine> put = {{20, 17.000000000000004, 31.1, 17.000000000000004, 0.2},
                                         {0.1 + 0.2, -0.0, 0.0, 1e300, 0.30000000000000004},
                                         {20, 23.7, 31.1, 23.7, 0.2}};
  PreparedLines lines;
  for (const PreparedLine& line : put) lines.push_back(line);
  lines.shrink_to_fit();  // and more after it
  lines.push_back(put[0]);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(Listed(lines), (std::vector<PreparedLine>{put[0], put[1], put[2], put[0]}));
  // 0 and -0 are kept apart, as two different numbers.
  EXPECT_TRUE(std::signbit(lines[1].y1));
  EXPECT_FALSE(std::signbit(lines[1].x2));

  lines.set(1, put[2]);
  lines.truncate(2);
  EXPECT_EQ(Listed(lines), (std::vector<PreparedLine>{put[0], put[2]}));
  EXPECT_EQ(lines, (PreparedLines{put[0], put[2]}));
  EXPECT_NE(lines, (PreparedLines{put[0], put[1]}));
  EXPECT_NE(lines, (PreparedLines{put[0]}));
}

TEST(PreparedLines, APageOfMorePlacesThanTwoBytesNumberKeepsThemAll) {
  PreparedLines lines;
  std::vector<PreparedLine> put;
  for (int i = 0; i < 20000; ++i) {
    put.push_back({i + 0.25, i + 0.5, i + 0.75, i + 0.125, 0.2});
    lines.push_back(put.back());
    if (i == 100) lines.shrink_to_fit();  // its places found again afterwards
  }
  lines.set(3, {1, 2, 3, 4, 5});
  put[3] = {1, 2, 3, 4, 5};
  EXPECT_EQ(Listed(lines), put);
}

}  // namespace
}  // namespace report
