// Real files that refuse to be written. A file with no write permission bit at
// all is write-protected for every caller, root included, as a read-only file
// is on Windows: that case runs for every user. Two more ways protect a file
// where the machine allows them: the immutable attribute (root, on a file
// system that keeps it), and acting from a child process that has become the
// user nobody (root), for whom permission bits count. Where this machine allows
// neither, the test says why and skips.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <ostream>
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

enum class Protection { kNoWriteBits, kImmutable, kUnprivilegedChild };

void PrintTo(Protection protection, std::ostream* os) {
  *os << (protection == Protection::kNoWriteBits ? "no write permission bits"
          : protection == Protection::kImmutable ? "the immutable attribute"
                                                 : "the user nobody");
}

std::string Joined(const std::vector<std::int32_t>& codes) {
  std::string text;
  for (const std::int32_t code : codes) text += (text.empty() ? "" : ",") + std::to_string(code);
  return text;
}

class WriteProtected : public LogTest, public ::testing::WithParamInterface<Protection> {
 protected:
  WriteProtected() { log_.SetPath(scratch_.Name()); }

  fs::path Log() const { return scratch_ / "PROTOKOL.TXT"; }
  fs::path Backup() const { return scratch_ / "PROTOKOL.BAK"; }

  // Protects `file` against the entries to come; false (with the reason) where
  // this machine cannot.
  bool Protect(const fs::path& file, std::string* reason) {
    switch (GetParam()) {
      case Protection::kNoWriteBits:
        fs::permissions(file,
                        fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
        return true;
      case Protection::kImmutable:
        immutable_.push_back(std::make_unique<ScopedImmutable>(file));
        *reason = immutable_.back()->Reason();
        return immutable_.back()->Applied();
      case Protection::kUnprivilegedChild:
        break;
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
    if (GetParam() != Protection::kUnprivilegedChild) return entries();
    ChildProcess child(entries, ChildProcess::User::kNobody);
    const ChildResult result = child.Wait();
    EXPECT_TRUE(result.succeeded) << result.output;
    return result.output;
  }

  // The user nobody must reach the files: the system's temporary folder is
  // open to everyone, where the build tree may not be.
  TempDir scratch_{GetParam() == Protection::kUnprivilegedChild ? fs::temp_directory_path()
                                                                : dir_.Path()};
  // Cleared before the directory goes, whatever the test's outcome.
  std::vector<std::unique_ptr<ScopedImmutable>> immutable_;
};

TEST_P(WriteProtected, ALogGivesCode6AtEveryEntryAndStaysUnchanged) {
  log_.SetText("vorher");
  const std::string before = ReadBytes(Log());
  // For nobody the log is root's own, 0644: nobody may read it but not write it.
  fs::permissions(Log(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                             fs::perms::others_read);
  std::string reason;
  if (!Protect(Log(), &reason)) GTEST_SKIP() << reason;

  EXPECT_EQ(WriteEntries(3), "6,6,6");
  EXPECT_EQ(ReadBytes(Log()), before);
  EXPECT_EQ(ListDirectory(scratch_.Path()), "PROTOKOL.TXT");
}

TEST_P(WriteProtected, ABackupGivesCode3TwiceInARowAndTheLogStaysFull) {
  log_.SetCount(1024);
  const std::string full = AnotherProgramsLines(1100);
  WriteBytes(Log(), full);
  WriteBytes(Backup(), "alte Sicherung\r\n");
  // For nobody the log is writable but the directory, root's, is not: the
  // backup cannot be deleted from it.
  fs::permissions(Log(), fs::perms::all);
  std::string reason;
  if (!Protect(Backup(), &reason)) GTEST_SKIP() << reason;

  EXPECT_EQ(WriteEntries(2), "3,3");
  EXPECT_EQ(ReadBytes(Log()), full);
  EXPECT_EQ(ReadBytes(Backup()), "alte Sicherung\r\n");
}

INSTANTIATE_TEST_SUITE_P(Ways, WriteProtected,
                         ::testing::Values(Protection::kNoWriteBits, Protection::kImmutable,
                                           Protection::kUnprivilegedChild),
                         [](const auto& info) {
                           switch (info.param) {
                             case Protection::kNoWriteBits:
                               return std::string("NoWriteBits");
                             case Protection::kImmutable:
                               return std::string("Immutable");
                             case Protection::kUnprivilegedChild:
                               return std::string("UnprivilegedChild");
                           }
                           return std::string();
                         });

}  // namespace
}  // namespace protokoll_test
