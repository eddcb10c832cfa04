// Names on Windows: they go to the system unchanged and compare as its file
// system compares them, without regard to case; a rotation never replaces
// whatever has the backup's name.
#include <gtest/gtest.h>

#include "log_fixture.h"
#include "rtl/file_io.h"

namespace {

using protokoll_test::ReadBytes;
using protokoll_test::WriteBytes;
using win32_test::Codes;
using win32_test::EndsWithEntry;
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

using Rotation = win32_test::LogInTempDir;

TEST_F(Rotation, ASuffixThatNamesTheLogItselfInOtherCaseGivesCode4AndKeepsTheLog) {
  log_.SetBackupsuffix("txt");  // PROTOKOL.txt is PROTOKOL.TXT to Windows
  WriteBytes(LogName(), FullLog());

  EXPECT_EQ(Write("Eintrag"), Codes{4});
  EXPECT_EQ(ReadBytes(LogName()), FullLog());
}

TEST_F(Rotation, ADirectoryInTheBackupsPlaceIsNotReplaced) {
  ASSERT_TRUE(::CreateDirectoryA(BackupName().c_str(), nullptr));
  WriteBytes(LogName(), FullLog());

  // The directory counts as no backup file, so nothing deletes it, and the
  // rename onto its name fails.
  EXPECT_EQ(Write("Eintrag"), Codes{4});
  EXPECT_EQ(ReadBytes(LogName()), FullLog());
  EXPECT_EQ(::GetFileAttributesA(BackupName().c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(Rotation, TurnsTheFullLogIntoTheBackupByteForByte) {
  WriteBytes(LogName(), FullLog());
  WriteBytes(BackupName(), "alte Sicherung\r\n");

  EXPECT_EQ(Write("nach der Rotation"), Codes{});
  EXPECT_EQ(ReadBytes(BackupName()), FullLog());
  const std::string fresh = ReadBytes(LogName());
  EXPECT_TRUE(fresh.starts_with(TProtokoll::kCreditLine));
  EXPECT_TRUE(EndsWithEntry(fresh, "nach der Rotation"));
}

}  // namespace
