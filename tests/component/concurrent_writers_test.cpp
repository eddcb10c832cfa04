// Several processes and threads writing one log at once, each with a
// component of its own: every line arrives whole, no entry that was written
// without a code is lost but by the single backup itself, every backup is a
// full former log with its header, and nobody is told of a fault that is only
// another writer's rotation.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "busy_cores.h"
#include "child_process.h"
#include "forwarding_file_system.h"
#include "kept_deletions_file_system.h"
#include "log_census.h"
#include "log_test.h"
#include "protokoll/protokoll.h"
#include "scoped_file_system.h"
#include "temp_dir.h"
#include "unnamed_files.h"
#include "writers.h"

namespace protokoll_test {
namespace {

namespace fs = std::filesystem;

constexpr int kEntriesEach = 3000;

using ConcurrentWriters = LogTest;

TEST_F(ConcurrentWriters, EveryLineOfBothProcessesArrivesWhole) {
  log_.SetCount(INT32_MAX);  // no rotation in between
  log_.SetText("Start");     // the log exists before the two begin

  auto writer = [this](int number) {
    return [this, number] {
      return WriteAsWriter({dir_.Name(), INT32_MAX}, number, kEntriesEach).codes;
    };
  };
  ChildProcess a(writer(0));
  ChildProcess b(writer(1));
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
  int next[2] = {0, 0};
  for (std::size_t i = 7; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    // Each process's lines come whole and in its own order.
    const int name = line == EntryLine(WriterEntry(0, next[0]))   ? 0
                     : line == EntryLine(WriterEntry(1, next[1])) ? 1
                                                                  : -1;
    ASSERT_NE(name, -1) << "torn or out of order, line " << i << ": " << line;
    ++next[name];
  }
  EXPECT_EQ(next[0], kEntriesEach);
  EXPECT_EQ(next[1], kEntriesEach);
}

// Deletes the log just before an entry line reaches it, as another writer
// does that rotates it away and drops it as the old backup at once.
class DeletedWhileAppending final : public ForwardingFileSystem {
 public:
  explicit DeletedWhileAppending(fs::path log) : log_(std::move(log)) {}

  int OpenForAppend(std::string_view name, rtl::Deadline deadline, rtl::FileHandle* file,
                    rtl::FileFacts* facts) override {
    appending_ = true;
    return inner_.OpenForAppend(name, deadline, file, facts);
  }
  int Write(rtl::FileHandle file, std::string_view bytes) override {
    if (std::exchange(appending_, false)) fs::remove(log_);
    return inner_.Write(file, bytes);
  }

 private:
  fs::path log_;
  bool appending_ = false;
};

TEST_F(ConcurrentWriters, AnEntryWhoseLogIsDeletedWhileItIsWrittenGoesToTheNextLog) {
  log_.SetText("Start");
  DeletedWhileAppending files(LogPath());
  ScopedFileSystem installed(&files);

  log_.SetText("nicht verloren");

  EXPECT_TRUE(codes_.empty());
  EXPECT_EQ(ReadBytes(LogPath()), Joined(NewLogLines(kCreated, "nicht verloren")));
}

// Says of every file that it has no name left, as a file system may that
// reports a stale link count after a publish by link and unlink.
class StaleLinkCounts final : public ForwardingFileSystem {
 public:
  bool HasName(rtl::FileHandle) override { return false; }
};

TEST_F(ConcurrentWriters, ANewLogTakesTheEntryOnceWhateverTheLinkCountSays) {
  StaleLinkCounts files;
  ScopedFileSystem installed(&files);

  log_.SetText("einmal");

  EXPECT_TRUE(codes_.empty());
  EXPECT_EQ(ReadBytes(LogPath()), Joined(NewLogLines(kCreated, "einmal")));
}

// Several writers rotating one log. Count 1024 makes a rotation every few
// entries, so rotations of different writers meet all the time.
class SeveralWriters : public LogTest {
 protected:
  static constexpr int kWriters = 4;
  static constexpr int kEntries = 2000;
  static constexpr std::int32_t kCount = 1024;

  // One writer's entries; the codes it was told, "" for none.
  std::string Write(int writer) const {
    return WriteAsWriter({folder_, kCount, filename_, backupsuffix_}, writer, kEntries).codes;
  }

  // With `without_unnamed_files`, each process's kernel refuses unnamed files,
  // as a file system without them does. Writer w runs as `user_of(w)`.
  void WriteInProcesses(
      bool without_unnamed_files = false, const std::function<ChildProcess::User(int)>& user_of =
                                              [](int) { return ChildProcess::User::kSame; }) {
    std::vector<std::unique_ptr<ChildProcess>> children;
    for (int w = 0; w < writers_; ++w) {
      children.push_back(std::make_unique<ChildProcess>(
          [this, w, without_unnamed_files] {
            std::string reason;
            if (without_unnamed_files && !RefuseUnnamedFiles(&reason)) return reason;
            // Files that every writer may write, whoever made them.
            if (in_shared_folder_) ::umask(0);
            return Write(w);
          },
          user_of(w)));
    }
    for (int w = 0; w < writers_; ++w) {
      const ChildResult result = children[w]->Wait();
      EXPECT_TRUE(result.succeeded) << "writer " << w << ": " << result.output;
      EXPECT_EQ(result.output, "") << "writer " << w << " was told codes";
    }
  }

  void WriteInThreads() {
    std::vector<std::string> codes(writers_);
    std::vector<std::thread> threads;
    for (int w = 0; w < writers_; ++w) {
      threads.emplace_back([this, w, &codes] { codes[w] = Write(w); });
    }
    for (std::thread& thread : threads) thread.join();
    for (int w = 0; w < writers_; ++w) EXPECT_EQ(codes[w], "") << "writer " << w;
  }

  // Writers as `user_of` says in a folder of the system's temporary one, which
  // every user can reach, with `mode` as its permissions (and, with
  // `nobodys_group`, the group of the user nobody); then every entry of every
  // writer is there, once, the backups dropped on the way counted too.
  void WriteInSharedFolder(fs::perms mode, const std::function<ChildProcess::User(int)>& user_of,
                           bool nobodys_group = false) {
    TempDir folder(fs::temp_directory_path());
    KeptDeletionsFileSystem kept(folder / "dropped");
    ScopedFileSystem installed(&kept);
    fs::permissions(kept.Folder(), fs::perms::all);
    if (nobodys_group) {
      ASSERT_EQ(::chown(folder.Path().c_str(), static_cast<uid_t>(-1), NobodyGid()), 0);
    }
    fs::permissions(folder.Path(), mode);
    folder_ = folder.Name();
    in_shared_folder_ = true;

    WriteInProcesses(/*without_unnamed_files=*/false, user_of);

    fs::permissions(folder.Path(), fs::perms::owner_all);  // to be read and removed again
    ExpectEveryEntry(Census(&kept, folder / "PROTOKOL.TXT", folder / "PROTOKOL.BAK"));
  }

  // The log and its backup (in the test's folder unless given); with `kept`,
  // the backups dropped on the way too.
  LogCensus Census(const KeptDeletionsFileSystem* kept = nullptr, fs::path log = {},
                   fs::path backup = {}) const {
    return CensusOf(log.empty() ? LogPath() : log, backup.empty() ? BackupPath() : backup, kCount,
                    kept ? kept->Folder() : fs::path());
  }

  // Every entry of every writer is there, once.
  void ExpectEveryEntry(const LogCensus& census) const {
    EXPECT_EQ(census.Faults(), std::vector<std::string>{});
    for (int w = 0; w < writers_; ++w) {
      EXPECT_EQ(census.Lost(w, kEntries, /*all_kept=*/true), 0) << "writer " << w;
    }
    EXPECT_EQ(census.Duplicates(), 0);
  }

  // The clock of the fixture counts its readings, which threads must not share.
  ScopedClock system_clock_{nullptr};
  std::string folder_ = dir_.Name();
  std::string filename_ = "PROTOKOL.TXT";
  std::string backupsuffix_ = "BAK";
  int writers_ = kWriters;
  bool in_shared_folder_ = false;
};

TEST_F(SeveralWriters, ProcessesKeepEveryEntryAndEveryBackupIsAFullFormerLog) {
  KeptDeletionsFileSystem kept(dir_ / "dropped");
  ScopedFileSystem installed(&kept);
  WriteInProcesses();
  ExpectEveryEntry(Census(&kept));
}

TEST_F(SeveralWriters, ThreadsKeepEveryEntryAndEveryBackupIsAFullFormerLog) {
  KeptDeletionsFileSystem kept(dir_ / "dropped");
  ScopedFileSystem installed(&kept);
  WriteInThreads();
  ExpectEveryEntry(Census(&kept));
}

TEST_F(SeveralWriters, WithoutUnnamedFilesKeepEveryEntryAndEveryBackupIsAFullFormerLog) {
  std::string reason;
  ChildProcess probe([&] { return RefuseUnnamedFiles(&reason) ? std::string() : reason; });
  if (const ChildResult result = probe.Wait(); !result.output.empty())
    GTEST_SKIP() << result.output;

  KeptDeletionsFileSystem kept(dir_ / "dropped");
  ScopedFileSystem installed(&kept);
  WriteInProcesses(/*without_unnamed_files=*/true);
  ExpectEveryEntry(Census(&kept));
  // Each new log was written under a name of its own and renamed: none is left.
  EXPECT_EQ(ListDirectory(dir_.Path()), "PROTOKOL.BAK PROTOKOL.TXT dropped");
}

TEST_F(SeveralWriters, InAFolderTheyMayNotReadKeepEveryEntry) {
  // Writers that may write in the folder but not read it lock each log they
  // replace by the log itself. Root may read any folder: there the writers
  // are the user nobody, in a folder of the system's temporary one, where
  // that user can reach it.
  const bool root = ::geteuid() == 0;
  if (std::string reason; root && !CanRunAsNobody(&reason)) GTEST_SKIP() << reason;
  constexpr fs::perms kWriteAndSearch = fs::perms::owner_write | fs::perms::owner_exec |
                                        fs::perms::group_write | fs::perms::group_exec |
                                        fs::perms::others_write | fs::perms::others_exec;
  WriteInSharedFolder(kWriteAndSearch, [root](int) {
    return root ? ChildProcess::User::kNobody : ChildProcess::User::kSame;
  });
}

TEST_F(SeveralWriters, WithRealDeletesOnlyTheSingleBackupRuleTakesEntries) {
  // Without the kept backups, what went with them is not known; but after a
  // writer's first entry still there, every later one of it is.
  WriteInProcesses();
  const LogCensus census = Census();
  EXPECT_EQ(census.Faults(), std::vector<std::string>{});
  for (int w = 0; w < writers_; ++w) EXPECT_EQ(census.Lost(w, kEntries), 0) << "writer " << w;
  EXPECT_EQ(census.Duplicates(), 0);
  EXPECT_EQ(ListDirectory(dir_.Path()), "PROTOKOL.BAK PROTOKOL.TXT");
}

TEST_F(SeveralWriters, EightProcessesOnABusyMachineAreToldNothingAndKeepEveryEntry) {
  // Every core busy: a writer is often stopped between two of its steps, so
  // that another one renames the log meanwhile.
  const BusyCores busy;
  writers_ = 8;
  KeptDeletionsFileSystem kept(dir_ / "dropped");
  ScopedFileSystem installed(&kept);
  WriteInProcesses();
  ExpectEveryEntry(Census(&kept));
}

TEST_F(SeveralWriters, TwoUsersInAGroupFolderOnlyOneMayReadKeepEveryEntry) {
  // A group folder, where several users share a log: root may read it, the
  // user nobody, of its group, may only write and search it. Both take the
  // same lock, every rotation leaves a log that both may write, and every
  // backup is a full former log.
  if (std::string reason; !CanRunAsNobody(&reason)) GTEST_SKIP() << reason;
  writers_ = 8;
  WriteInSharedFolder(
      fs::perms::owner_all | fs::perms::group_write | fs::perms::group_exec |
          fs::perms::set_gid,  // 2730
      [](int w) { return w % 2 == 0 ? ChildProcess::User::kSame : ChildProcess::User::kNobody; },
      /*nobodys_group=*/true);
}

}  // namespace
}  // namespace protokoll_test
