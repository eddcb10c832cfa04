// Write protection on Windows: the read-only attribute. A read-only log gives
// code 6 at every entry, a read-only backup that a rotation has to delete code
// 3; neither file changes. Wine maps the attribute onto the file's mode, which
// root overrides, so these tests run as an unprivileged user
// (run-unprivileged.sh).
#include <gtest/gtest.h>

#include "log_fixture.h"

namespace {

using protokoll_test::ReadBytes;
using protokoll_test::WriteBytes;
using win32_test::Codes;
using win32_test::EndsWithEntry;
using win32_test::SetReadOnly;

class ReadOnly : public win32_test::LogInTempDir {
 protected:
  void SetUp() override {
    LogInTempDir::SetUp();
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
  WriteBytes(LogName(), "geschuetzt\r\n");
  SetReadOnly(LogName(), true);

  EXPECT_EQ(Write("erster Versuch"), Codes{6});
  EXPECT_EQ(Write("zweiter Versuch"), Codes{6});
  EXPECT_EQ(ReadBytes(LogName()), "geschuetzt\r\n");

  SetReadOnly(LogName(), false);
  EXPECT_EQ(Write("danach"), Codes{});
  EXPECT_TRUE(EndsWithEntry(ReadBytes(LogName()), "danach"));
}

TEST_F(ReadOnly, BackupGivesCode3TwiceInARowAndBothFilesStay) {
  WriteBytes(LogName(), FullLog());
  WriteBytes(BackupName(), "alte Sicherung\r\n");
  SetReadOnly(BackupName(), true);

  EXPECT_EQ(Write("erster Versuch"), Codes{3});
  EXPECT_EQ(Write("zweiter Versuch"), Codes{3});
  EXPECT_EQ(ReadBytes(LogName()), FullLog());
  EXPECT_EQ(ReadBytes(BackupName()), "alte Sicherung\r\n");

  SetReadOnly(BackupName(), false);
  EXPECT_EQ(Write("danach"), Codes{});
  EXPECT_EQ(ReadBytes(BackupName()), FullLog());
}

}  // namespace
