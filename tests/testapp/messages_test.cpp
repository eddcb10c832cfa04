// The German message that the window shows for each error code of the log
// component, exactly as the message box is asked to show it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "test_window.h"

namespace testapp_test {
namespace {

using Messages = TestWindow;

TEST_F(Messages, AnEmptyEditBoxShowsCode0AndWritesNothing) {
  CreateWindow();
  forms::Application->Run();
  Type("");
  Form1->Button1->Click();

  ASSERT_EQ(toolkit_.boxes.size(), 1u);
  EXPECT_EQ(toolkit_.boxes[0].caption, "protokolltest") << "the application's title";
  EXPECT_EQ(toolkit_.boxes[0].text, "Protokolldatei wird nicht gef\xFChrt!");
  EXPECT_EQ(toolkit_.boxes[0].kind, forms::MessageBoxKind::kMessage);
  EXPECT_TRUE(directory_.Names().empty());
}

TEST_F(Messages, TextOfOnlyRemovedCharactersShowsCode0Too) {
  CreateWindow();
  forms::Application->Run();
  Type("\xE4\xF6\xFC\xDF");
  Form1->Button1->Click();

  ASSERT_EQ(toolkit_.boxes.size(), 1u);
  EXPECT_EQ(toolkit_.boxes[0].text, "Protokolldatei wird nicht gef\xFChrt!");
  EXPECT_TRUE(directory_.Names().empty());
}

struct CodeRow {
  std::int32_t code;
  std::string message;
};

// Reported through the component's event, as the description bound it.
TEST_F(Messages, EveryCodeShowsItsMessageAndAnyOtherAnEmptyBox) {
  CreateWindow();
  const std::string protected_line = "Datei moeglicherweise schreibgeschuetzt!";
  const CodeRow rows[] = {
      {0, "Protokolldatei wird nicht gef\xFChrt!"},
      {1, "Fehler beim Erzeugen der Protokolldatei!"},
      {2,
       "Fehler beim Ermitteln der Protokolldateigr\xF6\xDF"
       "e!"},
      {3, "Fehler beim L\xF6schen der Sicherheits-Protokolldatei!\n" + protected_line},
      {4, "Fehler beim Umbenennen der Protokolldatei!"},
      {5, "Fehler beim Schreiben in die Protokolldatei!"},
      {6, "Fehler beim Zugriff auf die Protokolldatei!\n" + protected_line},
      {7, ""},
      {-1, ""},
      {INT32_MIN, ""},
  };
  for (const CodeRow& row : rows) {
    SCOPED_TRACE(row.code);
    toolkit_.boxes.clear();
    Form1->Protokoll1->OnError()(row.code);
    ASSERT_EQ(toolkit_.boxes.size(), 1u);
    EXPECT_EQ(toolkit_.boxes[0].text, row.message);
    EXPECT_EQ(toolkit_.boxes[0].caption, "protokolltest");
    EXPECT_EQ(toolkit_.boxes[0].kind, forms::MessageBoxKind::kMessage);
  }
}

}  // namespace
}  // namespace testapp_test
