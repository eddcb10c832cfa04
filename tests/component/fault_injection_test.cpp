// Every file operation on every path of WriteEntry failed in turn, through a
// file system that fails on request: the code reported, or the EInOutError
// raised, and what lies on disk afterwards. One row per failed operation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "fault_file_system.h"
#include "forwarding_file_system.h"
#include "log_test.h"
#include "protokoll/protokoll.h"
#include "protokoll/rtl/exceptions.h"
#include "temp_dir.h"

namespace protokoll_test {
namespace {

namespace fs = std::filesystem;

// The way an entry takes, by what lies on disk before it.
enum class Way { kCreate, kAppend, kRotate, kRotateWithoutBackup };

enum class LogAfter { kNone, kFormer, kFormerAndEntry, kNewFile };
enum class BackupAfter { kNone, kFormerBackup, kFormerLog };

constexpr int kAccessDenied = 5;
constexpr int kSharingViolation = 32;
constexpr int kDiskFull = 112;

struct Row {
  Way way;
  FileOp op;
  std::size_t nth;  // of that kind of operation within the entry
  int error;
  // How the entry ends: with an EInOutError carrying `error` and this message;
  // else with this code reported; else written all the same (the fault only
  // sent it another way).
  std::string message;
  std::optional<std::int32_t> code;
  LogAfter log;
  std::size_t new_lines;  // kNewFile: how many of its seven lines reached it
  BackupAfter backup;
};

std::string WayName(Way way) {
  switch (way) {
    case Way::kCreate:
      return "Create";
    case Way::kAppend:
      return "Append";
    case Way::kRotate:
      return "Rotate";
    case Way::kRotateWithoutBackup:
      return "RotateWithoutBackup";
  }
  return "?";
}

std::string RowName(const Row& row) {
  return WayName(row.way) + "_" + std::string(FileOpName(row.op)) + std::to_string(row.nth) +
         "_Error" + std::to_string(row.error) +
         (!row.message.empty() ? "_Raises"
          : row.code           ? "_Code" + std::to_string(*row.code)
                               : "_Written");
}

void PrintTo(const Row& row, std::ostream* os) {
  *os << RowName(row);
}

Row Code(Way way, FileOp op, std::size_t nth, int error, std::int32_t code, LogAfter log,
         BackupAfter backup) {
  return {way, op, nth, error, "", code, log, 0, backup};
}

Row Written(Way way, FileOp op, std::size_t nth, int error, LogAfter log, std::size_t new_lines) {
  return {way, op, nth, error, "", std::nullopt, log, new_lines, BackupAfter::kNone};
}

Row Raises(Way way, FileOp op, std::size_t nth, int error, std::string message, LogAfter log,
           std::size_t new_lines, BackupAfter backup) {
  return {way, op, nth, error, std::move(message), std::nullopt, log, new_lines, backup};
}

// The failure table, row by row.
std::vector<Row> Table() {
  using enum FileOp;
  using L = LogAfter;
  using B = BackupAfter;
  const std::string full = "I/O-Fehler 112", denied = "Dateizugriff verweigert";
  std::vector<Row> rows = {
      // No log: the open fails, the existence test says none, create it.
      Written(Way::kCreate, kOpenForAppend, 1, kAccessDenied, L::kNewFile, 7),
      Code(Way::kCreate, kCreate, 1, kAccessDenied, TProtokoll::kCreateFailed, L::kNone, B::kNone),
      Code(Way::kCreate, kPublish, 1, kAccessDenied, TProtokoll::kCreateFailed, L::kNone, B::kNone),
      Raises(Way::kCreate, kWrite, 1, kAccessDenied, denied, L::kNone, 0, B::kNone),
      Raises(Way::kCreate, kClose, 1, kDiskFull, full, L::kNewFile, 7, B::kNone),
      // A log below Count: open it to append, which measures it too, append.
      Code(Way::kAppend, kOpenForAppend, 1, kAccessDenied, TProtokoll::kOpenFailed, L::kFormer,
           B::kNone),
      Code(Way::kAppend, kOpenForAppend, 1, kSharingViolation, TProtokoll::kOpenFailed, L::kFormer,
           B::kNone),
      Code(Way::kAppend, kSize, 1, kAccessDenied, TProtokoll::kSizeFailed, L::kFormer, B::kNone),
      // A full disk refuses the line's room before any byte of it is written.
      Raises(Way::kAppend, kReserve, 1, kDiskFull, full, L::kFormer, 0, B::kNone),
      Raises(Way::kAppend, kWrite, 1, kDiskFull, full, L::kFormer, 0, B::kNone),
      Raises(Way::kAppend, kWrite, 1, kAccessDenied, denied, L::kFormer, 0, B::kNone),
      Raises(Way::kAppend, kClose, 1, kDiskFull, full, L::kFormerAndEntry, 0, B::kNone),
  };
  // A new file's seven lines reach it in one write before it takes its name:
  // failing, it leaves no log behind.
  rows.push_back(Raises(Way::kCreate, kWrite, 1, kDiskFull, full, L::kNone, 0, B::kNone));
  // A full log: measure it, take its lock (which holds it open from then on),
  // delete the old backup, rename, create anew.
  for (const Way way : {Way::kRotate, Way::kRotateWithoutBackup}) {
    const B old = way == Way::kRotate ? B::kFormerBackup : B::kNone;
    rows.push_back(
        Code(way, kOpenForAppend, 1, kAccessDenied, TProtokoll::kOpenFailed, L::kFormer, old));
    rows.push_back(Code(way, kSize, 1, kAccessDenied, TProtokoll::kSizeFailed, L::kFormer, old));
    rows.push_back(Code(way, kLock, 1, kAccessDenied, TProtokoll::kOpenFailed, L::kFormer, old));
    rows.push_back(
        Code(way, kLock, 1, rtl::kLockViolation, TProtokoll::kOpenFailed, L::kFormer, old));
    rows.push_back(
        Code(way, kRename, 1, kAccessDenied, TProtokoll::kRenameFailed, L::kFormer, B::kNone));
    rows.push_back(
        Code(way, kCreate, 1, kAccessDenied, TProtokoll::kCreateFailed, L::kNone, B::kFormerLog));
    rows.push_back(
        Code(way, kPublish, 1, kAccessDenied, TProtokoll::kCreateFailed, L::kNone, B::kFormerLog));
    rows.push_back(Raises(way, kWrite, 1, kDiskFull, full, L::kNone, 0, B::kFormerLog));
    rows.push_back(Raises(way, kClose, 1, kDiskFull, full, L::kNewFile, 7, B::kFormerLog));
  }
  rows.push_back(Code(Way::kRotate, kDelete, 1, kAccessDenied, TProtokoll::kDeleteFailed,
                      L::kFormer, B::kFormerBackup));
  rows.push_back(Code(Way::kRotate, kDelete, 1, kSharingViolation, TProtokoll::kDeleteFailed,
                      L::kFormer, B::kFormerBackup));
  return rows;
}

const std::string kFormerBackup = "alte Sicherung\r\n";
constexpr std::string_view kText = "Eintrag";

class FaultInjection : public LogTest {
 protected:
  FaultInjection() { log_.SetCount(1024); }

  std::string FormerLog() const { return AnotherProgramsLines(way_ == Way::kAppend ? 300 : 1100); }

  // Lays out the files the way starts from, with no fault set.
  void Arrange(Way way) {
    way_ = way;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir_.Path())) {
      fs::remove_all(entry.path());
    }
    if (way != Way::kCreate) WriteBytes(LogPath(), FormerLog());
    if (way == Way::kRotate) WriteBytes(BackupPath(), kFormerBackup);
    files_.Reset();
    TakeCodes();
  }

  // Assigns the text with `row`'s fault set, and checks the outcome.
  void Check(const Row& row, bool with_handler) {
    std::size_t operations_at_report = 0;
    if (with_handler) {
      log_.SetOnError([&](std::int32_t code) {
        codes_.push_back(code);
        operations_at_report = files_.Log().size();
      });
    } else {
      log_.SetOnError({});
    }

    std::optional<rtl::EInOutError> raised;
    try {
      log_.SetText(kText);
    } catch (const rtl::EInOutError& error) {
      raised = error;
    }

    EXPECT_EQ(files_.Failures(), 1u) << "the fault did not fire exactly once";
    EXPECT_EQ(log_.Text(), kText);
    if (!row.message.empty()) {
      EXPECT_TRUE(codes_.empty());
      ASSERT_TRUE(raised) << "no EInOutError";
      EXPECT_EQ(raised->ErrorCode(), row.error);
      EXPECT_EQ(raised->Message(), row.message);
    } else if (row.code) {
      EXPECT_FALSE(raised) << raised->Message();
      if (with_handler) {
        EXPECT_EQ(TakeCodes(), Codes{*row.code});
        EXPECT_EQ(files_.Log().size(), operations_at_report)
            << "a file was touched after the report";
      }
    } else {
      EXPECT_FALSE(raised) << raised->Message();
      EXPECT_EQ(TakeCodes(), Codes{});
    }
    ExpectLog(row);
    ExpectBackup(row.backup);
  }

  void ExpectLog(const Row& row) {
    switch (row.log) {
      case LogAfter::kNone:
        EXPECT_FALSE(fs::exists(LogPath()));
        break;
      case LogAfter::kFormer:
        EXPECT_EQ(ReadBytes(LogPath()), FormerLog());
        break;
      case LogAfter::kFormerAndEntry:
        EXPECT_EQ(ReadBytes(LogPath()), FormerLog() + EntryLine(kText) + "\r\n");
        break;
      case LogAfter::kNewFile: {
        const std::string_view fixed = row.way == Way::kCreate ? kCreated : kRotated;
        ASSERT_TRUE(fs::exists(LogPath()));
        EXPECT_EQ(ReadBytes(LogPath()), Joined(NewLogLines(fixed, kText), row.new_lines));
        break;
      }
    }
  }

  void ExpectBackup(BackupAfter backup) {
    switch (backup) {
      case BackupAfter::kNone:
        EXPECT_FALSE(fs::exists(BackupPath()));
        break;
      case BackupAfter::kFormerBackup:
        EXPECT_EQ(ReadBytes(BackupPath()), kFormerBackup);
        break;
      case BackupAfter::kFormerLog:
        EXPECT_EQ(ReadBytes(BackupPath()), FormerLog());
        break;
    }
  }

  FaultFileSystem files_;
  ScopedFileSystem installed_files_{&files_};
  Way way_ = Way::kCreate;
};

class FailedOperation : public FaultInjection,
                        public ::testing::WithParamInterface<std::tuple<Row, bool>> {};

TEST_P(FailedOperation, EndsAsTheFailureTableSays) {
  const auto& [row, with_handler] = GetParam();
  Arrange(row.way);
  files_.FailNth(row.op, row.nth, row.error);
  Check(row, with_handler);
}

INSTANTIATE_TEST_SUITE_P(Table, FailedOperation,
                         ::testing::Combine(::testing::ValuesIn(Table()), ::testing::Bool()),
                         [](const auto& info) {
                           return RowName(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "_WithHandler" : "_WithoutHandler");
                         });

// Each way's operations in their order, and a row in the table for every one
// that can fail: failing the Nth operation of the entry, for every N, ends as
// the row for that operation says.
TEST_F(FaultInjection, TheTableFailsEveryOperationOfEveryWay) {
  using enum FileOp;
  // A new file: its seven lines in one write, its name.
  const std::vector<FileOp> new_file = {kWrite, kPublish};
  auto with_new_file = [&](std::vector<FileOp> before, std::vector<FileOp> after) {
    before.insert(before.end(), new_file.begin(), new_file.end());
    before.insert(before.end(), after.begin(), after.end());
    return before;
  };
  const std::vector<std::pair<Way, std::vector<FileOp>>> ways = {
      {Way::kCreate, with_new_file({kOpenForAppend, kExists, kCreate}, {kClose})},
      // An appended line's name is checked after it.
      {Way::kAppend, {kOpenForAppend, kSize, kReserve, kWrite, kHasName, kClose}},
      // The lock takes the full log over and closes it when it is released.
      {Way::kRotate, with_new_file({kOpenForAppend, kSize, kLock, kSameFileName, kExists, kDelete,
                                    kRename, kCreate},
                                   {kClose, kUnlock})},
      {Way::kRotateWithoutBackup,
       with_new_file({kOpenForAppend, kSize, kLock, kSameFileName, kExists, kRename, kCreate},
                     {kClose, kUnlock})},
  };
  const std::vector<Row> table = Table();

  for (const auto& [way, operations] : ways) {
    SCOPED_TRACE(WayName(way));
    Arrange(way);
    log_.SetText(kText);
    ASSERT_EQ(files_.Log(), operations);
    ASSERT_TRUE(codes_.empty());

    std::size_t n = 0;
    std::vector<std::size_t> seen(32, 0);
    for (const FileOp op : operations) {
      const std::size_t nth = ++seen[static_cast<std::size_t>(op)];
      if (!CanFail(op)) continue;
      ++n;
      const auto row = std::find_if(table.begin(), table.end(), [&, way = way](const Row& r) {
        return r.way == way && r.op == op && r.nth == nth;
      });
      ASSERT_NE(row, table.end()) << "no row for " << FileOpName(op) << " " << nth;
      SCOPED_TRACE(RowName(*row));
      Arrange(way);
      files_.FailNth(n, row->error);
      Check(*row, true);
    }
  }
}

// --- Another writer between two steps ---------------------------------------

// What an entry does when a step finds another writer's work (simulated by the
// result another writer would cause): it is decided anew, the log found then
// taking it whatever its size, once or, while the cause lasts, a bounded
// number of times before the code stands.
struct Redecision {
  const char* name;
  Row row;  // the fault, its first time, and how the entry ends
  bool persistent;
  std::size_t opens;  // of the log for appending, in all
  std::size_t locks;  // of the logs found, in all
};

void PrintTo(const Redecision& redecision, std::ostream* os) {
  *os << redecision.name;
}

class AnotherWriter : public FaultInjection, public ::testing::WithParamInterface<Redecision> {};

TEST_P(AnotherWriter, DecidesTheEntryAnewAndItEndsThere) {
  const Row& row = GetParam().row;
  Arrange(row.way);
  files_.FailNth(row.op, row.nth, row.error, GetParam().persistent);

  log_.SetText(kText);

  EXPECT_EQ(TakeCodes(), row.code ? Codes{*row.code} : Codes{});
  EXPECT_EQ(files_.CountOf(FileOp::kLock), GetParam().locks);
  // Every lock taken is released; a failed one holds nothing.
  const std::size_t failed_locks = row.op == FileOp::kLock ? files_.Failures() : 0;
  EXPECT_EQ(files_.CountOf(FileOp::kUnlock), files_.CountOf(FileOp::kLock) - failed_locks);
  EXPECT_EQ(files_.CountOf(FileOp::kOpenForAppend), GetParam().opens);
  ExpectLog(row);
}

INSTANTIATE_TEST_SUITE_P(
    Table, AnotherWriter,
    ::testing::Values(
        Redecision{
            "CreateFindsTheNameTaken",
            Written(Way::kCreate, FileOp::kCreate, 1, rtl::kFileExists, LogAfter::kNewFile, 7),
            false, 2, 0},
        Redecision{
            "PublishFindsTheNameTaken",
            Written(Way::kCreate, FileOp::kPublish, 1, rtl::kFileExists, LogAfter::kNewFile, 7),
            false, 2, 0},
        Redecision{"CreateFindsTheNameTakenForGood",
                   Code(Way::kCreate, FileOp::kCreate, 1, rtl::kFileExists,
                        TProtokoll::kCreateFailed, LogAfter::kNone, BackupAfter::kNone),
                   true, 16, 0},
        Redecision{"AppendOpenFindsTheLogGoneOnce",
                   Written(Way::kAppend, FileOp::kOpenForAppend, 1, rtl::kFileNotFound,
                           LogAfter::kFormerAndEntry, 0),
                   false, 2, 0},
        Redecision{"AppendOpenFindsTheLogGoneForGood",
                   Code(Way::kAppend, FileOp::kOpenForAppend, 1, rtl::kFileNotFound,
                        TProtokoll::kOpenFailed, LogAfter::kFormer, BackupAfter::kNone),
                   true, 16, 0},
        // The lock taken, but the log rotated by another writer meanwhile: the
        // log found next takes the entry, full or not, and nobody waits again.
        Redecision{"TheLockFindsTheLogRotated",
                   Written(Way::kRotate, FileOp::kLock, 1, rtl::kFileNotFound,
                           LogAfter::kFormerAndEntry, 0),
                   false, 2, 1}),
    [](const auto& info) { return std::string(info.param.name); });

#ifndef _WIN32
// On Windows a new log holds its name from the moment it is created, so no
// other writer can name one meanwhile: the case is Linux's.
// Another writer publishes a log that is full already just before this one
// publishes its own: the entry is appended to it, however full, and nothing
// is rotated: the second decision takes the log found.
class FullLogPublishedMeanwhile final : public ForwardingFileSystem {
 public:
  FullLogPublishedMeanwhile(std::filesystem::path log, std::string full)
      : log_(std::move(log)), full_(std::move(full)) {}

  int Publish(rtl::FileHandle file, std::string_view name, rtl::LockedNames* names) override {
    if (!published_) WriteBytes(log_, full_);
    published_ = true;
    return inner_.Publish(file, name, names);
  }

 private:
  std::filesystem::path log_;
  std::string full_;
  bool published_ = false;
};

TEST_F(FaultInjection, ANewLogThatFindsItsNameTakenByAFullLogAppendsToItAndRotatesNothing) {
  for (const Way way : {Way::kCreate, Way::kRotate}) {
    SCOPED_TRACE(WayName(way));
    Arrange(way);
    const std::string full = AnotherProgramsLines(1100);
    FullLogPublishedMeanwhile another(LogPath(), full);
    FaultFileSystem watched(another);
    ScopedFileSystem installed(&watched);

    log_.SetText(kText);

    EXPECT_EQ(TakeCodes(), Codes{});
    EXPECT_EQ(ReadBytes(LogPath()), full + EntryLine(kText) + "\r\n");
    ExpectBackup(way == Way::kCreate ? BackupAfter::kNone : BackupAfter::kFormerLog);
    EXPECT_EQ(watched.CountOf(FileOp::kOpenForAppend), 2u) << "two decisions";
    EXPECT_EQ(watched.CountOf(FileOp::kRename), way == Way::kRotate ? 1u : 0u);
  }
}
#endif

// --- Failures that last -----------------------------------------------------

TEST_F(FaultInjection, ALastingRenameFailureGivesCode4AtEveryEntry) {
  Arrange(Way::kRotate);
  files_.FailNth(FileOp::kRename, 1, kAccessDenied, /*persistent=*/true);

  for (int i = 0; i < 3; ++i) log_.SetText(kText);

  EXPECT_EQ(TakeCodes(), (Codes{4, 4, 4}));
  EXPECT_EQ(ReadBytes(LogPath()), FormerLog());  // still at or past Count
  EXPECT_FALSE(fs::exists(BackupPath()));        // deleted by the first attempt
  EXPECT_EQ(files_.CountOf(FileOp::kDelete), 1u);
}

TEST_F(FaultInjection, AfterAFailedCreateInARotationTheNextEntryStartsAFreshLog) {
  Arrange(Way::kRotate);
  files_.FailNth(FileOp::kCreate, 1, kAccessDenied);

  log_.SetText("verloren");
  log_.SetText(kText);

  EXPECT_EQ(TakeCodes(), Codes{TProtokoll::kCreateFailed});
  EXPECT_EQ(ReadBytes(BackupPath()), FormerLog());
  EXPECT_EQ(ReadBytes(LogPath()), Joined(NewLogLines(kCreated, kText)));
}

TEST_F(FaultInjection, AFailedWriteLeavesNoFileOpen) {
  // Every file the entry opened is released again, even on the way out with
  // the exception: as many closes as opens, the full log's by its lock.
  Arrange(Way::kRotate);
  files_.FailNth(FileOp::kWrite, 1, kDiskFull);
  EXPECT_THROW(log_.SetText(kText), rtl::EInOutError);
  const std::size_t opens =
      files_.CountOf(FileOp::kCreate) + files_.CountOf(FileOp::kOpenForAppend);
  // An unpublished new file is discarded: its way of being closed.
  EXPECT_EQ(files_.CountOf(FileOp::kClose) + files_.CountOf(FileOp::kDiscard) +
                files_.CountOf(FileOp::kUnlock),
            opens);
}

}  // namespace
}  // namespace protokoll_test
