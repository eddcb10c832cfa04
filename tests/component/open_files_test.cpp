// What the component holds open: once an entry is written, or its code is
// reported, no file of the log's folder is open any more, so that the handler
// and the user may move, delete or open the files at once.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "log_test.h"
#include "protokoll/protokoll.h"
#include "temp_dir.h"

namespace protokoll_test {
namespace {

namespace fs = std::filesystem;

// The files in `folder` that this process has a descriptor of, as the system
// lists them.
std::vector<std::string> OpenFilesIn(const fs::path& folder) {
  const std::string prefix = fs::canonical(folder).string() + "/";
  std::vector<std::string> open;
  for (const fs::directory_entry& fd : fs::directory_iterator("/proc/self/fd")) {
    char target[PATH_MAX];
    const ssize_t size = ::readlink(fd.path().c_str(), target, sizeof target - 1);
    if (size <= 0) continue;
    const std::string name(target, static_cast<std::size_t>(size));
    if (name.starts_with(prefix)) open.push_back(name);
  }
  return open;
}

using OpenFiles = LogTest;

TEST_F(OpenFiles, NoneAfterAnEntryThatCreatesAppendsOrRotates) {
  log_.SetCount(1024);
  log_.SetText("neu");
  EXPECT_EQ(OpenFilesIn(dir_.Path()), std::vector<std::string>{}) << "after the first entry";
  log_.SetText("angehaengt");
  EXPECT_EQ(OpenFilesIn(dir_.Path()), std::vector<std::string>{}) << "after an appended entry";
  ASSERT_TRUE(AppendUntil(1024));
  log_.SetText("nach der Umbenennung");
  EXPECT_TRUE(fs::exists(BackupPath()));
  EXPECT_EQ(OpenFilesIn(dir_.Path()), std::vector<std::string>{}) << "after a rotation";
  EXPECT_EQ(TakeCodes(), Codes{});
}

TEST_F(OpenFiles, NoneWhileTheHandlerIsToldOfACode) {
  log_.SetCount(1024);
  log_.SetFilename("AB.BAK");  // the backup's name is the log's own: code 4
  WriteBytes(LogPath(), AnotherProgramsLines(1500));
  std::vector<std::string> open_in_handler{"handler not called"};
  log_.SetOnError([&](std::int32_t) { open_in_handler = OpenFilesIn(dir_.Path()); });

  log_.SetText("Eintrag");

  EXPECT_EQ(open_in_handler, std::vector<std::string>{});
  EXPECT_EQ(OpenFilesIn(dir_.Path()), std::vector<std::string>{});
}

}  // namespace
}  // namespace protokoll_test
