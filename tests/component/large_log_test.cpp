// Count up to the largest 32-bit number against logs past 2 GiB: sizes are
// measured in 64 bits. The logs are sparse, so they take no disk space.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>

#include "log_test.h"
#include "named_cases.h"
#include "protokoll/protokoll.h"
#include "temp_dir.h"

namespace protokoll_test {
namespace {

using protokoll_test::PrintTo;

namespace fs = std::filesystem;

struct LargeLog {
  const char* name;
  std::int64_t size;
  bool rotates;
};

class LargeLogs : public LogTest, public ::testing::WithParamInterface<LargeLog> {};

TEST_P(LargeLogs, AreMeasuredInSixtyFourBits) {
  const LargeLog& c = GetParam();
  log_.SetCount(INT32_MAX);
  MakeSparseFile(LogPath(), c.size);

  log_.SetText("gross");

  EXPECT_TRUE(codes_.empty());
  const std::string line = EntryLine("gross") + "\r\n";
  if (c.rotates) {
    EXPECT_EQ(fs::file_size(BackupPath()), static_cast<std::uintmax_t>(c.size));
    EXPECT_EQ(ReadBytes(LogPath()), Joined(NewLogLines(kRotated, "gross")));
  } else {
    EXPECT_FALSE(fs::exists(BackupPath()));
    EXPECT_EQ(fs::file_size(LogPath()), static_cast<std::uintmax_t>(c.size) + line.size());
    EXPECT_EQ(ReadTail(LogPath(), line.size() + 1), std::string(1, '\0') + line);
  }
}

constexpr std::int64_t kGiB = std::int64_t{1} << 30;

INSTANTIATE_TEST_SUITE_P(
    Sizes, LargeLogs,
    ::testing::Values(LargeLog{"JustBelowTheLargestCountAppends", INT32_MAX - 1, false},
                      LargeLog{"AtTheLargestCountRotates", INT32_MAX, true},
                      // negative as a 32-bit number
                      LargeLog{"ThreeGiBRotates", 3 * kGiB, true},
                      // 10 as a 32-bit number
                      LargeLog{"FourGiBAndTenBytesRotates", 4 * kGiB + 10, true}),
    protokoll_test::CaseName());

}  // namespace
}  // namespace protokoll_test
