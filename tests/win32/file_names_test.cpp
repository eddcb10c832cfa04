// Names on Windows: they go to the system unchanged and compare as its file
// system compares them, without regard to case; a rotation never replaces
// whatever has the backup's name.
#include <gtest/gtest.h>

#include "log_test.h"
#include "rtl/file_io.h"
#include "win32_test_files.h"

namespace {

using protokoll_test::Codes;
using protokoll_test::EndsWithEntry;
using protokoll_test::ReadBytes;
using protokoll_test::WriteBytes;
using win32_test::IsFile;

struct NamePair {
  const char* a;
  const char* b;
  bool same;
};

TEST(SameFileName, ComparesFullNamesWithoutRegardToCase) {
  const NamePair cases[] = {
      {"C:\\Logs\\PROTOKOL.TXT", "c:\\logs\\protokol.txt", true},
      {"C:\\PROTOKOL.TXT", "C:\\PROTOKOL.txt", true},
      {".\\PROTOKOL.TXT", "PROTOKOL.TXT", true},
      {"C:\\Logs\\..\\PROTOKOL.TXT", "C:\\PROTOKOL.TXT", true},
      {"C:\\PROTOKOL.TXT", "C:\\PROTOKOL.BAK", false},
      {"C:\\A\\PROTOKOL.TXT", "C:\\B\\PROTOKOL.TXT", false},
  };
  for (const NamePair& pair : cases) {
    SCOPED_TRACE(std::string(pair.a) + " / " + pair.b);
    EXPECT_EQ(rtl::SameFileName(pair.a, pair.b), pair.same);
  }
}

// A log that the next entry rotates.
class Rotation : public protokoll_test::LogTest {
 protected:
  Rotation() { log_.SetCount(1024); }
};

TEST_F(Rotation, ASuffixThatNamesTheLogItselfInOtherCaseGivesCode4AndKeepsTheLog) {
  log_.SetBackupsuffix("txt");  // PROTOKOL.txt is PROTOKOL.TXT to Windows
  WriteBytes(LogPath().string(), protokoll_test::ForeignContent(1024));

  EXPECT_EQ(Write("Eintrag"), Codes{4});
  EXPECT_EQ(ReadBytes(LogPath().string()), protokoll_test::ForeignContent(1024));
}

TEST_F(Rotation, ADirectoryInTheBackupsPlaceIsNotReplaced) {
  ASSERT_TRUE(::CreateDirectoryA(BackupPath().string().c_str(), nullptr));
  WriteBytes(LogPath().string(), protokoll_test::ForeignContent(1024));

  // The directory counts as no backup file, so nothing deletes it, and the
  // rename onto its name fails.
  EXPECT_EQ(Write("Eintrag"), Codes{4});
  EXPECT_EQ(ReadBytes(LogPath().string()), protokoll_test::ForeignContent(1024));
  EXPECT_EQ(::GetFileAttributesA(BackupPath().string().c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(Rotation, TurnsTheFullLogIntoTheBackupByteForByte) {
  WriteBytes(LogPath().string(), protokoll_test::ForeignContent(1024));
  WriteBytes(BackupPath().string(), "alte Sicherung\r\n");

  EXPECT_EQ(Write("nach der Rotation"), Codes{});
  EXPECT_EQ(ReadBytes(BackupPath().string()), protokoll_test::ForeignContent(1024));
  const std::string fresh = ReadBytes(LogPath().string());
  EXPECT_TRUE(fresh.starts_with(TProtokoll::kCreditLine));
  EXPECT_TRUE(EndsWithEntry(fresh, "nach der Rotation"));
}

}  // namespace
