// Real files that refuse to be written. The tests run as root, for whom
// permission bits stop nothing, so a file is protected either by the immutable
// attribute or by acting from a child process that has become the user nobody.
// Where this machine allows neither, the test says why and skips.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "log_test.h"
#include "protokoll/protokoll.h"
#include "temp_dir.h"
#include "write_protection.h"

namespace protokoll_test {
namespace {

namespace fs = std::filesystem;

enum class Protection { kImmutable, kUnprivilegedChild };

std::string Joined(const std::vector<std::int32_t>& codes) {
  std::string text;
  for (const std::int32_t code : codes) text += (text.empty() ? "" : ",") + std::to_string(code);
  return text;
}

class WriteProtected : public LogTest, public ::testing::WithParamInterface<Protection> {
 protected:
  // Protects `file` against the entries to come; false (with the reason) where
  // this machine cannot.
  bool Protect(const fs::path& file, std::string* reason) {
    if (GetParam() == Protection::kImmutable) {
      immutable_.push_back(std::make_unique<ScopedImmutable>(file));
      *reason = immutable_.back()->Reason();
      return immutable_.back()->Applied();
    }
    if (!CanRunAsNobody(reason)) return false;
    ChildProcess probe(
        [&] { return std::string(::access(file.c_str(), R_OK) == 0 ? "reachable" : "not"); },
        ChildProcess::User::kNobody);
    *reason = "the user nobody cannot reach " + file.string();
    return probe.Wait().output == "reachable";
  }

  // Assigns `count` entries, as nobody where the protection asks for it, and
  // returns the codes reported ("6,6,6").
  std::string WriteEntries(int count) {
    auto entries = [this, count] {
      for (int i = 0; i < count; ++i) log_.SetText("Eintrag " + std::to_string(i));
      return Joined(TakeCodes());
    };
    if (GetParam() == Protection::kImmutable) return entries();
    ChildProcess child(entries, ChildProcess::User::kNobody);
    const ChildResult result = child.Wait();
    EXPECT_TRUE(result.succeeded) << result.output;
    return result.output;
  }

  // Cleared before the directory goes, whatever the test's outcome.
  std::vector<std::unique_ptr<ScopedImmutable>> immutable_;
};

TEST_P(WriteProtected, ALogGivesCode6AtEveryEntryAndStaysUnchanged) {
  log_.SetText("vorher");
  const std::string before = ReadBytes(LogPath());
  // For nobody the log is root's own, 0644: nobody may read it but not write it.
  fs::permissions(LogPath(), fs::perms::owner_read | fs::perms::owner_write |
                                 fs::perms::group_read | fs::perms::others_read);
  std::string reason;
  if (!Protect(LogPath(), &reason)) GTEST_SKIP() << reason;

  EXPECT_EQ(WriteEntries(3), "6,6,6");
  EXPECT_EQ(ReadBytes(LogPath()), before);
  EXPECT_EQ(ListDirectory(dir_.Path()), "PROTOKOL.TXT");
}

TEST_P(WriteProtected, ABackupGivesCode3TwiceInARowAndTheLogStaysFull) {
  log_.SetCount(1024);
  const std::string full = ForeignContent(1100);
  WriteBytes(LogPath(), full);
  WriteBytes(BackupPath(), "alte Sicherung\r\n");
  // For nobody the log is writable but the directory, root's, is not: the
  // backup cannot be deleted from it.
  fs::permissions(LogPath(), fs::perms::all);
  std::string reason;
  if (!Protect(BackupPath(), &reason)) GTEST_SKIP() << reason;

  EXPECT_EQ(WriteEntries(2), "3,3");
  EXPECT_EQ(ReadBytes(LogPath()), full);
  EXPECT_EQ(ReadBytes(BackupPath()), "alte Sicherung\r\n");
}

INSTANTIATE_TEST_SUITE_P(Ways, WriteProtected,
                         ::testing::Values(Protection::kImmutable, Protection::kUnprivilegedChild),
                         [](const auto& info) {
                           return std::string(info.param == Protection::kImmutable
                                                  ? "Immutable"
                                                  : "UnprivilegedChild");
                         });

}  // namespace
}  // namespace protokoll_test
