// Names on Windows: they go to the system unchanged and compare as its file
// system compares them, without regard to case; a rotation never replaces
// whatever has the backup's name, and a rename never moves a file to another
// volume. A device as the log takes entries, a pipe is refused at once.
#include <gtest/gtest.h>

#include <chrono>

#include "log_test.h"
#include "protokoll/rtl/file_io.h"
#include "protokoll/rtl/file_system.h"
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
  WriteBytes(LogPath().string(), protokoll_test::AnotherProgramsLines(1024));

  EXPECT_EQ(Write("Eintrag"), Codes{4});
  EXPECT_EQ(ReadBytes(LogPath().string()), protokoll_test::AnotherProgramsLines(1024));
}

TEST_F(Rotation, ADirectoryInTheBackupsPlaceIsNotReplaced) {
  ASSERT_TRUE(::CreateDirectoryA(BackupPath().string().c_str(), nullptr));
  WriteBytes(LogPath().string(), protokoll_test::AnotherProgramsLines(1024));

  // The directory counts as no backup file, so nothing deletes it, and the
  // rename onto its name fails.
  EXPECT_EQ(Write("Eintrag"), Codes{4});
  EXPECT_EQ(ReadBytes(LogPath().string()), protokoll_test::AnotherProgramsLines(1024));
  EXPECT_EQ(::GetFileAttributesA(BackupPath().string().c_str()) & FILE_ATTRIBUTE_DIRECTORY,
            static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY));
}

TEST_F(Rotation, TurnsTheFullLogIntoTheBackupByteForByte) {
  WriteBytes(LogPath().string(), protokoll_test::AnotherProgramsLines(1024));
  WriteBytes(BackupPath().string(), "alte Sicherung\r\n");

  EXPECT_EQ(Write("nach der Rotation"), Codes{});
  EXPECT_EQ(ReadBytes(BackupPath().string()), protokoll_test::AnotherProgramsLines(1024));
  const std::string fresh = ReadBytes(LogPath().string());
  EXPECT_TRUE(fresh.starts_with(TProtokoll::kCreditLine));
  EXPECT_TRUE(EndsWithEntry(fresh, "nach der Rotation"));
}

TEST(Rename, NeverMovesAFileToAnotherVolume) {
  // Under Wine, drive Z: is the Unix root, and /dev/shm a file system of its own.
  const std::string other_volume = "Z:\\dev\\shm";
  const DWORD attributes = ::GetFileAttributesA(other_volume.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    GTEST_SKIP() << "no folder on another volume at " << other_volume;
  }
  protokoll_test::TempDir dir;
  const std::string name = (dir / "PROTOKOL.TXT").string();
  WriteBytes(name, "bleibt\r\n");
  const std::string moved = other_volume + "\\PROTOKOL-" + std::to_string(::GetCurrentProcessId());

  EXPECT_EQ(rtl::SystemFileSystem().Rename(name, moved, std::chrono::steady_clock::now(), nullptr),
            ERROR_NOT_SAME_DEVICE);
  EXPECT_EQ(ReadBytes(name), "bleibt\r\n");
  EXPECT_FALSE(IsFile(moved));
  ::DeleteFileA(moved.c_str());
}

using NotAFile = protokoll_test::LogTest;

TEST_F(NotAFile, TheNullDeviceTakesEveryEntry) {
  log_.SetPath("\\\\.");
  log_.SetFilename("NUL");

  EXPECT_EQ(Write("ins Nichts"), Codes{});
  EXPECT_EQ(Write("wieder ins Nichts"), Codes{});
}

TEST_F(NotAFile, APipeGetsACodeAtOnceAndNothingOfTheEntry) {
  const std::string leaf = "p" + std::to_string(::GetCurrentProcessId());
  const std::string pipe_name = "\\\\.\\pipe\\" + leaf;
  const HANDLE pipe = ::CreateNamedPipeA(pipe_name.c_str(), PIPE_ACCESS_DUPLEX,
                                         PIPE_TYPE_BYTE | PIPE_NOWAIT, 1, 4096, 4096, 0, nullptr);
  ASSERT_NE(pipe, INVALID_HANDLE_VALUE) << ::GetLastError();
  ::ConnectNamedPipe(pipe, nullptr);  // listens without waiting
  log_.SetPath("\\\\.\\pipe");
  log_.SetFilename(leaf);

  // The open refuses the pipe. Windows' attribute query finds it, so it
  // exists and cannot be opened: code 6; Wine's knows no pipes, so the log is
  // to be created, which the pipe refuses too: code 1.
  const Codes codes = Write("in die Leitung");
  EXPECT_TRUE(codes == Codes{TProtokoll::kOpenFailed} || codes == Codes{TProtokoll::kCreateFailed})
      << ::testing::PrintToString(codes);
  char byte;
  DWORD got = 0;
  EXPECT_FALSE(::ReadFile(pipe, &byte, 1, &got, nullptr) && got > 0)
      << "the entry went into the pipe";
  ::CloseHandle(pipe);
}

}  // namespace
