// Sharing on Windows: while the log is open, others may read it but not write
// it; another program that holds it without letting others write delays an
// entry, which fails with code 6 only when it holds the log past the entry's
// 2 s; a reader that lets others write but not rename keeps a full log from
// rotating (code 4); a created file is no one else's to write before it has
// its name, and goes when it is closed without one.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>

#include "log_test.h"
#include "named_cases.h"
#include "protokoll/rtl/file_io.h"
#include "win32_test_files.h"

namespace {

using protokoll_test::PrintTo;

using protokoll_test::Codes;
using protokoll_test::EndsWithEntry;
using protokoll_test::ReadBytes;
using protokoll_test::WriteBytes;
using win32_test::FileHolder;
using Seconds = std::chrono::duration<double>;

Seconds Since(std::chrono::steady_clock::time_point start) {
  return std::chrono::steady_clock::now() - start;
}

struct Holding {
  const char* name;
  FileHolder::Access access;
  FileHolder::Share share;
};

class LogHeldByAnotherProgram : public protokoll_test::LogTest,
                                public ::testing::WithParamInterface<Holding> {
 protected:
  LogHeldByAnotherProgram() { log_.SetCount(1024); }
};

TEST_P(LogHeldByAnotherProgram, PastTheEntrysBoundGivesCode6AtEveryEntryAndLeavesTheLogAsItWas) {
  WriteBytes(LogPath().string(), "vorher\r\n");
  {
    FileHolder holder(LogPath().string(), GetParam().access, GetParam().share);
    ASSERT_EQ(holder.Error(), 0u) << "the other program could not open the log";

    for (const char* text : {"erster Versuch", "zweiter Versuch"}) {
      const auto start = std::chrono::steady_clock::now();
      EXPECT_EQ(Write(text), Codes{6});
      // Each entry waits for the log until its own deadline, 2 s on.
      const Seconds waited = Since(start);
      EXPECT_GE(waited, Seconds(1.9)) << text;
      EXPECT_LE(waited, Seconds(3.5)) << text;
    }
    EXPECT_EQ(ReadBytes(LogPath().string()), "vorher\r\n");
  }
  // Once the other program has let go, the entry goes in.
  EXPECT_EQ(Write("danach"), Codes{});
  EXPECT_TRUE(EndsWithEntry(ReadBytes(LogPath().string()), "danach"));
}

TEST_P(LogHeldByAnotherProgram, BrieflyDelaysTheEntryWhichThenGoesInWithoutACode) {
  WriteBytes(LogPath().string(), "vorher\r\n");
  auto holder =
      std::make_unique<FileHolder>(LogPath().string(), GetParam().access, GetParam().share);
  ASSERT_EQ(holder->Error(), 0u) << "the other program could not open the log";
  std::thread release([&holder] {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    holder.reset();
  });

  const auto start = std::chrono::steady_clock::now();
  const Codes codes = Write("nach der Pause");
  const Seconds waited = Since(start);
  release.join();
  EXPECT_EQ(codes, Codes{});
  EXPECT_GE(waited, Seconds(0.25)) << "the entry did not wait for the other program";
  EXPECT_EQ(ReadBytes(LogPath().string()),
            "vorher\r\n" + protokoll_test::EntryLine("nach der Pause") + "\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Win32, LogHeldByAnotherProgram,
    ::testing::Values(Holding{"a writer letting others read", FileHolder::Access::kWrite,
                              FileHolder::Share::kRead},
                      Holding{"a reader letting others read only", FileHolder::Access::kRead,
                              FileHolder::Share::kRead}));

class LogReadByAnotherProgram : public protokoll_test::LogTest {
 protected:
  LogReadByAnotherProgram() { log_.SetCount(1024); }
};

TEST_F(LogReadByAnotherProgram, ThatSharesWritingTakesEntriesButKeepsAFullLogFromRotating) {
  WriteBytes(LogPath().string(), "vorher\r\n");
  {
    FileHolder reader(LogPath().string(), FileHolder::Access::kRead, FileHolder::Share::kReadWrite);
    ASSERT_EQ(reader.Error(), 0u);
    EXPECT_EQ(Write("angehaengt"), Codes{});
    EXPECT_TRUE(EndsWithEntry(ReadBytes(LogPath().string()), "angehaengt"));
  }

  WriteBytes(LogPath().string(), protokoll_test::AnotherProgramsLines(1024));
  WriteBytes(BackupPath().string(), "alte Sicherung\r\n");
  FileHolder reader(LogPath().string(), FileHolder::Access::kRead, FileHolder::Share::kReadWrite);
  ASSERT_EQ(reader.Error(), 0u);
  // The rename needs the right to delete, which the reader did not share: it
  // is tried again until the entry's deadline, then fails.
  EXPECT_EQ(Write("nicht rotiert"), Codes{4});
  EXPECT_EQ(ReadBytes(LogPath().string()), protokoll_test::AnotherProgramsLines(1024));
  EXPECT_FALSE(win32_test::IsFile(BackupPath().string()))
      << "the old backup goes before the rename";
}

// Each open of the file records lets others read the file but not write it: a
// created log once it has its name, and a log opened to be measured and
// appended to.
struct OpenWay {
  const char* name;
  bool existing;  // whether the file is there before the open
  // Opens `name` and does with it what the component does after that open.
  void (*open)(rtl::TextFile& text, const std::string& name);
};

class OpenRecord : public ::testing::TestWithParam<OpenWay> {
 protected:
  protokoll_test::TempDir dir_;
};

TEST_P(OpenRecord, LetsOthersReadButNotWrite) {
  const std::string name = (dir_ / "LOG.TXT").string();
  if (GetParam().existing) WriteBytes(name, "inhalt\r\n");
  rtl::TextFile text;
  GetParam().open(text, name);

  const DWORD share_all = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
  const HANDLE reader = ::CreateFileA(name.c_str(), GENERIC_READ, share_all, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_NE(reader, INVALID_HANDLE_VALUE) << "a reader was refused: " << ::GetLastError();
  if (reader != INVALID_HANDLE_VALUE) ::CloseHandle(reader);

  const HANDLE writer = ::CreateFileA(name.c_str(), GENERIC_WRITE, share_all, nullptr,
                                      OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  const DWORD error = ::GetLastError();
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "a second writer got in";
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
  if (writer != INVALID_HANDLE_VALUE) ::CloseHandle(writer);
}

INSTANTIATE_TEST_SUITE_P(Win32, OpenRecord,
                         ::testing::Values(
                             // Others read it once it has its name for good.
                             OpenWay{"Created", false,
                                     [](rtl::TextFile& text, const std::string& name) {
                                       ASSERT_EQ(text.Create(name), 0);
                                       ASSERT_EQ(text.Publish(name), 0);
                                     }},
                             // The one open that measures the log and appends to it.
                             OpenWay{"OpenedForItsSizeAndAppending", true,
                                     [](rtl::TextFile& text, const std::string& name) {
                                       ASSERT_EQ(text.Append(name), 0);
                                       EXPECT_EQ(text.Size(), 8);
                                       EXPECT_EQ(text.WriteLine("angehaengt"), 0);
                                     }}),
                         protokoll_test::CaseName());

TEST(CreatedRecord, IsNoOneElsesToWriteBeforeItsNameAndGoesUnpublished) {
  protokoll_test::TempDir dir;
  const std::string name = (dir / "LOG.TXT").string();
  rtl::TextFile text;
  ASSERT_EQ(text.Create(name), 0);
  ASSERT_EQ(text.WriteLine("ungenannt"), 0);

  const HANDLE writer =
      ::CreateFileA(name.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  EXPECT_EQ(writer, INVALID_HANDLE_VALUE) << "another writer got into an unnamed file";
  if (writer != INVALID_HANDLE_VALUE) ::CloseHandle(writer);

  EXPECT_EQ(text.Close(), 0);
  EXPECT_FALSE(win32_test::IsListed(name)) << "an unpublished file stayed";
}

}  // namespace
