// The rotation lock as other programs meet it: writers in network and PID
// namespaces of their own take the same lock as the host's, a stranger who
// may not open the log cannot delay it whatever it binds or locks, a reader
// of the log can delay a rotation up to the bound and no further, and a
// storm of signals neither shortens nor lengthens a writer's wait.
#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "child_process.h"
#include "forwarding_file_system.h"
#include "held_lock.h"
#include "holder.h"
#include "log_census.h"
#include "log_test.h"
#include "named_cases.h"
#include "protokoll/log_file_names.h"
#include "protokoll/protokoll.h"
#include "scoped_file_system.h"
#include "temp_dir.h"
#include "writers.h"

#ifndef sigev_notify_thread_id
#define sigev_notify_thread_id _sigev_un._tid
#endif

namespace protokoll_test {
namespace {

using protokoll_test::PrintTo;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The namespace of kind `kind` ("net", "pid") that this process is in.
std::string NamespaceOf(const char* kind) {
  char target[256];
  const std::string link = std::string("/proc/self/ns/") + kind;
  const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
  return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

// The deleted backups kept aside under a random name each: writers in PID
// namespaces of their own share process numbers (each is process 1 of its
// namespace), so a name by process number would be taken twice.
class KeptUnderRandomNames final : public ForwardingFileSystem {
 public:
  explicit KeptUnderRandomNames(fs::path folder) : folder_(std::move(folder)) {
    fs::create_directories(folder_);
  }
  const fs::path& Folder() const { return folder_; }

  int Delete(std::string_view name, rtl::Deadline deadline, rtl::LockedNames* names) override {
    std::uint64_t token = 0;
    if (::getrandom(&token, sizeof token, 0) != sizeof token) return 5;
    char leaf[32];
    std::snprintf(leaf, sizeof leaf, "%016llx", static_cast<unsigned long long>(token));
    return inner_.Rename(name, (folder_ / leaf).string(), deadline, names);
  }

 private:
  fs::path folder_;
};

// Writers in other network and PID namespaces: each child that `flags` name
// unshares them before it writes; one with a PID namespace forks once more, as
// only its child is inside the new namespace, and writes there.
struct Namespaces {
  const char* name;
  int flags;
};

class WritersInNamespaces : public LogTest, public ::testing::WithParamInterface<Namespaces> {
 protected:
  static constexpr int kEach = 4;  // writers in the host's namespaces, and as many in their own
  static constexpr int kEntries = 2000;
  static constexpr std::int32_t kCount = 1024;

  // Unshares the namespaces of the row in this process: "" or why not.
  static std::string Unshare(int flags) {
    const std::string net = NamespaceOf("net");
    if (::unshare(flags) != 0) return std::string("unshare: ") + std::strerror(errno);
    if (NamespaceOf("net") == net) return "still in the host's network namespace";
    return "";
  }

  // Writer `writer`'s entries in the namespaces of the row: the codes told,
  // "" for none, or what went wrong.
  std::string WriteInOwnNamespaces(int writer, int flags) const {
    if (const std::string failure = Unshare(flags); !failure.empty()) return failure;
    if ((flags & CLONE_NEWPID) == 0) return Write(writer);
    ChildProcess inside([this, writer] {
      if (::getpid() != 1) return std::string("not the first process of a new PID namespace");
      return Write(writer);
    });
    const ChildResult result = inside.Wait();
    return result.succeeded ? result.output : "grandchild: " + result.output;
  }

  std::string Write(int writer) const {
    return WriteAsWriter({dir_.Name(), kCount}, writer, kEntries).codes;
  }

  ScopedClock system_clock_{nullptr};  // threads and processes share no counting clock
};

TEST_P(WritersInNamespaces, ShareTheLockWithTheHostsWritersAndKeepEveryEntry) {
  if (::geteuid() != 0) GTEST_SKIP() << "not root: unshare needs CAP_SYS_ADMIN";
  const int flags = GetParam().flags;
  ChildProcess probe([flags] { return Unshare(flags); });
  if (const ChildResult result = probe.Wait(); !result.output.empty()) {
    GTEST_SKIP() << "no namespaces of one's own here: " << result.output;
  }

  KeptUnderRandomNames kept(dir_ / "dropped");
  ScopedFileSystem installed(&kept);
  std::vector<std::unique_ptr<ChildProcess>> writers;
  for (int w = 0; w < 2 * kEach; ++w) {
    const bool own = w >= kEach;
    writers.push_back(std::make_unique<ChildProcess>(
        [this, w, own, flags] { return own ? WriteInOwnNamespaces(w, flags) : Write(w); }));
  }
  for (int w = 0; w < 2 * kEach; ++w) {
    const ChildResult result = writers[w]->Wait();
    EXPECT_TRUE(result.succeeded) << "writer " << w << ": " << result.output;
    EXPECT_EQ(result.output, "") << "writer " << w << (w >= kEach ? " (own namespaces)" : "");
  }

  const LogCensus census = CensusOf(LogPath(), BackupPath(), kCount, kept.Folder());
  EXPECT_EQ(census.Faults(), std::vector<std::string>{});
  for (int w = 0; w < 2 * kEach; ++w) {
    EXPECT_EQ(census.Lost(w, kEntries, /*all_kept=*/true), 0) << "writer " << w;
  }
  EXPECT_EQ(census.Duplicates(), 0);
  // Many rotations met: the writers really did share them.
  EXPECT_GT(std::distance(fs::directory_iterator(kept.Folder()), fs::directory_iterator()), 100);
}

INSTANTIATE_TEST_SUITE_P(Rows, WritersInNamespaces,
                         ::testing::Values(Namespaces{"Network", CLONE_NEWNET},
                                           Namespaces{"NetworkAndPid",
                                                      CLONE_NEWNET | CLONE_NEWPID}),
                         protokoll_test::CaseName());

// A lock of kind `command` (F_OFD_SETLK or F_SETLK) of type `type` on the
// whole file.
bool RecordLock(int fd, int command, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  return ::fcntl(fd, command, &lock) == 0;
}

class Stranger : public LogTest {
 protected:
  static constexpr std::int32_t kCount = 1024;

  // Root's log in a folder that only root may enter, filled to Count with
  // entries of writer 1.
  void SetUp() override {
    if (std::string reason; !CanRunAsNobody(&reason)) GTEST_SKIP() << reason;
    fs::create_directory(private_);
    fs::permissions(private_, fs::perms::owner_all);
    log_.SetPath(private_.string());
    log_.SetCount(kCount);
    do {
      ASSERT_EQ(Write(WriterEntry(1, filled_)), Codes{});
      ++filled_;
    } while (fs::file_size(Log()) < static_cast<std::uintmax_t>(kCount));
  }
  fs::path Log() const { return private_ / "PROTOKOL.TXT"; }

  TempDir base_{fs::temp_directory_path()};
  fs::path private_ = base_ / "geschuetzt";
  int filled_ = 0;
};

// Binds every abstract address of the component's name it can think of and
// locks every file on the way to the log that it can open; says what it holds.
std::string HoldEverythingItCan(const fs::path& log, const struct stat& known) {
  std::string said;
  int bound = 0;
  const std::string dev = std::to_string(known.st_dev), ino = std::to_string(known.st_ino);
  char hex[64];
  std::snprintf(hex, sizeof hex, "%llx-%llx", static_cast<unsigned long long>(known.st_dev),
                static_cast<unsigned long long>(known.st_ino));
  const std::vector<std::string> guesses = {
      "TProtokoll",
      "TProtokoll-",
      "TProtokoll-lock",
      "TProtokoll-" + log.string(),
      "TProtokoll-" + (log.parent_path() / "PROTOKOL.BAK").string(),
      "TProtokoll-" + dev + "-" + ino,
      "TProtokoll-" + dev + ":" + ino,
      "TProtokoll-" + ino,
      std::string("TProtokoll-") + hex,
  };
  for (const std::string& guess : guesses) {
    for (const int type : {SOCK_STREAM, SOCK_DGRAM, SOCK_SEQPACKET}) {
      const int socket = ::socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      const std::size_t length = std::min(guess.size(), sizeof address.sun_path - 1);
      std::memcpy(address.sun_path + 1, guess.data(), length);  // sun_path[0] == 0: abstract
      const auto size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
      if (socket >= 0 && ::bind(socket, reinterpret_cast<sockaddr*>(&address), size) == 0) {
        ++bound;
        if (type != SOCK_DGRAM) ::listen(socket, 1);
      }
    }
  }
  said += "bound " + std::to_string(bound) + ";";
  // Every folder from the root to the log, the files beside them, the log and
  // its backup: whatever opens is locked every way there is.
  std::vector<fs::path> paths = {log, log.parent_path() / "PROTOKOL.BAK"};
  for (fs::path folder = log.parent_path();; folder = folder.parent_path()) {
    paths.push_back(folder);
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error)) paths.push_back(entry.path());
    if (folder == folder.parent_path()) break;
  }
  int locked = 0;
  for (const fs::path& path : paths) {
    int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (path == log || path == log.parent_path() / "PROTOKOL.BAK") {
      said += fd < 0 ? std::string(" ") + std::strerror(errno) + ";" : " opened the log;";
    }
    if (fd < 0) continue;
    const int second = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    locked += ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 1 : 0;
    locked += RecordLock(fd, F_OFD_SETLK, F_WRLCK) || RecordLock(fd, F_OFD_SETLK, F_RDLCK) ? 1 : 0;
    if (second >= 0) {
      locked += RecordLock(second, F_SETLK, F_WRLCK) || RecordLock(second, F_SETLK, F_RDLCK);
    }
    // The descriptors stay open, and with them the locks, until the process ends.
  }
  return said + " locked " + std::to_string(locked);
}

TEST_F(Stranger, WhoMayNotOpenTheLogDelaysNoRotationWhateverItBindsOrLocks) {
  struct stat known;
  ASSERT_EQ(::stat(Log().c_str(), &known), 0);
  const fs::path log = Log();
  const Holder stranger([log, known] { return HoldEverythingItCan(log, known); },
                        ChildProcess::User::kNobody);
  // It could not open the log or the backup, but did bind and lock plenty.
  ASSERT_NE(stranger.Said().find("bound "), std::string::npos) << stranger.Said();
  EXPECT_EQ(stranger.Said().find("bound 0;"), std::string::npos) << stranger.Said();
  EXPECT_NE(stranger.Said().find(std::strerror(EACCES)), std::string::npos) << stranger.Said();
  EXPECT_EQ(stranger.Said().find("opened the log"), std::string::npos) << stranger.Said();
  EXPECT_EQ(stranger.Said().find("locked 0"), std::string::npos) << stranger.Said();

  KeptUnderRandomNames kept(private_ / "dropped");
  ScopedFileSystem installed(&kept);
  constexpr int kEntries = 20;
  double slowest = 0;
  const Clock::time_point start = Clock::now();
  for (int i = 0; i < kEntries; ++i) {
    const Clock::time_point entry = Clock::now();
    EXPECT_EQ(Write(WriterEntry(0, i)), Codes{}) << "entry " << i;
    slowest = std::max(slowest, SecondsSince(entry));
  }
  const double total = SecondsSince(start);
  EXPECT_LT(slowest, 0.5);
  EXPECT_LT(total, 1.0);

  const LogCensus census = CensusOf(Log(), private_ / "PROTOKOL.BAK", kCount, kept.Folder());
  EXPECT_EQ(census.Faults(), std::vector<std::string>{});
  EXPECT_EQ(census.Lost(0, kEntries, /*all_kept=*/true), 0);
  EXPECT_EQ(census.Lost(1, filled_, /*all_kept=*/true), 0);
  EXPECT_EQ(census.Duplicates(), 0);
  // The first entry rotated the full log, and later ones rotated again.
  EXPECT_GE(std::distance(fs::directory_iterator(kept.Folder()), fs::directory_iterator()), 1);
  EXPECT_TRUE(fs::exists(private_ / "PROTOKOL.BAK"));
}

// What a user who may read the log holds on it, and whether that delays a
// rotation to the bound.
struct ReadersLock {
  const char* name;
  int command;  // F_OFD_SETLK, F_SETLK, or 0 for flock
  bool delays;
};

class Reader : public Stranger, public ::testing::WithParamInterface<ReadersLock> {};

TEST_P(Reader, OfTheLogDelaysARotationToTheBoundAtMostThenCode6AndTheLogStays) {
  // The folder as the temporary one gives it, which every user may search; the
  // log readable by all.
  fs::permissions(private_, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
  fs::permissions(Log(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read);
  const std::string before = ReadBytes(Log());
  const fs::path log = Log();
  const ReadersLock row = GetParam();
  const Holder reader(
      [log, row] {
        const int fd = ::open(log.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return std::string("open: ") + std::strerror(errno);
        const bool held = row.command == 0 ? ::flock(fd, LOCK_SH | LOCK_NB) == 0
                                           : RecordLock(fd, row.command, F_RDLCK);
        return held ? std::string() : std::string("lock: ") + std::strerror(errno);
      },
      ChildProcess::User::kNobody);
  ASSERT_EQ(reader.Said(), "");

  const Clock::time_point start = Clock::now();
  const Codes codes = Write("gedreht oder nicht");
  const double waited = SecondsSince(start);
  if (row.delays) {
    EXPECT_EQ(codes, Codes{TProtokoll::kOpenFailed});
    EXPECT_GE(waited, 1.9);
    EXPECT_LE(waited, 2.5);
    EXPECT_EQ(ReadBytes(Log()), before);
    EXPECT_FALSE(fs::exists(private_ / "PROTOKOL.BAK"));
  } else {
    EXPECT_EQ(codes, Codes{});
    EXPECT_LT(waited, 0.5);
    EXPECT_EQ(ReadBytes(private_ / "PROTOKOL.BAK"), before);
    EXPECT_TRUE(EndsWithEntry(ReadBytes(Log()), "gedreht oder nicht"));
  }
}

INSTANTIATE_TEST_SUITE_P(Locks, Reader,
                         ::testing::Values(ReadersLock{"OfdReadLock", F_OFD_SETLK, true},
                                           ReadersLock{"PosixReadLock", F_SETLK, true},
                                           ReadersLock{"SharedFlock", 0, false}),
                         protokoll_test::CaseName());

// SIGALRM to one thread, every `interval`, from a timer of its own, with a
// handler that does not restart interrupted calls: every wait of that thread
// is cut short again and again.
class SignalStorm {
 public:
  explicit SignalStorm(std::chrono::microseconds interval) {
    struct sigaction action {};
    action.sa_handler = [](int) { signals_.fetch_add(1, std::memory_order_relaxed); };
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART
    if (::sigaction(SIGALRM, &action, nullptr) != 0) throw std::runtime_error("sigaction");
    sigevent event{};
    event.sigev_notify = SIGEV_THREAD_ID;
    event.sigev_signo = SIGALRM;
    event.sigev_notify_thread_id = static_cast<pid_t>(::syscall(SYS_gettid));
    if (::timer_create(CLOCK_MONOTONIC, &event, &timer_) != 0) {
      throw std::runtime_error("timer_create");
    }
    itimerspec every{};
    every.it_interval.tv_sec = static_cast<time_t>(interval.count() / 1000000);
    every.it_interval.tv_nsec = static_cast<long>(interval.count() % 1000000 * 1000);
    every.it_value = every.it_interval;
    ::timer_settime(timer_, 0, &every, nullptr);
  }
  SignalStorm(const SignalStorm&) = delete;
  SignalStorm& operator=(const SignalStorm&) = delete;
  // The timer goes; the handler stays for the process, so that a signal still
  // pending for this thread finds it.
  ~SignalStorm() { ::timer_delete(timer_); }

  static int Signals() { return signals_.load(); }

 private:
  static inline std::atomic<int> signals_{0};
  timer_t timer_{};
};

struct Storm {
  const char* name;
  std::chrono::microseconds interval;
  int least_signals;  // what the storm surely brings in two seconds
};

class SignalsAgainstAWaiter : public LogTest, public ::testing::WithParamInterface<Storm> {};

TEST_P(SignalsAgainstAWaiter, NeitherShortenNorLengthenTheWaitForAHeldLock) {
  log_.SetCount(1024);
  WriteBytes(LogPath(), AnotherProgramsLines(1100));
  const std::string before = ReadBytes(LogPath());
  const HeldLock lock(protokoll::LogFileName(log_.Path(), log_.Filename()));
  ASSERT_EQ(lock.Error(), 0);

  Codes codes;
  double waited = 0;
  int signals = 0;
  std::string failure;
  std::thread writer([&] {
    try {
      const SignalStorm storm(GetParam().interval);
      const int at_start = SignalStorm::Signals();
      const Clock::time_point start = Clock::now();
      codes = Write("im Sturm");
      waited = SecondsSince(start);
      signals = SignalStorm::Signals() - at_start;
    } catch (const std::exception& error) {
      failure = error.what();
    }
  });
  writer.join();
  ASSERT_EQ(failure, "");

  EXPECT_EQ(codes, Codes{TProtokoll::kOpenFailed});
  EXPECT_GE(waited, 1.9);
  EXPECT_LE(waited, 2.05);
  EXPECT_GE(signals, GetParam().least_signals) << "the storm did not reach the writer";
  EXPECT_EQ(ReadBytes(LogPath()), before);
  EXPECT_FALSE(fs::exists(BackupPath()));
}

INSTANTIATE_TEST_SUITE_P(Intervals, SignalsAgainstAWaiter,
                         ::testing::Values(Storm{"Every100ms", std::chrono::microseconds(100000),
                                                 15},
                                           Storm{"Every40us", std::chrono::microseconds(40), 1000}),
                         protokoll_test::CaseName());

}  // namespace
}  // namespace protokoll_test
