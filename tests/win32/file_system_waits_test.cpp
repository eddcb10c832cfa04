// The Windows file system table on its own: an open, a delete and a rename
// that find the file in use by another program try again until their
// deadline, and only then fail with 32; the log's lock is a lock on the open
// log, which outlives the log's handle, lets its holder rename the log, keeps
// other writers' opens out, covers none of the log's bytes, and is not taken
// where the name leads to another file.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "named_cases.h"
#include "protokoll/rtl/file_system.h"
#include "temp_dir.h"
#include "win32_test_files.h"

namespace {

using protokoll_test::PrintTo;

using protokoll_test::ReadBytes;
using protokoll_test::WriteBytes;
using win32_test::FileHolder;
using win32_test::IsFile;
using Clock = std::chrono::steady_clock;
using Seconds = std::chrono::duration<double>;

constexpr auto kBrief = std::chrono::milliseconds(300);
constexpr auto kShortWait = std::chrono::milliseconds(600);
// Room for a busy machine past a deadline, but not for a wait without end.
constexpr Seconds kRoom{1.5};

rtl::FileSystem& Files() {
  return rtl::SystemFileSystem();
}

Seconds Since(Clock::time_point start) {
  return Clock::now() - start;
}

// Releases a holding program after `delay`, from a thread of its own.
class LateRelease {
 public:
  template <typename Holder>
  LateRelease(std::unique_ptr<Holder>& holder, std::chrono::milliseconds delay)
      : thread_([&holder, delay] {
          std::this_thread::sleep_for(delay);
          holder.reset();
        }) {}
  ~LateRelease() { thread_.join(); }

 private:
  std::thread thread_;
};

// One operation of the table on the file `name` in a folder, and what it
// leaves when it succeeds.
struct Operation {
  const char* name;
  // The operation's result, with `deadline`.
  int (*run)(const std::string& name, rtl::Deadline deadline);
  // Whether the folder shows what the operation did.
  bool (*done)(const std::string& name);
};

std::string Renamed(const std::string& name) {
  return name.substr(0, name.size() - 3) + "BAK";
}

const Operation kOperations[] = {
    {"OpenForAppend",
     [](const std::string& name, rtl::Deadline deadline) {
       rtl::FileHandle file = rtl::kNoFile;
       rtl::FileFacts facts;
       const int error = Files().OpenForAppend(name, deadline, &file, &facts);
       if (file != rtl::kNoFile) {
         if (facts.size != 8) ADD_FAILURE() << "measured " << facts.size << " bytes";
         Files().Write(file, "dazu\r\n");
         Files().Close(file);
       }
       return error;
     },
     [](const std::string& name) { return ReadBytes(name) == "vorher\r\ndazu\r\n"; }},
    {"Delete",
     [](const std::string& name, rtl::Deadline deadline) {
       return Files().Delete(name, deadline, nullptr);
     },
     [](const std::string& name) { return !win32_test::IsListed(name); }},
    {"Rename",
     [](const std::string& name, rtl::Deadline deadline) {
       return Files().Rename(name, Renamed(name), deadline, nullptr);
     },
     [](const std::string& name) {
       return !IsFile(name) && ReadBytes(Renamed(name)) == "vorher\r\n";
     }},
};

class FileInUse : public ::testing::TestWithParam<Operation> {
 protected:
  FileInUse() { WriteBytes(name_, "vorher\r\n"); }

  // Another program holding the file, letting others read it only.
  std::unique_ptr<FileHolder> Hold() const {
    auto holder =
        std::make_unique<FileHolder>(name_, FileHolder::Access::kRead, FileHolder::Share::kRead);
    EXPECT_EQ(holder->Error(), 0u);
    return holder;
  }

  protokoll_test::TempDir dir_;
  const std::string name_ = (dir_ / "PROTOKOL.TXT").string();
};

TEST_P(FileInUse, IsWaitedForUntilTheOtherProgramLetsGo) {
  auto holder = Hold();
  const LateRelease release(holder, kBrief);

  const auto start = Clock::now();
  EXPECT_EQ(GetParam().run(name_, start + rtl::kLockWait), 0);
  const Seconds waited = Since(start);
  EXPECT_GE(waited, kBrief * 0.8) << "did not meet the other program";
  EXPECT_LT(waited, Seconds(rtl::kLockWait)) << "waited past the other program";
  EXPECT_TRUE(GetParam().done(name_));
}

TEST_P(FileInUse, FailsWith32AtTheDeadlineAndLeavesTheFileAsItWas) {
  const auto holder = Hold();

  const auto start = Clock::now();
  EXPECT_EQ(GetParam().run(name_, start + kShortWait), ERROR_SHARING_VIOLATION);
  const Seconds waited = Since(start);
  EXPECT_GE(waited, Seconds(kShortWait));
  EXPECT_LT(waited, kShortWait + kRoom);
  EXPECT_EQ(ReadBytes(name_), "vorher\r\n");
  EXPECT_FALSE(IsFile(Renamed(name_)));
}

TEST_P(FileInUse, IsTriedOnceWithADeadlineThatHasPassed) {
  const auto holder = Hold();

  const auto start = Clock::now();
  EXPECT_EQ(GetParam().run(name_, start - std::chrono::seconds(1)), ERROR_SHARING_VIOLATION);
  EXPECT_LT(Since(start), Seconds(0.2));
}

INSTANTIATE_TEST_SUITE_P(Win32, FileInUse, ::testing::ValuesIn(kOperations),
                         protokoll_test::CaseName());

TEST(DeletedFileHeldOpen, IsDoneOnceItsNameIsFreeForTheNextFile) {
  protokoll_test::TempDir dir;
  const std::string name = (dir / "PROTOKOL.BAK").string();
  WriteBytes(name, "alte Sicherung\r\n");
  // Another program holds it, letting others delete it, as a writer's lock
  // does on a former log: the name stays until that program lets go.
  auto holder =
      std::make_unique<FileHolder>(name, FileHolder::Access::kRead, FileHolder::Share::kAll);
  ASSERT_EQ(holder->Error(), 0u);
  const LateRelease release(holder, kBrief);

  const auto start = Clock::now();
  EXPECT_EQ(Files().Delete(name, start + rtl::kLockWait, nullptr), 0);
  EXPECT_GE(Since(start), kBrief * 0.8) << "returned while the name was still taken";
  WriteBytes(dir / "PROTOKOL.TXT", "voll\r\n");
  EXPECT_EQ(Files().Rename((dir / "PROTOKOL.TXT").string(), name, Clock::now(), nullptr), 0);
  EXPECT_EQ(ReadBytes(name), "voll\r\n");
}

// A log opened as a writer opens it, closed on destruction where still open.
class OpenLog {
 public:
  explicit OpenLog(const std::string& name) {
    rtl::FileFacts facts;
    error_ = Files().OpenForAppend(name, Clock::now(), &file_, &facts);
  }
  OpenLog(const OpenLog&) = delete;
  OpenLog& operator=(const OpenLog&) = delete;
  ~OpenLog() { Close(); }

  int Error() const { return error_; }
  rtl::FileHandle Handle() const { return file_; }
  // Takes the lock of the log, which takes the log over.
  int Lock(const std::string& name, rtl::Deadline deadline, rtl::FileHandle* lock) {
    std::unique_ptr<rtl::LockedNames> names;
    const int result = Files().Lock(file_, {}, name, deadline, lock, &names);
    if (result == 0) file_ = rtl::kNoFile;
    return result;
  }
  void Close() {
    if (file_ != rtl::kNoFile) Files().Close(file_);
    file_ = rtl::kNoFile;
  }

 private:
  rtl::FileHandle file_ = rtl::kNoFile;
  int error_ = 0;
};

class LogLock : public ::testing::Test {
 protected:
  LogLock() { WriteBytes(log_, "vorher\r\n"); }

  protokoll_test::TempDir dir_;
  const std::string log_ = (dir_ / "PROTOKOL.TXT").string();
  const std::string backup_ = (dir_ / "PROTOKOL.BAK").string();
};

TEST_F(LogLock, OutlivesTheClosedLogWhoseHolderRenamesItWhileOthersWait) {
  OpenLog log(log_);
  ASSERT_EQ(log.Error(), 0);
  rtl::FileHandle lock = rtl::kNoFile;
  ASSERT_EQ(log.Lock(log_, Clock::now(), &lock), 0);
  EXPECT_EQ(log.Handle(), rtl::kNoFile) << "the lock took the log over";

  // No other writer has the log meanwhile, however long it waits.
  rtl::FileHandle other = rtl::kNoFile;
  rtl::FileFacts facts;
  auto start = Clock::now();
  EXPECT_EQ(Files().OpenForAppend(log_, start + kShortWait, &other, &facts), ERROR_LOCK_VIOLATION);
  EXPECT_GE(Since(start), Seconds(kShortWait));
  EXPECT_EQ(other, rtl::kNoFile);
  // The lock covers none of the log's bytes: a reader reads them all.
  EXPECT_EQ(ReadBytes(log_), "vorher\r\n");
  // Nothing of the lock is in the way of the holder's rename, which it need
  // not wait for.
  EXPECT_EQ(Files().Rename(log_, backup_, Clock::now(), nullptr), 0);
  EXPECT_EQ(ReadBytes(backup_), "vorher\r\n");
  EXPECT_EQ(protokoll_test::ListDirectory(dir_.Path()), "PROTOKOL.BAK");
  // The lock went along with the file.
  EXPECT_EQ(Files().OpenForAppend(backup_, Clock::now(), &other, &facts), ERROR_LOCK_VIOLATION);

  Files().Unlock(lock, nullptr);
  start = Clock::now();
  EXPECT_EQ(Files().OpenForAppend(backup_, start, &other, &facts), 0);
  EXPECT_EQ(facts.size, 8);
  Files().Close(other);
}

TEST_F(LogLock, IsNotTakenWhereTheNameLeadsToAnotherFileOrToNone) {
  WriteBytes(dir_ / "ANDERE.TXT", "andere\r\n");
  struct Case {
    const char* what;
    std::string name;
  };
  for (const Case& other : {Case{"another file", (dir_ / "ANDERE.TXT").string()},
                            Case{"no file", (dir_ / "FEHLT.TXT").string()}}) {
    SCOPED_TRACE(other.what);
    OpenLog log(log_);
    ASSERT_EQ(log.Error(), 0);
    rtl::FileHandle lock = rtl::kNoFile;
    EXPECT_EQ(log.Lock(other.name, Clock::now() + kShortWait, &lock), rtl::kFileNotFound);
    EXPECT_NE(log.Handle(), rtl::kNoFile) << "a failed lock leaves the log to its opener";
    EXPECT_EQ(lock, rtl::kNoFile);
    log.Close();
    // Neither file is locked: another writer opens and locks each at once.
    for (const std::string& name : {log_, (dir_ / "ANDERE.TXT").string()}) {
      OpenLog next(name);
      EXPECT_EQ(next.Error(), 0) << name;
      if (next.Error() != 0) continue;
      EXPECT_EQ(next.Lock(name, Clock::now(), &lock), 0) << name;
      if (lock != rtl::kNoFile) Files().Unlock(lock, nullptr);
    }
  }
}

// The log open as a writer has it while another program holds the lock: the
// other program closed the log, and this open does not look at the lock.
class LockedByAnotherProgram : public LogLock {
 protected:
  LockedByAnotherProgram() {
    holder_ = std::make_unique<win32_test::LockHolder>(log_);
    EXPECT_EQ(holder_->Error(), 0u);
    file_ = ::CreateFileA(log_.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    EXPECT_NE(file_, INVALID_HANDLE_VALUE) << ::GetLastError();
  }
  ~LockedByAnotherProgram() override {
    if (file_ != INVALID_HANDLE_VALUE) ::CloseHandle(file_);
  }

  rtl::FileHandle File() const { return rtl::FileHandle{reinterpret_cast<std::intptr_t>(file_)}; }
  // Takes the lock of the log, which takes the log over.
  int Lock(rtl::Deadline deadline, rtl::FileHandle* lock) {
    std::unique_ptr<rtl::LockedNames> names;
    const int result = Files().Lock(File(), {}, log_, deadline, lock, &names);
    if (result == 0) file_ = INVALID_HANDLE_VALUE;
    return result;
  }

  std::unique_ptr<win32_test::LockHolder> holder_;
  HANDLE file_ = INVALID_HANDLE_VALUE;
};

TEST_F(LockedByAnotherProgram, IsWaitedForUntilItLetsGo) {
  const LateRelease release(holder_, kBrief);

  rtl::FileHandle lock = rtl::kNoFile;
  const auto start = Clock::now();
  EXPECT_EQ(Lock(start + rtl::kLockWait, &lock), 0);
  const Seconds waited = Since(start);
  EXPECT_GE(waited, kBrief * 0.8) << "did not meet the other program's lock";
  EXPECT_LT(waited, Seconds(rtl::kLockWait));
  Files().Unlock(lock, nullptr);
}

TEST_F(LockedByAnotherProgram, GivesLockViolationAtTheDeadline) {
  rtl::FileHandle lock = rtl::kNoFile;
  const auto start = Clock::now();
  EXPECT_EQ(Lock(start + kShortWait, &lock), ERROR_LOCK_VIOLATION);
  const Seconds waited = Since(start);
  EXPECT_GE(waited, Seconds(kShortWait));
  EXPECT_LT(waited, kShortWait + kRoom);
  EXPECT_EQ(lock, rtl::kNoFile);
}

TEST_F(LockedByAnotherProgram, GoesWithItsHolderWhenItIsKilled) {
  holder_->Kill();

  rtl::FileHandle lock = rtl::kNoFile;
  EXPECT_EQ(Lock(Clock::now(), &lock), 0);
  Files().Unlock(lock, nullptr);
}

}  // namespace
