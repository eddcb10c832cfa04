// Several texts at once: those the log takes below Count go in with one open,
// one write and one close, and the log, the backup and the codes are what
// assigning the texts to Text one by one leaves.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fault_file_system.h"
#include "log_test.h"
#include "protokoll/protokoll.h"
#include "protokoll/rtl/exceptions.h"
#include "temp_dir.h"

namespace protokoll_test {
namespace {

namespace fs = std::filesystem;

// Texts of many lengths, one with control characters and one that keeps
// nothing, so that the log reaches Count and rotates on the way.
std::vector<std::string> Texts() {
  std::vector<std::string> texts;
  for (int i = 0; i < 60; ++i) {
    texts.push_back("Zeile " + std::to_string(i) +
                    std::string(static_cast<std::size_t>(i % 7) * 9, 'x'));
  }
  texts[17] = "mit\tTab\x01 und Steuerzeichen";
  texts[33] = "\x02\x03";
  return texts;
}

// A clock whose every reading is a second later than the one before.
std::vector<rtl::LocalDateTime> Readings() {
  std::vector<rtl::LocalDateTime> readings;
  for (int i = 0; i < 600; ++i) {
    readings.push_back({2026, 12, 24, 18, i / 60 % 60, i % 60, 0});
  }
  return readings;
}

// Writes `texts` through AppendTexts, each that it leaves to Text by Text;
// how many went in together.
std::size_t WriteTogether(TProtokoll& log, const std::vector<std::string>& texts) {
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  std::size_t together = 0;
  for (std::size_t i = 0; i < views.size();) {
    const std::size_t taken = log.AppendTexts(std::span(views).subspan(i));
    if (taken == 0) {
      log.SetText(views[i++]);
    } else {
      i += taken;
      together += taken;
    }
  }
  return together;
}

enum class Before { kNoLog, kSmallLog, kNearlyFull, kFull };

class AppendTexts : public LogTest, public ::testing::WithParamInterface<Before> {
 protected:
  // The log's folder as the start asks for it, in `dir`.
  static void Arrange(const fs::path& dir, Before before) {
    if (before == Before::kSmallLog) WriteBytes(dir / "PROTOKOL.TXT", AnotherProgramsLines(100));
    if (before == Before::kNearlyFull) WriteBytes(dir / "PROTOKOL.TXT", AnotherProgramsLines(1000));
    if (before == Before::kFull) WriteBytes(dir / "PROTOKOL.TXT", AnotherProgramsLines(1100));
  }
};

TEST_P(AppendTexts, LeaveWhatTextByTextLeaves) {
  TempDir one_by_one(dir_.Path());
  Arrange(dir_.Path(), GetParam());
  Arrange(one_by_one.Path(), GetParam());
  const std::vector<std::string> texts = Texts();
  log_.SetCount(1024);

  FakeClock together_clock(Readings());
  Codes together_codes;
  {
    ScopedClock installed(&together_clock);
    EXPECT_GT(WriteTogether(log_, texts), texts.size() / 2) << "most went in together";
    together_codes = TakeCodes();
  }
  const std::string last_text = log_.Text();

  FakeClock alone_clock(Readings());
  ScopedClock installed(&alone_clock);
  log_.SetPath(one_by_one.Name());
  for (const std::string& text : texts) log_.SetText(text);

  EXPECT_EQ(together_codes, TakeCodes());
  EXPECT_EQ(together_clock.Reads(), alone_clock.Reads()) << "every line takes its own readings";
  EXPECT_EQ(ReadBytes(dir_ / "PROTOKOL.TXT"), ReadBytes(one_by_one / "PROTOKOL.TXT"));
  EXPECT_EQ(ReadBytes(dir_ / "PROTOKOL.BAK"), ReadBytes(one_by_one / "PROTOKOL.BAK"));
  EXPECT_EQ(last_text, log_.Text());
}

INSTANTIATE_TEST_SUITE_P(Starts, AppendTexts,
                         ::testing::Values(Before::kNoLog, Before::kSmallLog, Before::kNearlyFull,
                                           Before::kFull),
                         [](const auto& info) {
                           switch (info.param) {
                             case Before::kNoLog:
                               return "NoLog";
                             case Before::kSmallLog:
                               return "SmallLog";
                             case Before::kNearlyFull:
                               return "NearlyFull";
                             case Before::kFull:
                               return "Full";
                           }
                           return "?";
                         });

using AppendTextsTogether = LogTest;

TEST_F(AppendTextsTogether, GoInWithOneOpenOneWriteAndOneClose) {
  WriteBytes(LogPath(), AnotherProgramsLines(100));
  const std::vector<std::string_view> texts = {"eins", "zwei", "drei", "vier"};
  FaultFileSystem files;
  ScopedFileSystem installed(&files);

  EXPECT_EQ(log_.AppendTexts(texts), 4u);

  EXPECT_EQ(files.CountOf(FileOp::kOpenForAppend), 1u);
  EXPECT_EQ(files.CountOf(FileOp::kWrite), 1u);
  EXPECT_EQ(files.CountOf(FileOp::kClose), 1u);
  EXPECT_EQ(ReadBytes(LogPath()), AnotherProgramsLines(100) + EntryLine("eins") + "\r\n" +
                                      EntryLine("zwei") + "\r\n" + EntryLine("drei") + "\r\n" +
                                      EntryLine("vier") + "\r\n");
  EXPECT_EQ(log_.Text(), "vier");
  EXPECT_EQ(TakeCodes(), Codes{});
}

TEST_F(AppendTextsTogether, LeaveToTextWhatCannotGoInThisWay) {
  struct Case {
    const char* name;
    std::optional<std::string> log;  // the log before, if any
    bool enabled;
    std::string_view first;
  };
  const Case cases[] = {
      {"no log", std::nullopt, true, "eins"},
      {"a full log", AnotherProgramsLines(1100), true, "eins"},
      {"logging off", AnotherProgramsLines(100), false, "eins"},
      {"a first text that keeps nothing", AnotherProgramsLines(100), true, "\x01\x02"},
  };
  log_.SetCount(1024);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(LogPath());
    if (c.log) WriteBytes(LogPath(), *c.log);
    log_.SetEnabled(c.enabled);
    const std::vector<std::string_view> texts = {c.first, "zwei"};

    EXPECT_EQ(log_.AppendTexts(texts), 0u);

    EXPECT_EQ(c.log ? ReadBytes(LogPath()) : std::string(), c.log.value_or(""));
    EXPECT_FALSE(fs::exists(BackupPath()));
    EXPECT_EQ(TakeCodes(), Codes{}) << "codes are Text's to report";
  }
}

TEST_F(AppendTextsTogether, AFullDiskLeavesNoneOfThemInTheLog) {
  WriteBytes(LogPath(), AnotherProgramsLines(100));
  FaultFileSystem files;
  ScopedFileSystem installed(&files);
  files.FailNth(FileOp::kWrite, 1, 112);
  const std::vector<std::string_view> texts = {"eins", "zwei"};

  try {
    log_.AppendTexts(texts);
    ADD_FAILURE() << "no EInOutError";
  } catch (const rtl::EInOutError& error) {
    EXPECT_EQ(error.ErrorCode(), 112);
  }
  EXPECT_EQ(ReadBytes(LogPath()), AnotherProgramsLines(100));
  EXPECT_EQ(files.CountOf(FileOp::kClose), 1u) << "the log is released";
}

}  // namespace
}  // namespace protokoll_test
