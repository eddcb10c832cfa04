// WriteEntry on real files: creating, appending and rotating, what lies on
// disk afterwards, and the codes of the failures a real directory can give.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "log_test.h"
#include "named_cases.h"
#include "protokoll/protokoll.h"
#include "temp_dir.h"
#include "test_clock.h"

namespace protokoll_test {
namespace {

using protokoll_test::PrintTo;

namespace fs = std::filesystem;

using WriteEntry = LogTest;

TEST_F(WriteEntry, ANewFileHoldsTheHeaderTheFixedEntryAndTheEntry) {
  log_.SetText("Erster Eintrag");

  EXPECT_EQ(
      ReadBytes(LogPath()),
      std::string(TProtokoll::kCreditLine) + "\r\n" +
          "--------------------------------------------------------------------------------\r\n"
          " \r\n"
          " Datum    | Uhrzeit  | Event\r\n"
          "----------|----------|----------------------------------------------------------\r\n"
          " 24.12.26 | 18:30:05 | Protokolldatei erstellt\r\n"
          " 24.12.26 | 18:30:05 | Erster Eintrag\r\n");
  EXPECT_TRUE(codes_.empty());
  EXPECT_EQ(clock_.Reads(), 4u);  // date and time for each of the two lines
  EXPECT_EQ(ListDirectory(dir_.Path()), "PROTOKOL.TXT");
}

TEST_F(WriteEntry, TheCreditLineNamesTheComponentWithinEightyCharacters) {
  const std::string_view credit = TProtokoll::kCreditLine;
  EXPECT_FALSE(credit.empty());
  EXPECT_LE(credit.size(), 80u);
  EXPECT_NE(credit.find("TProtokoll"), std::string_view::npos);
  EXPECT_EQ(credit.find_first_of("\r\n"), std::string_view::npos);
}

TEST_F(WriteEntry, ANewFileWithTheLongestDefaultTextHoldsAtMost626Bytes) {
  log_.SetText(std::string(80, 'x'));  // cut to Linelength 57
  const std::string bytes = ReadBytes(LogPath());
  // The header takes 197 bytes and the credit line with its CR LF; the fixed
  // entry 48 bytes, the entry 25 and its 57 characters.
  EXPECT_EQ(bytes.size(), 197 + TProtokoll::kCreditLine.size() + 2 + 48 + 82);
  EXPECT_LE(bytes.size(), 626u);
}

TEST_F(WriteEntry, AppendsOneLineToAnExistingLog) {
  log_.SetText("Erster Eintrag");
  const std::string before = ReadBytes(LogPath());

  log_.SetText("Zweiter Eintrag");

  EXPECT_EQ(ReadBytes(LogPath()), before + EntryLine("Zweiter Eintrag") + "\r\n");
  EXPECT_EQ(clock_.Reads(), 6u);
  EXPECT_TRUE(codes_.empty());
}

TEST_F(WriteEntry, TheSameTextTwiceWritesTwoEntries) {
  log_.SetText("Gleich");
  log_.SetText("Gleich");
  const std::vector<std::string> lines = SplitLines(ReadBytes(LogPath()));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[6], EntryLine("Gleich"));
  EXPECT_EQ(lines[7], EntryLine("Gleich"));
}

// The date and time texts of one reading are made once; formats set anew show
// in the very next entry, for the same reading.
TEST_F(WriteEntry, FormatsSetAnewShowInTheNextEntryAtOnce) {
  log_.SetText("vorher");
  rtl::FormatSettings other = GermanFormats();
  other.short_date_format = "yyyy/mm/dd";
  other.date_separator = '-';
  other.time_separator = '.';
  rtl::SetFormatSettings(other);
  log_.SetText("nachher");

  const std::vector<std::string> lines = SplitLines(ReadBytes(LogPath()));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(lines[6], EntryLine("vorher"));
  EXPECT_EQ(lines[7], EntryLine("nachher", "2026-12-24", "18.30.05"));
}

// A log that exists is taken over by its size alone, whatever it holds.
class AnExistingLog : public LogTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(AnExistingLog, ReceivesTheEntryLineAlone) {
  const std::string before = GetParam();
  WriteBytes(LogPath(), before);
  log_.SetText("Eintrag");
  EXPECT_EQ(ReadBytes(LogPath()), before + EntryLine("Eintrag") + "\r\n");
  EXPECT_TRUE(codes_.empty());
}

INSTANTIATE_TEST_SUITE_P(Files, AnExistingLog,
                         ::testing::Values("", "fremde Zeile ohne Kopf\r\n", "ohne Zeilenende"),
                         [](const auto& info) {
                           return std::string(info.index == 0   ? "Empty"
                                              : info.index == 1 ? "Headerless"
                                                                : "UnendedLastLine");
                         });

// --- Rotation -------------------------------------------------------------

using Rotation = LogTest;

TEST_F(Rotation, A1023ByteLogStillReceivesTheEntry) {
  log_.SetCount(1024);
  const std::string before = AnotherProgramsLines(1023);
  WriteBytes(LogPath(), before);

  log_.SetText("passt noch");

  EXPECT_EQ(ReadBytes(LogPath()), before + EntryLine("passt noch") + "\r\n");
  EXPECT_GT(fs::file_size(LogPath()), 1024u);
  EXPECT_FALSE(fs::exists(BackupPath()));
}

TEST_F(Rotation, A1024ByteLogBecomesTheBackupByteForByte) {
  log_.SetCount(1024);
  const std::string before = AnotherProgramsLines(1024);
  WriteBytes(LogPath(), before);

  log_.SetText("neue Datei");

  EXPECT_EQ(ReadBytes(BackupPath()), before);
  EXPECT_EQ(ReadBytes(LogPath()), Joined(NewLogLines(kRotated, "neue Datei")));
  EXPECT_TRUE(codes_.empty());
}

TEST_F(Rotation, TheEntryThatReachesCountIsAppendedAndTheNextRotates) {
  log_.SetCount(1024);
  log_.SetText("Anfang");
  ASSERT_TRUE(AppendUntil(1024));
  EXPECT_FALSE(fs::exists(BackupPath()));  // every line went into the log itself
  EXPECT_LT(fs::file_size(LogPath()), 1024u + EntryLine("Auffuellen").size() + 2);
  const std::string full = ReadBytes(LogPath());

  log_.SetText("danach");

  EXPECT_EQ(ReadBytes(BackupPath()), full);
  EXPECT_EQ(ReadBytes(LogPath()), Joined(NewLogLines(kRotated, "danach")));
}

TEST_F(Rotation, ASecondRotationReplacesTheFirstBackup) {
  log_.SetCount(1024);
  WriteBytes(LogPath(), AnotherProgramsLines(2000));
  log_.SetText("erste Drehung");
  ASSERT_TRUE(AppendUntil(1024));
  const std::string second_full = ReadBytes(LogPath());

  log_.SetText("zweite Drehung");

  EXPECT_EQ(ReadBytes(BackupPath()), second_full);
  EXPECT_EQ(ReadBytes(LogPath()), Joined(NewLogLines(kRotated, "zweite Drehung")));
  EXPECT_EQ(ListDirectory(dir_.Path()), "PROTOKOL.BAK PROTOKOL.TXT");
  EXPECT_TRUE(codes_.empty());
}

// Linux names: they compare byte for byte, and a drive prefix stands for the
// current directory. tests/win32 has what Windows makes of the same names.
#ifndef _WIN32
TEST_F(Rotation, BackupSuffixNamesCompareByteForByte) {
  // "ab.bak" and "ab.BAK" are two files on this system.
  log_.SetCount(1024);
  log_.SetFilename("ab.bak");
  WriteBytes(LogPath(), AnotherProgramsLines(1024));
  log_.SetText("Eintrag");
  EXPECT_TRUE(codes_.empty());
  EXPECT_EQ(ReadBytes(dir_ / "ab.BAK"), AnotherProgramsLines(1024));
  EXPECT_EQ(ReadBytes(dir_ / "ab.bak"), Joined(NewLogLines(kRotated, "Eintrag")));
}
#endif

TEST_F(Rotation, ASuffixThatNamesTheLogItselfGivesCode4AndLeavesTheLog) {
  log_.SetCount(1024);
  log_.SetFilename("AB.BAK");  // the backup of dir\AB.BAK with "BAK" is dir\AB.BAK
  const std::string before = AnotherProgramsLines(1500);
  WriteBytes(LogPath(), before);

  log_.SetText("Eintrag");
  log_.SetText("Eintrag");

  EXPECT_EQ(TakeCodes(), (Codes{TProtokoll::kRenameFailed, TProtokoll::kRenameFailed}));
  EXPECT_EQ(ReadBytes(LogPath()), before);
  EXPECT_EQ(ListDirectory(dir_.Path()), "AB.BAK");
}

#ifndef _WIN32
TEST_F(Rotation, ASuffixThatNamesTheLogThroughTheDriveGivesCode4) {
  // C:\BAK and its backup name C:BAK are both ./BAK here.
  ScopedCurrentDir in_dir(dir_.Path());
  log_.SetCount(1024);
  log_.SetPath("C:");
  log_.SetFilename("BAK");
  const std::string before = AnotherProgramsLines(1024);
  WriteBytes(dir_ / "BAK", before);

  log_.SetText("Eintrag");

  EXPECT_EQ(TakeCodes(), Codes{TProtokoll::kRenameFailed});
  EXPECT_EQ(ReadBytes(dir_ / "BAK"), before);
  EXPECT_EQ(ListDirectory(dir_.Path()), "BAK");
}
#endif

// --- What a real directory refuses ----------------------------------------

using RealFailures = LogTest;

TEST_F(RealFailures, AMissingDirectoryGivesCode1AtEveryEntry) {
  log_.SetPath((dir_ / "fehlt").string());
  log_.SetText("eins");
  log_.SetText("zwei");
  EXPECT_EQ(TakeCodes(), (Codes{TProtokoll::kCreateFailed, TProtokoll::kCreateFailed}));
  EXPECT_EQ(log_.Text(), "zwei");
  EXPECT_EQ(ListDirectory(dir_.Path()), "");
}

TEST_F(RealFailures, ALogNameThatIsADirectoryGivesCode1) {
  fs::create_directory(LogPath());
  log_.SetText("eins");
  EXPECT_EQ(TakeCodes(), Codes{TProtokoll::kCreateFailed});
  EXPECT_TRUE(fs::is_directory(LogPath()));
  EXPECT_TRUE(fs::is_empty(LogPath()));
}

TEST_F(RealFailures, AnExistingBackupWithoutALogIsLeftAlone) {
  WriteBytes(BackupPath(), "alte Sicherung\r\n");
  log_.SetText("Eintrag");
  EXPECT_EQ(ReadBytes(LogPath()), Joined(NewLogLines(kCreated, "Eintrag")));
  EXPECT_EQ(ReadBytes(BackupPath()), "alte Sicherung\r\n");
  EXPECT_TRUE(codes_.empty());
}

TEST_F(RealFailures, WithoutAHandlerEveryCodeIsSilent) {
  log_.SetOnError({});
  log_.SetCount(1024);

  log_.SetEnabled(false);
  EXPECT_NO_THROW(log_.SetText("aus"));  // code 0
  log_.SetEnabled(true);
  EXPECT_NO_THROW(log_.SetText(""));  // code 0

  log_.SetPath((dir_ / "fehlt").string());
  EXPECT_NO_THROW(log_.SetText("kein Verzeichnis"));  // code 1
  log_.SetPath(dir_.Name());

  log_.SetFilename("AB.BAK");
  WriteBytes(LogPath(), AnotherProgramsLines(1024));
  EXPECT_NO_THROW(log_.SetText("eigener Name"));  // code 4
  EXPECT_EQ(ReadBytes(LogPath()), AnotherProgramsLines(1024));
  EXPECT_EQ(log_.Text(), "eigener Name");
  EXPECT_EQ(ListDirectory(dir_.Path()), "AB.BAK");
}

// --- The handler may use the component again ------------------------------

// What a handler may do to the component that reports to it, for codes that
// come before any file is touched (0), after a failed create (1), and while
// the full log is held for its rotation (4): the component touches nothing
// after the handler, and every action takes effect. (That it holds no file
// while the handler runs, open_files_test shows.)
struct HandlerAction {
  const char* name;
  // Runs inside the handler; `log` may be deleted and cleared.
  void (*act)(TProtokoll*& log, const std::string& good_path, std::vector<std::string>* calls);
  std::vector<std::string> calls;  // the calls the handlers recorded
  // Text after the first assignment returns: what the handler left, not
  // what the caller assigned; none when the handler destroys the component.
  const char* text = nullptr;
  // The log the handler points the component to, and the entries it holds
  // after the handler's own and the caller's next assignment; none when the
  // handler leaves the folder `good_path` empty.
  const char* good_log = nullptr;
  std::vector<std::string> good_entries = {};
};

enum class Situation { kLoggingOff, kMissingDirectory, kOwnNameAsBackup };

std::int32_t CodeOf(Situation situation) {
  return situation == Situation::kLoggingOff         ? TProtokoll::kNotLogging
         : situation == Situation::kMissingDirectory ? TProtokoll::kCreateFailed
                                                     : TProtokoll::kRenameFailed;
}

void PrintTo(Situation situation, std::ostream* os) {
  *os << "code " << CodeOf(situation);
}

class HandlerActions : public LogTest,
                       public ::testing::WithParamInterface<std::tuple<HandlerAction, Situation>> {
 protected:
  ~HandlerActions() override { delete log_on_heap_; }

  TProtokoll* log_on_heap_ = new TProtokoll(nullptr);
};

TEST_P(HandlerActions, TakeEffectAndLeaveNothingBehind) {
  const auto& [action, situation] = GetParam();
  TProtokoll*& log = log_on_heap_;
  log->SetPath(dir_.Name());
  log->SetEnabled(situation != Situation::kLoggingOff);
  if (situation == Situation::kMissingDirectory) log->SetPath((dir_ / "fehlt").string());
  if (situation == Situation::kOwnNameAsBackup) {
    log->SetCount(1024);
    log->SetFilename("AB.BAK");
    WriteBytes(dir_ / "AB.BAK", AnotherProgramsLines(1100));
  }
  std::vector<std::string> calls;
  const std::string good_path = (dir_ / "gut").string();
  fs::create_directory(good_path);
  Codes codes;  // what the first handler was given
  log->SetOnError([&, &action = action](std::int32_t code) {
    calls.push_back("erster");
    codes.push_back(code);
    if (calls.size() == 1) action.act(log, good_path, &calls);
  });

  log->SetText("Eintrag");
  if (log) {
    EXPECT_EQ(log->Text(), action.text);
    log->SetText("noch einer");
  }

  EXPECT_EQ(calls, action.calls);
  EXPECT_EQ(codes, Codes(codes.size(), CodeOf(situation)));
  if (action.good_log == nullptr) {
    EXPECT_EQ(ListDirectory(good_path), "");
  } else {
    std::vector<std::string> lines = NewLogLines(kCreated, action.good_entries.at(0));
    for (std::size_t i = 1; i < action.good_entries.size(); ++i) {
      lines.push_back(EntryLine(action.good_entries[i]));
    }
    EXPECT_EQ(ReadBytes(fs::path(good_path) / action.good_log), Joined(lines));
  }
}

std::vector<HandlerAction> HandlerActionTable() {
  return {
      {"ReplacesOnError",
       [](TProtokoll*& log, const std::string&, std::vector<std::string>* calls) {
         log->SetOnError([calls](std::int32_t) { calls->push_back("zweiter"); });
       },
       {"erster", "zweiter"},
       "Eintrag"},
      {"ClearsOnError",
       [](TProtokoll*& log, const std::string&, std::vector<std::string>*) { log->SetOnError({}); },
       {"erster"},
       "Eintrag"},
      {"AssignsTextAnew",
       [](TProtokoll*& log, const std::string&, std::vector<std::string>*) {
         log->SetText("im Handler");
       },
       {"erster", "erster", "erster"},
       "im Handler"},
      {"DestroysTheComponent",
       [](TProtokoll*& log, const std::string&, std::vector<std::string>*) {
         delete log;
         log = nullptr;
       },
       {"erster"}},
      // The handler mends what went wrong and writes a text of its own.
      {"RepairsAndAssignsAnotherText",
       [](TProtokoll*& log, const std::string& good_path, std::vector<std::string>*) {
         log->SetPath(good_path);
         log->SetFilename("NEU.TXT");
         log->SetEnabled(true);
         log->SetText("Ersatz nach Fehler");
       },
       {"erster"},
       "Ersatz nach Fehler",
       "NEU.TXT",
       {"Ersatz nach Fehler", "noch einer"}},
      // ... or the text it was given, which the component keeps either way.
      {"RepairsAndAssignsTheStoredTextAnew",
       [](TProtokoll*& log, const std::string& good_path, std::vector<std::string>*) {
         log->SetPath(good_path);
         log->SetFilename("NEU.TXT");
         log->SetEnabled(true);
         log->SetText(log->Text());
       },
       {"erster"},
       "Eintrag",
       "NEU.TXT",
       {"Eintrag", "noch einer"}},
      {"RepairsEveryPropertyAndWrites",
       [](TProtokoll*& log, const std::string& good_path, std::vector<std::string>* calls) {
         log->SetPath(good_path);
         log->SetFilename("NEU.TXT");
         log->SetBackupsuffix("ALT");
         log->SetCount(5000);
         log->SetLinelength(30);
         log->SetEnabled(true);
         log->SetOnError([calls](std::int32_t) { calls->push_back("zweiter"); });
         log->SetText("im Handler");
       },
       {"erster"},
       "im Handler",
       "NEU.TXT",
       {"im Handler", "noch einer"}},
  };
}

INSTANTIATE_TEST_SUITE_P(Table, HandlerActions,
                         ::testing::Combine(::testing::ValuesIn(HandlerActionTable()),
                                            ::testing::Values(Situation::kLoggingOff,
                                                              Situation::kMissingDirectory,
                                                              Situation::kOwnNameAsBackup)),
                         [](const auto& info) {
                           const Situation situation = std::get<1>(info.param);
                           return std::string(std::get<0>(info.param).name) + "_Code" +
                                  std::to_string(CodeOf(situation));
                         });

// --- Lines and their times ------------------------------------------------

TEST_F(WriteEntry, A57CharacterTextFillsTheLineToColumn80) {
  const std::string text = std::string(56, 'x') + "|";
  log_.SetText(text);
  const std::vector<std::string> lines = SplitLines(ReadBytes(LogPath()));
  ASSERT_EQ(lines.size(), 7u);
  const std::string& entry = lines[6];
  EXPECT_EQ(entry.size(), 80u);
  EXPECT_EQ(entry.size(), lines[4].size());  // as long as the column rule
  EXPECT_EQ(entry[79], '|');                 // its last character in column 80
  EXPECT_EQ(entry[10], '|');                 // the bars in columns 11 and 22,
  EXPECT_EQ(entry[21], '|');                 // as in the column head and rule
  EXPECT_EQ(lines[3][10], '|');
  EXPECT_EQ(lines[4][21], '|');
  EXPECT_EQ(entry.substr(23), text);
}

// Each line reads the clock twice, the date first and the time second.
struct Readings {
  const char* name;
  bool log_exists;
  std::vector<rtl::LocalDateTime> readings;
  std::vector<std::string> entry_lines;  // the file's lines after the header
};

class ClockReadings : public LogTest, public ::testing::WithParamInterface<Readings> {};

TEST_P(ClockReadings, EachLineTakesItsOwnDateAndTime) {
  const Readings& c = GetParam();
  FakeClock clock(c.readings);
  ScopedClock installed(&clock);
  if (c.log_exists) WriteBytes(LogPath(), "");

  log_.SetText("Eintrag");

  std::vector<std::string> lines = SplitLines(ReadBytes(LogPath()));
  if (!c.log_exists) {
    ASSERT_EQ(lines.size(), 7u);
    lines.erase(lines.begin(), lines.begin() + 5);
  }
  EXPECT_EQ(lines, c.entry_lines);
  EXPECT_EQ(clock.Reads(), c.readings.size());
}

constexpr rtl::LocalDateTime kBeforeMidnight{2026, 12, 31, 23, 59, 59, 999};
constexpr rtl::LocalDateTime kAfterMidnight{2027, 1, 1, 0, 0, 0, 1};
constexpr rtl::LocalDateTime kOneSecondLater{2026, 12, 24, 18, 30, 6, 10};

INSTANTIATE_TEST_SUITE_P(
    Times, ClockReadings,
    ::testing::Values(Readings{"AcrossMidnightTheOldDateWithTheNewTime",
                               true,
                               {kBeforeMidnight, kAfterMidnight},
                               {" 31.12.26 | 00:00:00 | Eintrag"}},
                      Readings{"TheFixedEntryAndTheEntryOneSecondApart",
                               false,
                               {kReading, kReading, kOneSecondLater, kOneSecondLater},
                               {EntryLine(kCreated, "24.12.26", "18:30:05"),
                                EntryLine("Eintrag", "24.12.26", "18:30:06")}},
                      Readings{"MidnightBetweenTheFixedEntryAndTheEntry",
                               false,
                               {kBeforeMidnight, kBeforeMidnight, kAfterMidnight, kAfterMidnight},
                               {EntryLine(kCreated, "31.12.26", "23:59:59"),
                                EntryLine("Eintrag", "01.01.27", "00:00:00")}},
                      Readings{"MidnightWithinTheFixedEntry",
                               false,
                               {kBeforeMidnight, kAfterMidnight, kAfterMidnight, kAfterMidnight},
                               {EntryLine(kCreated, "31.12.26", "00:00:00"),
                                EntryLine("Eintrag", "01.01.27", "00:00:00")}}),
    protokoll_test::CaseName());

}  // namespace
}  // namespace protokoll_test
