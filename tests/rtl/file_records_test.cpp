// The file records on real files in a temporary directory: what each operation
// leaves on disk and what it returns.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "fault_file_system.h"
#include "protokoll/rtl/exceptions.h"
#include "protokoll/rtl/file_io.h"
#include "temp_dir.h"

namespace {

namespace fs = std::filesystem;
using protokoll_test::ListDirectory;
using protokoll_test::MakeSparseFile;
using protokoll_test::ReadBytes;
using protokoll_test::WriteBytes;
using rtl::TextFile;

class FileRecords : public ::testing::Test {
 protected:
  protokoll_test::TempDir dir_;
};

// The one rule by which a failed step ends an entry.
TEST_F(FileRecords, RaiseIfFailedRaisesAFailedResultWithItsMessageAndPassesSuccess) {
  EXPECT_NO_THROW(rtl::RaiseIfFailed(0));
  try {
    rtl::RaiseIfFailed(rtl::EraseFile((dir_ / "missing").string()));
    FAIL() << "a failed result was not raised";
  } catch (const rtl::EInOutError& error) {
    EXPECT_EQ(error.ErrorCode(), 2);
    EXPECT_EQ(error.Message(), "Datei nicht gefunden");
  }
}

TEST_F(FileRecords, SizeOfAnOpenedFileCountsEveryByte) {
  // 3 GiB (sparse) shows that sizes are not cut to 32 bits.
  for (const std::uintmax_t size :
       {std::uintmax_t{0}, std::uintmax_t{1023}, std::uintmax_t{1024}, std::uintmax_t{3} << 30}) {
    SCOPED_TRACE(size);
    const fs::path path = dir_.Path() / "LOG.TXT";
    MakeSparseFile(path, static_cast<std::int64_t>(size));

    TextFile file;
    ASSERT_EQ(file.Append(path.string()), 0);
    EXPECT_EQ(file.Size(), static_cast<std::int64_t>(size));
    EXPECT_EQ(file.Close(), 0);
  }
}

TEST_F(FileRecords, SizeOfARecordThatDidNotOpenIsNone) {
  TextFile file;
  EXPECT_EQ(file.Append((dir_ / "missing").string()), 2);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.Size(), -1);
  EXPECT_FALSE(fs::exists(dir_.Path() / "missing")) << "Append must not create the file";
}

TEST_F(FileRecords, ARecordThatIsNotOpenAnswers103) {
  TextFile text;
  EXPECT_EQ(text.WriteLine("lost"), rtl::kFileNotOpen);
  EXPECT_EQ(text.Close(), rtl::kFileNotOpen);
  EXPECT_EQ(text.Size(), -1);
}

// A line to an appended file goes out at once, text and CR LF in one write;
// a created file's lines go out together, in one write, before it is named.
TEST_F(FileRecords, WriteLineWritesTextAndCrLfInOneWrite) {
  protokoll_test::FaultFileSystem recording;
  protokoll_test::ScopedFileSystem installed(&recording);
  const std::string name = (dir_ / "LOG.TXT").string();

  TextFile file;
  ASSERT_EQ(file.Create(name), 0);
  EXPECT_EQ(file.WriteLine("Gr\xFC\xDF"
                           "e 1"),
            0);  // Windows-1252 bytes go out unchanged
  EXPECT_EQ(file.WriteLine(""), 0);
  EXPECT_EQ(recording.Writes(), std::vector<std::string>{}) << "before the name";
  EXPECT_EQ(file.Publish(name), 0);
  EXPECT_EQ(file.Close(), 0);
  ASSERT_EQ(file.Append(name), 0);
  EXPECT_EQ(file.WriteLine("angeh\xE4ngt"), 0);
  EXPECT_EQ(file.Close(), 0);

  EXPECT_EQ(recording.Writes(), (std::vector<std::string>{"Gr\xFC\xDF"
                                                          "e 1\r\n\r\n",
                                                          "angeh\xE4ngt\r\n"}));
  EXPECT_EQ(ReadBytes(name),
            "Gr\xFC\xDF"
            "e 1\r\n\r\nangeh\xE4ngt\r\n");
}

TEST_F(FileRecords, ACreatedFileTakesItsNameWhenPublishedAndGoesWhenClosedBefore) {
  const fs::path path = dir_.Path() / "new.txt";
  for (const bool publish : {false, true}) {
    SCOPED_TRACE(publish ? "published" : "closed unpublished");
    TextFile file;
    ASSERT_EQ(file.Create(path.string()), 0);
    EXPECT_EQ(file.WriteLine("neu"), 0);
    if (publish) {
      EXPECT_EQ(file.Publish(path.string()), 0);
    }
    EXPECT_EQ(file.Close(), 0);
    EXPECT_EQ(ReadBytes(path), publish ? "neu\r\n" : "");
    EXPECT_EQ(fs::exists(path), publish);
  }
  EXPECT_EQ(ListDirectory(dir_.Path()), "new.txt");
}

TEST_F(FileRecords, CreatingNeverEmptiesAFileThatExists) {
  const fs::path path = dir_.Path() / "LOG.TXT";
  WriteBytes(path, std::string(5000, 'x'));
  TextFile file;
  EXPECT_EQ(file.Create(path.string()), rtl::kFileExists);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(ReadBytes(path), std::string(5000, 'x'));
}

TEST_F(FileRecords, AppendWritesAfterWhatTheFileHolds) {
  const fs::path path = dir_.Path() / "LOG.TXT";
  WriteBytes(path, "kopf\r\nohne Zeilenende");

  TextFile file;
  ASSERT_EQ(file.Append(path.string()), 0);
  EXPECT_EQ(file.WriteLine("eins"), 0);
  EXPECT_EQ(file.WriteLine("zwei"), 0);
  EXPECT_EQ(file.Close(), 0);
  EXPECT_EQ(ReadBytes(path), "kopf\r\nohne Zeilenendeeins\r\nzwei\r\n");
}

TEST_F(FileRecords, AppendToAMissingFileFailsAndCreatesNothing) {
  TextFile file;
  EXPECT_EQ(file.Append((dir_ / "missing").string()), 2);
  EXPECT_FALSE(file.IsOpen());
  EXPECT_FALSE(fs::exists(dir_.Path() / "missing"));
}

TEST_F(FileRecords, FileExistsOnlyForFiles) {
  WriteBytes(dir_.Path() / "file", "");
  fs::create_directory(dir_.Path() / "directory");

  EXPECT_TRUE(rtl::FileExists((dir_ / "file").string()));
  EXPECT_FALSE(rtl::FileExists((dir_ / "directory").string()));
  EXPECT_FALSE(rtl::FileExists((dir_ / "missing").string()));
}

TEST_F(FileRecords, EraseFileDeletesAFileAndReportsWhatStopsIt) {
  WriteBytes(dir_.Path() / "file", "x");
  fs::create_directory(dir_.Path() / "directory");

  EXPECT_EQ(rtl::EraseFile((dir_ / "file").string()), 0);
  EXPECT_FALSE(fs::exists(dir_.Path() / "file"));

  EXPECT_EQ(rtl::EraseFile((dir_ / "file").string()), 2);
  EXPECT_EQ(rtl::EraseFile((dir_ / "no-such-dir/file").string()), 3);
  EXPECT_EQ(rtl::EraseFile((dir_ / "directory").string()), 5);
  EXPECT_TRUE(fs::is_directory(dir_.Path() / "directory"));
}

TEST_F(FileRecords, RenameFileMovesAFileWithinAndAcrossDirectories) {
  WriteBytes(dir_.Path() / "LOG.TXT", "inhalt");
  fs::create_directory(dir_.Path() / "sub");

  EXPECT_EQ(rtl::RenameFile((dir_ / "LOG.TXT").string(), (dir_ / "LOG.BAK").string()), 0);
  EXPECT_FALSE(fs::exists(dir_.Path() / "LOG.TXT"));
  EXPECT_EQ(ReadBytes(dir_.Path() / "LOG.BAK"), "inhalt");

  EXPECT_EQ(rtl::RenameFile((dir_ / "LOG.BAK").string(), (dir_ / "sub/LOG.BAK").string()), 0);
  EXPECT_EQ(ReadBytes(dir_.Path() / "sub" / "LOG.BAK"), "inhalt");
}

TEST_F(FileRecords, RenameFileNeverReplacesAnExistingFile) {
  WriteBytes(dir_.Path() / "LOG.TXT", "neues Protokoll");
  WriteBytes(dir_.Path() / "LOG.BAK", "alte Sicherung");

  EXPECT_EQ(rtl::RenameFile((dir_ / "LOG.TXT").string(), (dir_ / "LOG.BAK").string()), 183);
  EXPECT_EQ(ReadBytes(dir_.Path() / "LOG.TXT"), "neues Protokoll");
  EXPECT_EQ(ReadBytes(dir_.Path() / "LOG.BAK"), "alte Sicherung");
}

TEST_F(FileRecords, RenameFileReportsAMissingFileOrDirectory) {
  WriteBytes(dir_.Path() / "LOG.TXT", "inhalt");

  EXPECT_EQ(rtl::RenameFile((dir_ / "missing").string(), (dir_ / "LOG.BAK").string()), 2);
  EXPECT_EQ(rtl::RenameFile((dir_ / "LOG.TXT").string(), (dir_ / "no-such-dir/LOG.BAK").string()),
            3);
  EXPECT_EQ(ReadBytes(dir_.Path() / "LOG.TXT"), "inhalt");
  EXPECT_FALSE(fs::exists(dir_.Path() / "LOG.BAK"));
}

// Opening fails the same way on every system: the code is the Windows one.
enum class Open { kCreate, kAppend };

struct OpenFailure {
  const char* what;
  Open open;
  const char* leaf;  // inside the temporary directory, which holds a directory "dir"
  int expected;
};

void PrintTo(const OpenFailure& failure, std::ostream* out) {
  *out << failure.what;
}

class OpenFailures : public FileRecords, public ::testing::WithParamInterface<OpenFailure> {};

TEST_P(OpenFailures, LeaveTheCodeAndAClosedRecord) {
  fs::create_directory(dir_.Path() / "dir");
  const std::string name = (dir_ / GetParam().leaf).string();
  TextFile text;
  const int result = GetParam().open == Open::kCreate ? text.Create(name) : text.Append(name);
  EXPECT_EQ(result, GetParam().expected);
  EXPECT_FALSE(text.IsOpen());
}

INSTANTIATE_TEST_SUITE_P(
    RealFiles, OpenFailures,
    ::testing::Values(OpenFailure{"Append to a missing file", Open::kAppend, "missing", 2},
                      OpenFailure{"Create in a missing directory", Open::kCreate, "nodir/f", 3},
                      OpenFailure{"Create of a directory", Open::kCreate, "dir", 5},
                      OpenFailure{"Append in a missing directory", Open::kAppend, "nodir/f", 3},
                      OpenFailure{"Append to a directory", Open::kAppend, "dir", 5}));

}  // namespace
