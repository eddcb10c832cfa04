// The two buttons: the first writes the edit box's text into ./PROTOKOL.TXT,
// the second ends the program.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "test_window.h"

namespace testapp_test {
namespace {

using Buttons = TestWindow;

// On Windows C:\PROTOKOL.TXT is the drive's root, not the current directory;
// the end-to-end tests of the Windows program cover the first presses there.
#ifndef _WIN32
std::vector<std::string> CrLfLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = bytes.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "the file ends with CR LF";
  return lines;
}

bool EndsWith(const std::string& line, const std::string& tail) {
  return line.size() >= tail.size() &&
         line.compare(line.size() - tail.size(), tail.size(), tail) == 0;
}

TEST_F(Buttons, Button1WritesTheEditBoxTextAsAnEntry) {
  CreateWindow();
  forms::Application->Run();
  Form1->Button1->Click();

  EXPECT_EQ(directory_.Names(), std::vector<std::string>{"PROTOKOL.TXT"});
  std::vector<std::string> lines = CrLfLines(ReadBytes(directory_.Path() / "PROTOKOL.TXT"));
  ASSERT_EQ(lines.size(), 7u);
  EXPECT_EQ(lines[0], TProtokoll::kCreditLine);
  EXPECT_TRUE(EndsWith(lines[5], " | Protokolldatei erstellt")) << lines[5];
  EXPECT_TRUE(EndsWith(lines[6], " | Testeintrag fuer die PROTOKOL.TXT")) << lines[6];

  Type("Zweiter Eintrag");
  Form1->Button1->Click();
  lines = CrLfLines(ReadBytes(directory_.Path() / "PROTOKOL.TXT"));
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_TRUE(EndsWith(lines[7], " | Zweiter Eintrag")) << lines[7];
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
