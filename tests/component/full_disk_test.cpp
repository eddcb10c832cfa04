// A full disk: the write of a line fails, EInOutError leaves the assignment
// of Text with "I/O-Fehler 112", no code is reported, and the file keeps what
// reached it.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "log_test.h"
#include "protokoll/protokoll.h"
#include "rtl/exceptions.h"
#include "small_tmpfs.h"
#include "temp_dir.h"

namespace protokoll_test {
namespace {

namespace fs = std::filesystem;

// Assigns the text and returns the I/O error it raised, or -1 for none.
int RaisedError(TProtokoll& log, std::string_view text, std::string* message) {
  try {
    log.SetText(text);
  } catch (const rtl::EInOutError& error) {
    *message = error.Message();
    return error.ErrorCode();
  }
  return -1;
}

using FullDisk = LogTest;

TEST_F(FullDisk, ALogThatLeadsToDevFullRaisesIoError112) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
  fs::create_symlink("/dev/full", LogPath());

  std::string message;
  EXPECT_EQ(RaisedError(log_, "voll", &message), 112);
  EXPECT_EQ(message, "I/O-Fehler 112");
  EXPECT_TRUE(codes_.empty());
  EXPECT_EQ(log_.Text(), "voll");
  EXPECT_TRUE(fs::is_symlink(LogPath()));
}

// A tmpfs of its own, filled up, shows what stays in the file.
class SmallDisk : public LogTest {
 protected:
  void SetUp() override {
    fs::create_directory(mount_point_);
    disk_ = std::make_unique<SmallTmpfs>(mount_point_, 64 * 1024);
    if (!disk_->Mounted()) GTEST_SKIP() << disk_->Reason();
    log_.SetPath(mount_point_.string());
  }

  fs::path DiskLog() const { return mount_point_ / "PROTOKOL.TXT"; }

  fs::path mount_point_ = dir_ / "disk";
  std::unique_ptr<SmallTmpfs> disk_;  // unmounted before the directory goes
};

TEST_F(SmallDisk, AppendingUntilFullKeepsEveryByteThatReachedTheFile) {
  log_.SetCount(INT32_MAX);
  log_.SetText("Anfang");
  FillUp(mount_point_ / "FUELLER");

  std::string expected = Joined(NewLogLines(kCreated, "Anfang"));
  std::string message;
  int error = -1;
  std::size_t before_failure = 0;
  for (int i = 0; i < 10000 && error < 0; ++i) {
    const std::string text = "Eintrag " + std::to_string(i);
    before_failure = expected.size();
    expected += EntryLine(text) + "\r\n";
    error = RaisedError(log_, text, &message);
  }

  ASSERT_EQ(error, 112) << "the disk never filled";
  EXPECT_EQ(message, "I/O-Fehler 112");
  EXPECT_TRUE(codes_.empty());
  const std::string kept = ReadBytes(DiskLog());
  EXPECT_GE(kept.size(), before_failure);  // every earlier line whole
  EXPECT_LT(kept.size(), expected.size());
  // The failing line filled the file's last page as far as it went.
  const std::size_t page = disk_->BlockSize();
  ASSERT_GT(page, 0u);
  EXPECT_EQ(kept.size(), (before_failure / page + 1) * page);
  EXPECT_EQ(kept, expected.substr(0, kept.size()));  // and nothing but what was written
}

TEST_F(SmallDisk, CreatingOnAFullDiskLeavesTheEmptyFile) {
  FillUp(mount_point_ / "FUELLER");

  std::string message;
  EXPECT_EQ(RaisedError(log_, "kein Platz", &message), 112);
  EXPECT_EQ(message, "I/O-Fehler 112");
  EXPECT_TRUE(codes_.empty());
  ASSERT_TRUE(fs::exists(DiskLog()));
  EXPECT_EQ(fs::file_size(DiskLog()), 0u);

  // The next entry takes the empty file over and fails the same way.
  EXPECT_EQ(RaisedError(log_, "wieder kein Platz", &message), 112);
  EXPECT_EQ(fs::file_size(DiskLog()), 0u);
}

}  // namespace
}  // namespace protokoll_test
