// A full disk: the write of a line fails, EInOutError leaves the assignment
// of Text with "I/O-Fehler 112", no code is reported, and the file keeps its
// whole lines only: once there is room again, the next entry is a line of its
// own, and a log that could not take its header is started afresh.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "log_test.h"
#include "protokoll/protokoll.h"
#include "protokoll/rtl/exceptions.h"
#include "small_tmpfs.h"
#include "temp_dir.h"
#include "unnamed_files.h"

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

TEST_F(SmallDisk, AFailedLineLeavesNothingOfItselfAndTheNextEntryStandsAlone) {
  log_.SetCount(INT32_MAX);
  log_.SetText("Anfang");
  FillUp(mount_point_ / "FUELLER");

  std::string expected = Joined(NewLogLines(kCreated, "Anfang"));
  std::string message;
  int error = -1;
  for (int i = 0; i < 10000 && error < 0; ++i) {
    const std::string text = "Eintrag " + std::to_string(i);
    error = RaisedError(log_, text, &message);
    if (error < 0) expected += EntryLine(text) + "\r\n";
  }

  ASSERT_EQ(error, 112) << "the disk never filled";
  EXPECT_EQ(message, "I/O-Fehler 112");
  EXPECT_TRUE(codes_.empty());
  // The failing line filled the file's last page before it failed, and went.
  EXPECT_EQ(ReadBytes(DiskLog()), expected);

  fs::remove(mount_point_ / "FUELLER");
  EXPECT_EQ(RaisedError(log_, "wieder Platz", &message), -1);
  EXPECT_EQ(ReadBytes(DiskLog()), expected + EntryLine("wieder Platz") + "\r\n");
}

TEST_F(SmallDisk, ALogThatCannotTakeItsHeaderIsNotLeftBehind) {
  FillUp(mount_point_ / "FUELLER");

  std::string message;
  EXPECT_EQ(RaisedError(log_, "kein Platz", &message), 112);
  EXPECT_EQ(message, "I/O-Fehler 112");
  EXPECT_TRUE(codes_.empty());
  EXPECT_FALSE(fs::exists(DiskLog()));

  // Once there is room again, the next entry starts the log with its header.
  fs::remove(mount_point_ / "FUELLER");
  EXPECT_EQ(RaisedError(log_, "wieder Platz", &message), -1);
  EXPECT_EQ(ReadBytes(DiskLog()), Joined(NewLogLines(kCreated, "wieder Platz")));
}

TEST_F(SmallDisk, WithoutUnnamedFilesALogThatCannotTakeItsHeaderIsNotLeftBehindEither) {
  // A child whose kernel refuses unnamed files writes the new log under a name
  // of its own; on the full disk that file goes again with the exception.
  FillUp(mount_point_ / "FUELLER");
  ChildProcess child([this] {
    std::string reason, message;
    if (!RefuseUnnamedFiles(&reason)) return "skip: " + reason;
    const int error = RaisedError(log_, "kein Platz", &message);
    return std::to_string(error) + " " + message + ": " + ListDirectory(mount_point_);
  });
  const ChildResult result = child.Wait();
  ASSERT_TRUE(result.succeeded) << result.output;
  if (result.output.starts_with("skip: ")) GTEST_SKIP() << result.output.substr(6);
  EXPECT_EQ(result.output, "112 I/O-Fehler 112: FUELLER");
}

TEST_F(SmallDisk, ARotationOnAFullDiskKeepsTheFormerLogAsTheBackup) {
  log_.SetCount(1024);
  const std::string full = AnotherProgramsLines(1100);
  WriteBytes(DiskLog(), full);
  FillUp(mount_point_ / "FUELLER");

  std::string message;
  EXPECT_EQ(RaisedError(log_, "kein Platz", &message), 112);
  EXPECT_EQ(ReadBytes(mount_point_ / "PROTOKOL.BAK"), full);
  EXPECT_FALSE(fs::exists(DiskLog()));

  fs::remove(mount_point_ / "FUELLER");
  EXPECT_EQ(RaisedError(log_, "wieder Platz", &message), -1);
  EXPECT_EQ(ReadBytes(DiskLog()), Joined(NewLogLines(kCreated, "wieder Platz")));
  EXPECT_EQ(ReadBytes(mount_point_ / "PROTOKOL.BAK"), full);
}

// The log dir\diskABC and the suffix "\BK" give the backup dir\disk\BK,
// which lies on the small disk, where no rename reaches.
class BackupOnAnotherDisk : public SmallDisk {
 protected:
  void SetUp() override {
    SmallDisk::SetUp();
    log_.SetPath(dir_.Name());
    log_.SetFilename("diskABC");
    log_.SetBackupsuffix("\\BK");
    log_.SetCount(1024);
    WriteBytes(dir_ / "diskABC", full_);
  }

  const std::string full_ = AnotherProgramsLines(1100);
};

// A rename cannot take the log there, and a copy could not be made safe
// against a writer killed halfway: the rename fails as it does on any system,
// whether that disk has room or is full.
TEST_F(BackupOnAnotherDisk, IsRefusedWithCode4AndTheLogStays) {
  for (const bool filled : {false, true}) {
    SCOPED_TRACE(filled ? "the other disk full" : "the other disk with room");
    if (filled) FillUp(mount_point_ / "FUELLER");
    log_.SetText("nicht gedreht");
    EXPECT_EQ(TakeCodes(), std::vector<std::int32_t>{TProtokoll::kRenameFailed});
    EXPECT_EQ(ReadBytes(dir_ / "diskABC"), full_);
    EXPECT_EQ(ListDirectory(mount_point_), filled ? "FUELLER" : "");
  }
}

}  // namespace
}  // namespace protokoll_test
