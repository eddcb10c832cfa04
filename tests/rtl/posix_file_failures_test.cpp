// Failures that Linux itself produces, seen through the file records: a full
// device, too many open files, a name through a file, a name too long.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "protokoll/rtl/exceptions.h"
#include "protokoll/rtl/file_io.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
class PosixFileFailures : public ::testing::Test {
 protected:
  protokoll_test::TempDir dir_;
};

// Runs `body` in a forked child and returns the child's exit code (-1 when it
// did not exit normally), so that limits set there stay there.
int ExitCodeInChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  if (pid < 0 || waitpid(pid, &status, 0) != pid) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(PosixFileFailures, ASymlinkToAFullDeviceIsAFileWhoseWritesFailWith112) {
  const fs::path link = dir_.Path() / "LOG.TXT";
  fs::create_symlink("/dev/full", link);
  ASSERT_TRUE(rtl::FileExists(link.string()));

  rtl::TextFile file;
  ASSERT_EQ(file.Append(link.string()), 0);
  try {
    rtl::RaiseIfFailed(file.WriteLine("Eintrag"));
    FAIL() << "a write to a full device passed the I/O test";
  } catch (const rtl::EInOutError& error) {
    EXPECT_EQ(error.ErrorCode(), 112);
    EXPECT_EQ(error.Message(), "I/O-Fehler 112");
  }
  EXPECT_EQ(file.Close(), 0);
}

TEST_F(PosixFileFailures, AppendingToAFullDeviceFailsWith112) {
  rtl::TextFile file;
  ASSERT_EQ(file.Append("/dev/full"), 0);
  EXPECT_EQ(file.WriteLine("Eintrag"), 112);
}

TEST_F(PosixFileFailures, TooManyOpenFilesGives4) {
  protokoll_test::WriteBytes(dir_.Path() / "LOG.TXT", "x");
  const std::string existing = (dir_ / "LOG.TXT").string(), fresh = (dir_ / "NEW.TXT").string();
  const std::function<int(rtl::TextFile&)> opens[] = {
      [&](rtl::TextFile& text) { return text.Create(fresh); },
      [&](rtl::TextFile& text) { return text.Append(existing); },
  };
  for (const auto& open : opens) {
    const int code = ExitCodeInChild([&] {
      // A first call while descriptors are left: the sanitizers' check of
      // such a call needs one of its own the first time.
      if (!rtl::FileExists(existing)) return 102;
      // The lowest free descriptor becomes the limit: no descriptor is left.
      const int free_descriptor = ::open("/dev/null", O_RDONLY);
      if (free_descriptor < 0) return 100;
      ::close(free_descriptor);
      const rlimit limit{static_cast<rlim_t>(free_descriptor),
                         static_cast<rlim_t>(free_descriptor)};
      if (setrlimit(RLIMIT_NOFILE, &limit) != 0) return 101;
      rtl::TextFile text;
      return open(text);
    });
    EXPECT_EQ(code, 4);
  }
  EXPECT_FALSE(fs::exists(fresh));
}

TEST_F(PosixFileFailures, ANameThroughAFileGives3) {
  protokoll_test::WriteBytes(dir_.Path() / "file", "x");
  rtl::TextFile file;
  EXPECT_EQ(file.Create((dir_ / "file/LOG.TXT").string()), 3);
}

TEST_F(PosixFileFailures, ANameTooLongGives206) {
  rtl::TextFile file;
  EXPECT_EQ(file.Create((dir_ / std::string(300, 'L')).string()), 206);
}

TEST_F(PosixFileFailures, AFileThatAppearsWhileTheNewOneIsWrittenIsKept) {
  // The new file is written unseen; another writer's file that took the name
  // meanwhile stays as it is, and publishing fails with 80.
  const fs::path path = dir_.Path() / "LOG.TXT";
  rtl::TextFile file;
  ASSERT_EQ(file.Create(path.string()), 0);
  EXPECT_EQ(file.WriteLine("neu"), 0);
  EXPECT_FALSE(fs::exists(path));
  protokoll_test::WriteBytes(path, "von einem anderen\r\n");
  EXPECT_EQ(file.Publish(path.string()), rtl::kFileExists);
  EXPECT_EQ(file.Close(), 0) << "the unpublished file goes";
  EXPECT_EQ(protokoll_test::ReadBytes(path), "von einem anderen\r\n");
  EXPECT_EQ(protokoll_test::ListDirectory(dir_.Path()), "LOG.TXT");
}

}  // namespace
