// Folders that others may write or hold: a symbolic link another user planted
// as the log, a FIFO in the log's place, another program holding the log's lock
// or every flock it can take, and files that ended writers left behind. In each
// the entry is written or its writer told, the call returns, and nothing but
// the log and its backup is touched.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "child_process.h"
#include "held_lock.h"
#include "holder.h"
#include "log_test.h"
#include "protokoll/log_file_names.h"
#include "protokoll/protokoll.h"
#include "protokoll/rtl/file_system.h"
#include "temp_dir.h"
#include "unnamed_files.h"

namespace protokoll_test {
namespace {

namespace fs = std::filesystem;

// A folder under the system's temporary one, which every user can reach.
class SharedFolder : public LogTest {
 protected:
  void UseFolder(fs::perms mode) {
    fs::permissions(folder_.Path(), mode);
    log_.SetPath(folder_.Name());
  }
  fs::path SharedLog() const { return folder_ / "PROTOKOL.TXT"; }

  TempDir folder_{fs::temp_directory_path()};
};

const fs::perms kEveryoneWrites = fs::perms::all;                            // 0777
const fs::perms kSticky = fs::perms::all | fs::perms::sticky_bit;            // 1777
const fs::perms kOwnerOnly = fs::perms::owner_all | fs::perms::group_exec |  // 0755
                             fs::perms::others_read | fs::perms::others_exec;

class PlantedLink : public SharedFolder, public ::testing::WithParamInterface<fs::perms> {};

TEST_P(PlantedLink, IsNotFollowedAndItsTargetStaysAsItWas) {
  if (std::string reason; !CanRunAsNobody(&reason)) GTEST_SKIP() << reason;
  const fs::path target = dir_ / "passwd";  // root's, and no one else may write it
  WriteBytes(target, "root:x:0:0\n");
  fs::permissions(dir_.Path(), kOwnerOnly);
  UseFolder(GetParam());
  ChildProcess plant(
      [&] {
        std::error_code error;
        fs::create_symlink(target, SharedLog(), error);
        return error ? error.message() : std::string();
      },
      ChildProcess::User::kNobody);
  ASSERT_EQ(plant.Wait().output, "");

  EXPECT_EQ(Write("Eintrag"), Codes{TProtokoll::kOpenFailed});
  EXPECT_EQ(ReadBytes(target), "root:x:0:0\n");
  EXPECT_TRUE(fs::is_symlink(SharedLog()));
}

// Sticky as /tmp is, and without the sticky bit, where the system's own
// protection does not reach.
INSTANTIATE_TEST_SUITE_P(Folders, PlantedLink, ::testing::Values(kSticky, kEveryoneWrites),
                         [](const auto& info) {
                           return info.param == kSticky ? "Sticky" : "EveryoneWrites";
                         });

TEST_F(SharedFolder, ALinkOfTheCallersOwnIsFollowed) {
  const fs::path target = dir_ / "ZIEL.TXT";
  WriteBytes(target, "");
  UseFolder(kEveryoneWrites);
  fs::create_symlink(target, SharedLog());

  EXPECT_EQ(Write("Eintrag"), Codes{});
  EXPECT_EQ(ReadBytes(target), EntryLine("Eintrag") + "\r\n");
}

TEST_F(SharedFolder, AFifoAsTheLogGetsCode6AtOnceAndNothingOfTheEntry) {
  UseFolder(kOwnerOnly);
  ASSERT_EQ(::mkfifo(SharedLog().c_str(), 0666), 0);
  // No reader: an open for writing would wait for one.
  EXPECT_EQ(Write("ohne Leser"), Codes{TProtokoll::kOpenFailed});

  // A reader: the entry would go into the pipe and be gone.
  const int reader = ::open(SharedLog().c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(Write("mit Leser"), Codes{TProtokoll::kOpenFailed});
  char byte;
  EXPECT_LE(::read(reader, &byte, 1), 0) << "the entry went into the FIFO";
  ::close(reader);
}

TEST_F(SharedFolder, ALockHeldByAnotherProgramPastTheBoundGivesCode6AndTheLogStays) {
  UseFolder(kEveryoneWrites);
  log_.SetCount(1024);
  const std::string full = AnotherProgramsLines(1100);
  WriteBytes(SharedLog(), full);
  const std::string name = protokoll::LogFileName(log_.Path(), log_.Filename());
  const Holder holder(
      [name] {
        // Held until the process ends, as by a writer that hangs mid-rotation.
        static HeldLock* lock = new HeldLock(name);
        return lock->Error() == 0 ? std::string() : "lock " + std::to_string(lock->Error());
      },
      ChildProcess::User::kSame);
  ASSERT_TRUE(holder.Holds());

  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(Write("wartet nicht ewig"), Codes{TProtokoll::kOpenFailed});
  const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - start;
  // Two seconds, as a user counts them, not as a constant of the code says.
  EXPECT_GE(waited.count(), 1.9);
  EXPECT_LE(waited.count(), 2.5);
  EXPECT_EQ(ReadBytes(SharedLog()), full);
  EXPECT_FALSE(fs::exists(folder_ / "PROTOKOL.BAK"));
}

TEST_F(SharedFolder, FlocksThatAnotherUserHoldsOnEveryFileAndTheFolderStopNoRotation) {
  if (std::string reason; !CanRunAsNobody(&reason)) GTEST_SKIP() << reason;
  UseFolder(kEveryoneWrites);
  log_.SetCount(1024);
  const std::string full = AnotherProgramsLines(1100);
  WriteBytes(SharedLog(), full);
  WriteBytes(folder_ / "PROTOKOL.BAK", "alt");
  const fs::path folder = folder_.Path();
  const Holder holder(
      [folder] {
        for (const fs::path& path : {folder, folder / "PROTOKOL.TXT", folder / "PROTOKOL.BAK"}) {
          const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
          if (fd < 0 || ::flock(fd, LOCK_EX | LOCK_NB) != 0) return "flock " + path.string();
        }
        return std::string();
      },
      ChildProcess::User::kNobody);
  ASSERT_TRUE(holder.Holds());

  EXPECT_EQ(Write("gedreht"), Codes{});
  EXPECT_EQ(ReadBytes(folder_ / "PROTOKOL.BAK"), full);
  EXPECT_EQ(ReadBytes(SharedLog()), Joined(NewLogLines(kRotated, "gedreht")));
}

// A process number that no process has any more.
pid_t EndedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  return pid;
}

// Files beside the log: in-progress files of writers that were killed, one of
// a writer that still lives and holds it, and files of the user's that only
// look like some (a month's log, a number like a process's).
class LeftFiles : public LogTest, public ::testing::WithParamInterface<bool> {
 protected:
  static constexpr const char* kAbandoned = "PROTOKOL.TXT.~TProtokoll-0000beef";
  static constexpr const char* kHeld = "PROTOKOL.TXT.~TProtokoll-1234abcd";
  std::vector<std::string> UsersFiles() const {
    return {"PROTOKOL.TXT.2025-12", "PROTOKOL.TXT.20251225-1",
            "PROTOKOL.TXT." + std::to_string(EndedProcess()) + "-1"};
  }
};

TEST_P(LeftFiles, OnlyThoseThatKilledWritersLeftGoAndOnlyWhereSuchFilesAreMade) {
  const bool unnamed_files = GetParam();
  log_.SetCount(1024);
  WriteBytes(LogPath(), AnotherProgramsLines(1100));
  const std::vector<std::string> users = UsersFiles();
  for (const std::string& leaf : users) WriteBytes(dir_ / leaf, "meins");
  WriteBytes(dir_ / kAbandoned, "halb");
  WriteBytes(dir_ / kHeld, "halb");
  const fs::path held = dir_ / kHeld;
  const Holder writer(
      [held] {
        const int fd = ::open(held.c_str(), O_WRONLY | O_CLOEXEC);
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        return fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &lock) == 0 ? std::string() : "no lock";
      },
      ChildProcess::User::kSame);
  ASSERT_TRUE(writer.Holds());

  ChildProcess rotation([&] {
    std::string reason;
    if (!unnamed_files && !RefuseUnnamedFiles(&reason)) return "skip: " + reason;
    const Codes codes = Write("gedreht");
    return codes.empty() ? std::string() : "codes told";
  });
  const ChildResult result = rotation.Wait();
  ASSERT_TRUE(result.succeeded) << result.output;
  if (result.output.starts_with("skip: ")) GTEST_SKIP() << result.output.substr(6);
  ASSERT_EQ(result.output, "");

  EXPECT_TRUE(fs::exists(BackupPath()));
  for (const std::string& leaf : users) EXPECT_EQ(ReadBytes(dir_ / leaf), "meins") << leaf;
  EXPECT_TRUE(fs::exists(held));
  // Where unnamed files work, no writer makes such files, and none looks.
  EXPECT_EQ(fs::exists(dir_ / kAbandoned), unnamed_files);
}

INSTANTIATE_TEST_SUITE_P(FileSystems, LeftFiles, ::testing::Bool(), [](const auto& info) {
  return info.param ? "WithUnnamedFiles" : "WithoutUnnamedFiles";
});

}  // namespace
}  // namespace protokoll_test
