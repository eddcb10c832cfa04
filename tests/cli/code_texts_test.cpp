// The codes' meanings and what to do about them come from one table: the
// command prints them, and the README's table and the manual page say them in
// the same words, so that none of the three drifts from the others.
#include <gtest/gtest.h>

#include <string>

#include "protokoll/error_codes.h"
#include "temp_dir.h"

namespace protokoll_cli_test {
namespace {

const std::string kSource = PROTOKOLL_SOURCE_DIR;

// The README's table row of `code`: "| 4 | ... | ... |".
std::string ReadmeRow(const std::string& readme, std::int32_t code) {
  const std::string start = "\n| " + std::to_string(code) + " | ";
  const std::size_t at = readme.find(start);
  if (at == std::string::npos) return {};
  return readme.substr(at + 1, readme.find('\n', at + 1) - at - 1);
}

// The manual page's paragraph of `code`, its lines joined by spaces.
std::string ManualParagraph(const std::string& page, std::int32_t code) {
  const std::string start = ".B code " + std::to_string(code) + "\n";
  const std::size_t at = page.find(start);
  if (at == std::string::npos) return {};
  const std::size_t begin = at + start.size();
  std::string paragraph = page.substr(begin, page.find("\n.TP", begin) - begin);
  for (char& c : paragraph) {
    if (c == '\n') c = ' ';
  }
  return paragraph;
}

TEST(CodeTexts, TheReadmeAndTheManualPageSayEachCodeInTheCommandsWords) {
  const std::string readme = protokoll_test::ReadBytes(kSource + "/README.md");
  const std::string page = protokoll_test::ReadBytes(kSource + "/cli/protokoll.1");
  for (const protokoll::ErrorCodeText& text : protokoll::kErrorCodeTexts) {
    SCOPED_TRACE("code " + std::to_string(text.code));
    const std::string row = ReadmeRow(readme, text.code);
    EXPECT_NE(row.find("| " + std::string(text.meaning)), std::string::npos) << row;
    EXPECT_NE(row.find("| " + std::string(text.remedy)), std::string::npos) << row;
    EXPECT_TRUE(ManualParagraph(page, text.code).starts_with(text.meaning))
        << ManualParagraph(page, text.code);
  }
}

}  // namespace
}  // namespace protokoll_cli_test
