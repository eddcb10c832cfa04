// The two buttons: the first writes the edit box's text into ./PROTOKOL.TXT,
// the second ends the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "log_lines.h"
#include "test_window.h"

namespace testapp_test {
namespace {

using Buttons = TestWindow;

// On Windows C:\PROTOKOL.TXT is the drive's root, not the current directory;
// the end-to-end tests of the Windows program cover the first presses there.
#ifndef _WIN32
using protokoll_test::EntryTextOf;

// The log's lines; the file ends with CR LF.
std::vector<std::string> LogLines(const std::filesystem::path& log) {
  const std::string bytes = ReadBytes(log);
  EXPECT_TRUE(bytes.ends_with("\r\n")) << "the file ends with CR LF";
  return protokoll_test::SplitLines(bytes);
}

TEST_F(Buttons, Button1WritesTheEditBoxTextAsAnEntry) {
  CreateWindow();
  forms::Application->Run();
  Form1->Button1->Click();

  EXPECT_EQ(directory_.Names(), std::vector<std::string>{"PROTOKOL.TXT"});
  std::vector<std::string> lines = LogLines(directory_.Path() / "PROTOKOL.TXT");
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], TProtokoll::kCreditLine);
  EXPECT_EQ(EntryTextOf(lines[5]), "Protokolldatei erstellt") << lines[5];
  EXPECT_EQ(EntryTextOf(lines[6]), "Testeintrag fuer die PROTOKOL.TXT") << lines[6];

  Type("Zweiter Eintrag");
  Form1->Button1->Click();
  lines = LogLines(directory_.Path() / "PROTOKOL.TXT");
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_EQ(EntryTextOf(lines[7]), "Zweiter Eintrag") << lines[7];
  EXPECT_EQ(Form1->Edit1->Text(), "Zweiter Eintrag") << "the edit box keeps its text";
  EXPECT_TRUE(toolkit_.boxes.empty());
}
#endif

TEST_F(Buttons, Button2EndsTheMessageLoopAndWritesNothing) {
  CreateWindow();
  forms::Application->Run();
  Form1->Button2->Click();

  EXPECT_EQ(toolkit_.Count("quit"), 1);
  EXPECT_TRUE(directory_.Names().empty());
  EXPECT_TRUE(toolkit_.boxes.empty());
}

}  // namespace
}  // namespace testapp_test
