// The application's title, made from the program file's name.
#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

#include "forms/application.h"
#include "forms/dialogs.h"
#include "named_cases.h"
#include "recording_toolkit.h"

namespace {

using protokoll_test::PrintTo;

struct TitleCase {
  const char* name;
  std::string_view file_name;
  std::string_view delimiters;
  std::string_view title;
};

class TitleRule : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleRule, GivesTheTitle) {
  const TitleCase& c = GetParam();
  forms_test::RecordingToolkit toolkit{std::string(c.file_name), std::string(c.delimiters)};
  EXPECT_EQ(forms::ProgramTitle(toolkit), c.title);
}

INSTANTIATE_TEST_SUITE_P(
    ProgramFiles, TitleRule,
    testing::Values(
        TitleCase{"DirectoryAndExtensionGo", "C:\\TOOLS\\TESTAPP.EXE", "\\", "Testapp"},
        TitleCase{"EverythingAfterTheFirstFullStopGoes", "MY.LOG.TOOL.EXE", "\\", "My"},
        TitleCase{"TheFirstCharacterKeepsItsCase", "testapp.exe", "\\", "testapp"},
        TitleCase{"FullStopsInTheDirectoryDoNotCut", "C:\\MY.DIR\\TOOL.EXE", "\\", "Tool"},
        TitleCase{"ANameWithoutDirectoryOrExtensionStays", "PROGRAMM", "\\", "Programm"},
        TitleCase{"ANameThatStartsWithAFullStopIsEmpty", "C:\\TOOLS\\.EXE", "\\", ""},
        TitleCase{"ASlashIsNoDelimiterWhereOnlyBackslashesAre", "C:\\A/B.EXE", "\\", "A/b"},
        TitleCase{"OnLinuxTheLastSlashEndsTheDirectory", "/home/anna/build/bin/protokolltest",
                  "\\/", "protokolltest"},
        TitleCase{"WesternCapitalsBecomeSmallLettersButTheMultiplicationSignStays",
                  "C:\\\xC4"
                  "RGER\xC0\xDE\xD7\x8A\x8C\x8E\x9F.EXE",
                  "\\", "\xC4rger\xE0\xFE\xD7\x9A\x9C\x9E\xFF"}),
    protokoll_test::CaseName());

TEST(ApplicationTitle, ComesFromTheProgramFileAndCaptionsTheMessageBox) {
  forms_test::RecordingToolkit toolkit("C:\\PROGRAMME\\PROTOKOLLTEST.EXE");
  forms::TApplication application;
  forms::Application = &application;

  forms::ShowMessage("Zeile eins\nZeile zwei");
  forms::Application = nullptr;

  EXPECT_EQ(application.Title(), "Protokolltest");
  ASSERT_EQ(toolkit.boxes.size(), 1u);
  EXPECT_EQ(toolkit.boxes[0].caption, "Protokolltest");
  EXPECT_EQ(toolkit.boxes[0].text, "Zeile eins\nZeile zwei");
  EXPECT_EQ(toolkit.boxes[0].kind, forms::MessageBoxKind::kMessage);
}

}  // namespace
