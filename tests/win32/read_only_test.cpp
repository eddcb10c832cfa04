// Write protection on Windows: the read-only attribute. A read-only log gives
// code 6 at every entry, a read-only backup that a rotation has to delete code
// 3; neither file changes. Wine maps the attribute onto the file's mode, which
// root overrides, so these tests run as an unprivileged user
// (run-unprivileged.sh).
#include <gtest/gtest.h>

#include "log_test.h"
#include "win32_test_files.h"

namespace {

using protokoll_test::Codes;
using protokoll_test::EndsWithEntry;
using protokoll_test::ReadBytes;
using protokoll_test::WriteBytes;
using win32_test::SetReadOnly;

class ReadOnly : public protokoll_test::LogTest {
 protected:
  void SetUp() override {
    log_.SetCount(1024);
    const std::string probe = (dir_ / "probe").string();
    WriteBytes(probe, "x");
    SetReadOnly(probe, true);
    const HANDLE handle = ::CreateFileA(probe.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle != INVALID_HANDLE_VALUE) {
      ::CloseHandle(handle);
      GTEST_SKIP() << "this user may write read-only files (Wine run as root): "
                      "run the test through run-unprivileged.sh";
    }
  }
};

TEST_F(ReadOnly, LogGivesCode6AtEveryEntryAndStaysUnchanged) {
  WriteBytes(LogPath().string(), "geschuetzt\r\n");
  SetReadOnly(LogPath().string(), true);

  EXPECT_EQ(Write("erster Versuch"), Codes{6});
  EXPECT_EQ(Write("zweiter Versuch"), Codes{6});
  EXPECT_EQ(ReadBytes(LogPath().string()), "geschuetzt\r\n");

  SetReadOnly(LogPath().string(), false);
  EXPECT_EQ(Write("danach"), Codes{});
  EXPECT_TRUE(EndsWithEntry(ReadBytes(LogPath().string()), "danach"));
}

TEST_F(ReadOnly, BackupGivesCode3TwiceInARowAndBothFilesStay) {
  WriteBytes(LogPath().string(), protokoll_test::AnotherProgramsLines(1024));
  WriteBytes(BackupPath().string(), "alte Sicherung\r\n");
  SetReadOnly(BackupPath().string(), true);

  EXPECT_EQ(Write("erster Versuch"), Codes{3});
  EXPECT_EQ(Write("zweiter Versuch"), Codes{3});
  EXPECT_EQ(ReadBytes(LogPath().string()), protokoll_test::AnotherProgramsLines(1024));
  EXPECT_EQ(ReadBytes(BackupPath().string()), "alte Sicherung\r\n");

  SetReadOnly(BackupPath().string(), false);
  EXPECT_EQ(Write("danach"), Codes{});
  EXPECT_EQ(ReadBytes(BackupPath().string()), protokoll_test::AnotherProgramsLines(1024));
}

}  // namespace
