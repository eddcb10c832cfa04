// Paths that another user prepared: files named like the component's own
// beside the log, a folder link into a folder only root may enter, a hard link
// to root's file, another user's log where every user may write, and a group
// folder that root and another user share through many rotations. Nothing is
// written, created or deleted where another user points the writer, and a
// shared log stays writable by every user who shares it.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "child_process.h"
#include "kept_deletions_file_system.h"
#include "log_census.h"
#include "log_test.h"
#include "named_cases.h"
#include "protokoll/protokoll.h"
#include "scoped_file_system.h"
#include "temp_dir.h"
#include "unnamed_files.h"
#include "writers.h"

namespace protokoll_test {
namespace {

using protokoll_test::PrintTo;
namespace fs = std::filesystem;

constexpr mode_t kEveryoneWrites = 0777;
constexpr mode_t kSticky = 01777;
constexpr mode_t kGroupShares = 02775;  // setgid, the group may write, others not
constexpr uid_t kThirdUser = 12345;     // neither root nor nobody nor a folder's owner

struct stat StatOf(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) info.st_ino = 0;
  return info;
}

// Every file of a folder and its bytes, to see that nothing there changed.
std::map<std::string, std::string> ContentsOf(const fs::path& folder) {
  std::map<std::string, std::string> contents;
  for (const auto& entry : fs::directory_iterator(folder)) {
    contents[entry.path().filename().string()] = ReadBytes(entry.path());
  }
  return contents;
}

// A process number that no process has any more.
pid_t EndedProcess() {
  const pid_t pid = ::fork();
  if (pid == 0) ::_exit(0);
  while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
  }
  return pid;
}

// One entry written as the user nobody: the codes it was told, "" for none.
std::string WriteAsNobody(const fs::path& folder, std::int32_t count, const std::string& text) {
  ChildProcess child(
      [&] {
        ::umask(002);
        TProtokoll log(nullptr);
        std::string codes;
        log.SetPath(folder.string());
        log.SetCount(count);
        log.SetOnError([&](std::int32_t code) { codes += std::to_string(code) + " "; });
        log.SetEnabled(true);
        log.SetText(text);
        return codes;
      },
      ChildProcess::User::kNobody);
  const ChildResult result = child.Wait();
  return result.succeeded ? result.output : "failed: " + result.output;
}

// Something done as the user nobody: "" or what went wrong.
std::string AsNobody(const std::function<std::string()>& body) {
  ChildProcess child(body, ChildProcess::User::kNobody);
  const ChildResult result = child.Wait();
  return result.succeeded ? result.output : "failed: " + result.output;
}

class OthersFolder : public LogTest {
 protected:
  void SetUp() override {
    if (std::string reason; !CanRunAsNobody(&reason)) GTEST_SKIP() << reason;
  }
  // A folder of root's in the test's folder, which every user may reach.
  fs::path Folder(const std::string& leaf, mode_t mode, gid_t group = 0) {
    const fs::path folder = dir_ / leaf;
    fs::create_directory(folder);
    EXPECT_EQ(::chown(folder.c_str(), 0, group), 0);
    EXPECT_EQ(::chmod(folder.c_str(), mode), 0);
    return folder;
  }
};

// Files of the user nobody beside root's log in a folder every user may write,
// named as the component's files are named or nearly so: none of them goes,
// however many rotations there are, with unnamed files or without.
class NamedLikeOurs : public OthersFolder, public ::testing::WithParamInterface<bool> {};

TEST_P(NamedLikeOurs, NobodysFilesStayThroughFiveRotationsOfRootsLog) {
  const bool unnamed_files = GetParam();
  const fs::path folder = Folder("alle", kSticky);
  const fs::path outside = dir_ / "ROOTS.TXT";
  WriteBytes(outside, "root allein\n");
  const std::vector<std::string> nobodys = {
      "PROTOKOL.TXT.2025-12",
      "PROTOKOL.TXT.20251225-1",
      "PROTOKOL.TXT." + std::to_string(EndedProcess()) + "-1",
      "PROTOKOL.TXT.~TProtokoll-0000beef",  // our name, its lock free, but not ours
      "PROTOKOL.TXT.~TProtokoll-1234abcd",
  };
  constexpr const char* kLinkLikeOurs = "PROTOKOL.TXT.~TProtokoll-5555aaaa";
  ASSERT_EQ(AsNobody([&] {
              for (const std::string& leaf : nobodys) WriteBytes(folder / leaf, "von nobody");
              std::error_code error;
              fs::create_symlink(outside, folder / kLinkLikeOurs, error);
              return error ? error.message() : std::string();
            }),
            "");
  // Root's own file of that name, left by a killed writer: it goes where such
  // files are made, which shows that the folder was looked through.
  constexpr const char* kRootsAbandoned = "PROTOKOL.TXT.~TProtokoll-0000dead";
  WriteBytes(folder / kRootsAbandoned, "halb");
  log_.SetPath(folder.string());
  log_.SetCount(1024);

  ChildProcess rotations([&] {
    std::string reason;
    if (!unnamed_files && !RefuseUnnamedFiles(&reason)) return "skip: " + reason;
    int rotated = 0;
    ino_t log = 0;
    for (int i = 0; i < 500 && rotated < 5; ++i) {
      if (!Write("Eintrag " + std::to_string(i)).empty()) return std::string("codes told");
      const ino_t now = StatOf(folder / "PROTOKOL.TXT").st_ino;
      if (log != 0 && now != log) ++rotated;
      log = now;
    }
    return rotated == 5 ? std::string() : "rotated " + std::to_string(rotated) + " times";
  });
  const ChildResult result = rotations.Wait();
  ASSERT_TRUE(result.succeeded) << result.output;
  if (result.output.starts_with("skip: ")) GTEST_SKIP() << result.output.substr(6);
  ASSERT_EQ(result.output, "");

  for (const std::string& leaf : nobodys) {
    EXPECT_EQ(ReadBytes(folder / leaf), "von nobody") << leaf;
    EXPECT_EQ(StatOf(folder / leaf).st_uid, NobodyUid()) << leaf;
  }
  EXPECT_TRUE(fs::is_symlink(folder / kLinkLikeOurs));
  EXPECT_EQ(ReadBytes(outside), "root allein\n");
  EXPECT_EQ(fs::exists(folder / kRootsAbandoned), unnamed_files);
  // Beside them only the log and its backup, no file of a writer's own.
  std::vector<std::string> others;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string leaf = entry.path().filename().string();
    if (std::find(nobodys.begin(), nobodys.end(), leaf) == nobodys.end() && leaf != kLinkLikeOurs &&
        leaf != kRootsAbandoned) {
      others.push_back(leaf);
    }
  }
  std::sort(others.begin(), others.end());
  EXPECT_EQ(others, (std::vector<std::string>{"PROTOKOL.BAK", "PROTOKOL.TXT"}));
}

INSTANTIATE_TEST_SUITE_P(FileSystems, NamedLikeOurs, ::testing::Bool(), [](const auto& info) {
  return info.param ? "WithUnnamedFiles" : "WithoutUnnamedFiles";
});

// A folder link that nobody planted where root's log is to be: it leads into
// a folder that only root may enter, which holds root's backup and, in some
// rows, a full log. Following it would create a log there, or delete the
// backup and rename the log.
struct PlantedFolderLinkCase {
  const char* name;
  mode_t mode;         // of the folder that holds the link
  bool nobodys_group;  // the folder's group is nobody's, so that nobody is a member
  bool full_log;       // the root-only folder holds a full log
  std::int32_t code;
};

class PlantedFolderLink : public OthersFolder,
                          public ::testing::WithParamInterface<PlantedFolderLinkCase> {};

TEST_P(PlantedFolderLink, IsNotFollowedAndNothingInTheFolderBehindItChanges) {
  const PlantedFolderLinkCase row = GetParam();
  const fs::path secret = Folder("geheim", 0700);
  WriteBytes(secret / "PROTOKOL.BAK", "die Sicherung von root");
  if (row.full_log) WriteBytes(secret / "PROTOKOL.TXT", AnotherProgramsLines(1100));
  const std::map<std::string, std::string> before = ContentsOf(secret);
  const fs::path shared = Folder("sf", row.mode, row.nobodys_group ? NobodyGid() : 0);
  ASSERT_EQ(AsNobody([&] {
              std::error_code error;
              fs::create_directory_symlink(secret, shared / "sub", error);
              return error ? error.message() : std::string();
            }),
            "");
  log_.SetPath((shared / "sub").string());
  log_.SetCount(1024);

  EXPECT_EQ(Write("durch den Link"), Codes{row.code});
  EXPECT_EQ(ContentsOf(secret), before);
  EXPECT_TRUE(fs::is_symlink(shared / "sub"));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PlantedFolderLink,
    ::testing::Values(
        PlantedFolderLinkCase{"EveryoneWritesNewLog", kEveryoneWrites, false, false,
                              TProtokoll::kCreateFailed},
        PlantedFolderLinkCase{"EveryoneWritesFullLog", kEveryoneWrites, false, true,
                              TProtokoll::kOpenFailed},
        PlantedFolderLinkCase{"GroupSharesNewLog", kGroupShares, true, false,
                              TProtokoll::kCreateFailed},
        PlantedFolderLinkCase{"GroupSharesFullLog", kGroupShares, true, true,
                              TProtokoll::kOpenFailed},
        PlantedFolderLinkCase{"StickyNewLog", kSticky, false, false, TProtokoll::kCreateFailed},
        PlantedFolderLinkCase{"StickyFullLog", kSticky, false, true, TProtokoll::kOpenFailed}),
    protokoll_test::CaseName());

// A system setting under /proc/sys for one scope, put back however the scope
// ends. The setting is the whole machine's: test processes that change it
// take turns by a lock of their own, so that none reads another's value as
// the one to put back.
class ScopedSysctl {
 public:
  ScopedSysctl(const char* path, const std::string& value) : path_(path) {
    const fs::path turns = fs::temp_directory_path() / "protokoll-tests-sysctl.lock";
    turn_ = ::open(turns.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (turn_ < 0) return;
    while (::flock(turn_, LOCK_EX) != 0) {
      if (errno != EINTR) return;
    }
    std::ifstream in(path_);
    if (!std::getline(in, before_)) return;
    std::ofstream out(path_);
    out << value << "\n";
    out.flush();
    set_ = static_cast<bool>(out);
  }
  ScopedSysctl(const ScopedSysctl&) = delete;
  ScopedSysctl& operator=(const ScopedSysctl&) = delete;
  ~ScopedSysctl() {
    if (set_) {
      std::ofstream out(path_);
      out << before_ << "\n";
    }
    if (turn_ >= 0) ::close(turn_);  // the next one's turn
  }
  bool Set() const { return set_; }

 private:
  std::string path_;
  std::string before_;
  int turn_ = -1;
  bool set_ = false;
};

struct PlantedHardLinkCase {
  const char* name;
  mode_t mode;
  std::size_t target_size;  // at Count or past it, the log would be rotated
};

class PlantedHardLink : public OthersFolder,
                        public ::testing::WithParamInterface<PlantedHardLinkCase> {};

TEST_P(PlantedHardLink, ToRootsFileGetsCode6AndTheFileStays) {
  const PlantedHardLinkCase row = GetParam();
  // Root's file, that no one else may read or write, in a folder all may search.
  const fs::path target = Folder("aussen", 0755) / "SCHATTEN";
  WriteBytes(target, AnotherProgramsLines(row.target_size));
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  const std::string before = ReadBytes(target);
  const fs::path shared = Folder("sf", row.mode);
  {
    // The system's own protection off for as long as the link takes.
    ScopedSysctl unprotected("/proc/sys/fs/protected_hardlinks", "0");
    if (!unprotected.Set()) GTEST_SKIP() << "fs.protected_hardlinks cannot be changed here";
    ASSERT_EQ(AsNobody([&] {
                return ::link(target.c_str(), (shared / "PROTOKOL.TXT").c_str()) == 0
                           ? std::string()
                           : std::string("link: ") + std::strerror(errno);
              }),
              "");
  }
  log_.SetPath(shared.string());
  log_.SetCount(1024);

  EXPECT_EQ(Write("in fremde Datei"), Codes{TProtokoll::kOpenFailed});
  EXPECT_EQ(ReadBytes(target), before);
  EXPECT_EQ(StatOf(target).st_nlink, 2u);
  EXPECT_EQ(StatOf(shared / "PROTOKOL.TXT").st_ino, StatOf(target).st_ino);
  EXPECT_FALSE(fs::exists(shared / "PROTOKOL.BAK"));
}

INSTANTIATE_TEST_SUITE_P(
    Folders, PlantedHardLink,
    ::testing::Values(PlantedHardLinkCase{"Sticky", kSticky, 100},
                      PlantedHardLinkCase{"StickyFull", kSticky, 1100},
                      PlantedHardLinkCase{"EveryoneWrites", kEveryoneWrites, 100},
                      PlantedHardLinkCase{"EveryoneWritesFull", kEveryoneWrites, 1100}),
    protokoll_test::CaseName());

// A log that one user left in a folder of root's that every user may write,
// and another user's entry to it.
enum class Writer { kRoot, kNobody };
struct ForeignLogCase {
  const char* name;
  mode_t mode;
  uid_t (*owner)();  // of the log
  Writer writer;
  bool used;
};

uid_t Root() {
  return 0;
}
uid_t Third() {
  return kThirdUser;
}

class LogInASharedFolder : public OthersFolder,
                           public ::testing::WithParamInterface<ForeignLogCase> {};

TEST_P(LogInASharedFolder, IsUsedOnlyWhenItIsTheWritersOrTheFolderOwnersOwn) {
  const ForeignLogCase row = GetParam();
  const fs::path folder = Folder("alle", row.mode);
  const fs::path log = folder / "PROTOKOL.TXT";
  const std::string before = "ein Protokoll\r\n";
  WriteBytes(log, before);
  ASSERT_EQ(::chown(log.c_str(), row.owner(), static_cast<gid_t>(-1)), 0);
  ASSERT_EQ(::chmod(log.c_str(), 0666), 0);  // the bits let every user write it

  std::string told;
  if (row.writer == Writer::kRoot) {
    log_.SetPath(folder.string());
    for (const std::int32_t code : Write("Eintrag")) told += std::to_string(code) + " ";
  } else {
    told = WriteAsNobody(folder, 32000, "Eintrag");
  }

  if (row.used) {
    EXPECT_EQ(told, "");
    EXPECT_EQ(ReadBytes(log), before + EntryLine("Eintrag") + "\r\n");
  } else {
    EXPECT_EQ(told, "6 ");
    EXPECT_EQ(ReadBytes(log), before);
  }
  EXPECT_EQ(StatOf(log).st_uid, row.owner());
  EXPECT_EQ(fs::exists(folder / "PROTOKOL.BAK"), false);
}

INSTANTIATE_TEST_SUITE_P(
    Owners, LogInASharedFolder,
    ::testing::Values(
        ForeignLogCase{"NobodysToRootEveryoneWrites", kEveryoneWrites, NobodyUid, Writer::kRoot,
                       false},
        ForeignLogCase{"NobodysToRootSticky", kSticky, NobodyUid, Writer::kRoot, false},
        ForeignLogCase{"RootsToRootEveryoneWrites", kEveryoneWrites, Root, Writer::kRoot, true},
        ForeignLogCase{"RootsToRootSticky", kSticky, Root, Writer::kRoot, true},
        ForeignLogCase{"FolderOwnersToNobodyEveryoneWrites", kEveryoneWrites, Root, Writer::kNobody,
                       true},
        ForeignLogCase{"FolderOwnersToNobodySticky", kSticky, Root, Writer::kNobody, true},
        ForeignLogCase{"NobodysToNobodySticky", kSticky, NobodyUid, Writer::kNobody, true},
        ForeignLogCase{"ThirdUsersToNobodyEveryoneWrites", kEveryoneWrites, Third, Writer::kNobody,
                       false},
        ForeignLogCase{"ThirdUsersToNobodySticky", kSticky, Third, Writer::kNobody, false},
        ForeignLogCase{"ThirdUsersToRootSticky", kSticky, Third, Writer::kRoot, false}),
    protokoll_test::CaseName());

// A backup of another user's that a rotation of root's full log would delete.
// Nobody's file, or nobody's symbolic link, as the backup that root's
// rotation would delete.
class ForeignBackup : public OthersFolder,
                      public ::testing::WithParamInterface<std::tuple<mode_t, bool>> {};

TEST_P(ForeignBackup, GetsCode3AndBothFilesStay) {
  const auto [mode, link] = GetParam();
  const fs::path folder = Folder("alle", mode);
  const std::string full = AnotherProgramsLines(1100);
  WriteBytes(folder / "PROTOKOL.TXT", full);
  ASSERT_EQ(AsNobody([&, link = link] {
              if (link) {
                WriteBytes(folder / "ZIEL", "von nobody");
                fs::create_symlink("ZIEL", folder / "PROTOKOL.BAK");
              } else {
                WriteBytes(folder / "PROTOKOL.BAK", "von nobody");
              }
              return std::string();
            }),
            "");
  log_.SetPath(folder.string());
  log_.SetCount(1024);

  EXPECT_EQ(Write("dreht nicht"), Codes{TProtokoll::kDeleteFailed});
  if (link) {
    EXPECT_TRUE(fs::is_symlink(folder / "PROTOKOL.BAK"));
    EXPECT_EQ(ReadBytes(folder / "ZIEL"), "von nobody");
  } else {
    EXPECT_EQ(ReadBytes(folder / "PROTOKOL.BAK"), "von nobody");
  }
  EXPECT_EQ(ReadBytes(folder / "PROTOKOL.TXT"), full);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ForeignBackup,
    ::testing::Combine(::testing::Values(kEveryoneWrites, kSticky), ::testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param) == kSticky ? "Sticky" : "EveryoneWrites") +
             (std::get<1>(info.param) ? "Link" : "File");
    });

// Root's own link, in root's own folder, to nobody's file in a folder every
// user may write: the folder the link leads to is the one whose rule counts.
TEST_F(OthersFolder, ALinkOfTheWritersOwnToAnotherUsersFileWhereEveryUserMayWriteGetsCode6) {
  const fs::path shared = Folder("alle", kSticky);
  const fs::path own = Folder("meins", 0755);
  ASSERT_EQ(AsNobody([&] {
              WriteBytes(shared / "PROTOKOL.TXT", "von nobody\r\n");
              fs::permissions(shared / "PROTOKOL.TXT", fs::perms(0666));
              return std::string();
            }),
            "");
  fs::create_symlink("../alle/PROTOKOL.TXT", own / "PROTOKOL.TXT");
  log_.SetPath(own.string());

  EXPECT_EQ(Write("nicht dort"), Codes{TProtokoll::kOpenFailed});
  EXPECT_EQ(ReadBytes(shared / "PROTOKOL.TXT"), "von nobody\r\n");
}

// A group folder that root and nobody share, nobody's group its group: the
// first log is nobody's, then both write in turn through many rotations.
TEST_F(OthersFolder, AGroupFolderSharedByRootAndNobodyStaysWritableByBothThroughRotations) {
  constexpr std::int32_t kCount = 1024;
  constexpr int kRounds = 60;
  const fs::path folder = Folder("gruppe", 02770, NobodyGid());
  const fs::path log = folder / "PROTOKOL.TXT";
  KeptDeletionsFileSystem kept(dir_ / "dropped");
  ScopedFileSystem installed(&kept);
  fs::permissions(kept.Folder(), fs::perms::all);
  log_.SetPath(folder.string());
  log_.SetCount(kCount);

  std::map<std::string, int> rotations;
  ino_t current = 0;
  // After each entry: the log is nobody's, of nobody's group, with the bits of
  // the first one, whoever rotated it.
  const auto check = [&](const std::string& who, int round) {
    const struct stat info = StatOf(log);
    EXPECT_EQ(info.st_uid, NobodyUid()) << who << " round " << round;
    EXPECT_EQ(info.st_gid, NobodyGid()) << who << " round " << round;
    EXPECT_EQ(info.st_mode & 07777, 0664u) << who << " round " << round;
    if (current != 0 && info.st_ino != current) ++rotations[who];
    current = info.st_ino;
  };
  for (int round = 0; round < kRounds; ++round) {
    ASSERT_EQ(WriteAsNobody(folder, kCount, WriterEntry(1, round)), "") << "round " << round;
    check("nobody", round);
    ASSERT_EQ(Write(WriterEntry(0, round)), Codes{}) << "round " << round;
    check("root", round);
  }
  EXPECT_GE(rotations["root"], 2);
  EXPECT_GE(rotations["nobody"], 2);

  const LogCensus census = CensusOf(log, folder / "PROTOKOL.BAK", kCount, kept.Folder());
  EXPECT_EQ(census.Faults(), std::vector<std::string>{});
  EXPECT_EQ(census.Lost(0, kRounds, /*all_kept=*/true), 0);
  EXPECT_EQ(census.Lost(1, kRounds, /*all_kept=*/true), 0);
  EXPECT_EQ(census.Duplicates(), 0);
}

}  // namespace
}  // namespace protokoll_test
