// Two processes appending to one log at once, each with a component of its
// own: every line arrives whole, and none is lost.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "child_process.h"
#include "log_test.h"
#include "protokoll/protokoll.h"
#include "temp_dir.h"

namespace protokoll_test {
namespace {

constexpr int kEntriesEach = 3000;

std::string EntryText(char writer, int number) {
  return std::string(1, writer) + "-" + std::to_string(number) + " von einem der beiden Prozesse";
}

using ConcurrentWriters = LogTest;

TEST_F(ConcurrentWriters, EveryLineOfBothProcessesArrivesWhole) {
  log_.SetCount(INT32_MAX);  // no rotation in between
  log_.SetText("Start");     // the log exists before the two begin

  auto writer = [this](char name) {
    return [this, name] {
      TProtokoll own(nullptr);
      own.SetPath(dir_.Name());
      own.SetCount(INT32_MAX);
      std::string codes;
      own.SetOnError([&](std::int32_t code) { codes += std::to_string(code) + " "; });
      own.SetEnabled(true);
      for (int i = 0; i < kEntriesEach; ++i) own.SetText(EntryText(name, i));
      return codes;
    };
  };
  ChildProcess a(writer('A'));
  ChildProcess b(writer('B'));
  const ChildResult result_a = a.Wait();
  const ChildResult result_b = b.Wait();
  ASSERT_TRUE(result_a.succeeded) << result_a.output;
  ASSERT_TRUE(result_b.succeeded) << result_b.output;
  EXPECT_EQ(result_a.output, "") << "codes reported";
  EXPECT_EQ(result_b.output, "") << "codes reported";

  const std::string bytes = ReadBytes(LogPath());
  const std::vector<std::string> lines = SplitLines(bytes);
  ASSERT_EQ(lines.size(), 7u + 2 * kEntriesEach);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  std::map<char, int> next{{'A', 0}, {'B', 0}};
  for (std::size_t i = 7; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    const char name = line.size() > 23 ? line[23] : '?';
    ASSERT_TRUE(next.count(name)) << "torn line " << i << ": " << line;
    // Each process's lines come whole and in its own order.
    ASSERT_EQ(line, EntryLine(EntryText(name, next[name]))) << "line " << i;
    ++next[name];
  }
  EXPECT_EQ(next['A'], kEntriesEach);
  EXPECT_EQ(next['B'], kEntriesEach);
}

}  // namespace
}  // namespace protokoll_test
