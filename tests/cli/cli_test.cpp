#include "cli_test.h"

#include <optional>
#include <string_view>

#include "log_lines.h"

namespace protokoll_cli_test {

std::vector<std::string> EntriesIn(const std::filesystem::path& log) {
  std::vector<std::string> entries;
  for (const std::string& line : protokoll_test::SplitLines(protokoll_test::ReadBytes(log))) {
    const std::optional<std::string_view> text = protokoll_test::EntryTextOf(line);
    if (!text || *text == protokoll_test::kCreated || *text == protokoll_test::kRotated ||
        line == protokoll_test::kHeader[3]) {
      continue;
    }
    entries.emplace_back(*text);
  }
  return entries;
}

void WriteProtect(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
}

std::vector<std::string> CliTest::Command(const std::vector<std::string>& arguments) const {
  std::vector<std::string> command{ProgramPath()};
  const std::vector<std::string> rest = InFolder(arguments);
  command.insert(command.end(), rest.begin(), rest.end());
  return command;
}

std::vector<std::string> CliTest::InFolder(const std::vector<std::string>& arguments) const {
  std::vector<std::string> all{"-d", dir_.Name()};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return all;
}

}  // namespace protokoll_cli_test
