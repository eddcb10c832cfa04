// The Win32 back end in the process, through the real toolkit and real windows:
// tab order, text in the code page, a label as wide as its text, the design
// font's metrics, the title's lower case, and the answers to log-off and to
// changed regional settings.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/application.h"
#include "forms/controls.h"
#include "forms/form.h"
#include "forms/toolkit.h"
#include "protokoll/rtl/format_settings.h"
#include "recording_toolkit.h"

namespace {

constexpr char kCaption[] = "Fenster der Win32-Tests";
constexpr char kLabel[] = "Eine Beschriftung, l\xE4nger als ihr Platz:";

// A window with a label, an edit box and two buttons, created in an order that
// differs from their tab order.
class Win32Window : public ::testing::Test {
 protected:
  void SetUp() override {
    form_.SetLeft(40);
    form_.SetTop(30);
    form_.SetWidth(400);
    form_.SetHeight(150);
    form_.SetCaption(kCaption);
    Add<forms::TButton>(200, 80, 2)->SetCaption("Zweiter");
    Add<forms::TLabel>(10, 14, -1)->SetCaption(kLabel);
    edit_ = Add<forms::TEdit>(100, 40, 0);
    edit_->SetEditText(
        "Gr\xFC\xDF"
        "e");
    Add<forms::TButton>(20, 80, 1)->SetCaption("Erster");
    form_.Show();
    window_ = ::FindWindowA(nullptr, kCaption);
    ASSERT_NE(window_, nullptr);
  }

  template <typename Control>
  Control* Add(int left, int top, int tab_order) {
    auto* control = new Control(&form_);  // the form owns it
    control->SetParent(&form_);
    control->SetLeft(left);
    control->SetTop(top);
    if (tab_order >= 0) control->SetTabOrder(tab_order);
    return control;
  }

  HWND Child(const char* class_name, const char* text) const {
    return ::FindWindowExA(window_, nullptr, class_name, text);
  }

  forms::TForm form_{nullptr};
  forms::TEdit* edit_ = nullptr;
  HWND window_ = nullptr;
};

std::string ClassAndText(HWND window) {
  char class_name[32] = "", text[128] = "";
  ::GetClassNameA(window, class_name, sizeof class_name);
  ::GetWindowTextA(window, text, sizeof text);
  return std::string(class_name) + ": " + text;
}

TEST_F(Win32Window, TabMovesThroughTheControlsInTabOrderNotCreationOrder) {
  // The system's own dialog navigation, which Tab follows.
  std::vector<std::string> order;
  HWND at = ::GetNextDlgTabItem(window_, nullptr, FALSE);
  for (int i = 0; i < 4 && at != nullptr; ++i, at = ::GetNextDlgTabItem(window_, at, FALSE)) {
    order.push_back(ClassAndText(at));
  }
  EXPECT_EQ(order, (std::vector<std::string>{"Edit: Gr\xFC\xDF"
                                             "e",
                                             "Button: Erster", "Button: Zweiter",
                                             "Edit: Gr\xFC\xDF"
                                             "e"}));
}

TEST_F(Win32Window, TextGoesToTheSystemAndComesBackInTheCodePage) {
  const HWND edit = Child("Edit", nullptr);
  ASSERT_NE(edit, nullptr);
  ::SetWindowTextA(edit, "\x80 f\xFCr \xC4rger");  // the euro sign, u and A umlaut
  EXPECT_EQ(edit_->Text(), "\x80 f\xFCr \xC4rger");
  edit_->SetEditText(
      "Stra\xDF"
      "e");
  char text[32] = "";
  ::GetWindowTextA(edit, text, sizeof text);
  EXPECT_STREQ(text,
               "Stra\xDF"
               "e");
}

TEST_F(Win32Window, ALabelIsAsWideAsItsText) {
  const HWND label = Child("Static", kLabel);
  ASSERT_NE(label, nullptr);
  RECT bounds;
  ::GetClientRect(label, &bounds);
  const HDC context = ::GetDC(label);
  const HGDIOBJ before =
      ::SelectObject(context, reinterpret_cast<HGDIOBJ>(::SendMessageA(label, WM_GETFONT, 0, 0)));
  SIZE text{};
  ::GetTextExtentPoint32A(context, kLabel, static_cast<int>(sizeof kLabel - 1), &text);
  ::SelectObject(context, before);
  ::ReleaseDC(label, context);
  EXPECT_GT(text.cx, 65) << "the text needs more than a label's first width";
  EXPECT_GE(bounds.right, text.cx);
}

TEST_F(Win32Window, AnswersTheQueryBeforeLogOffWithYes) {
  EXPECT_EQ(::SendMessageA(window_, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF), TRUE);
  EXPECT_TRUE(::IsWindow(window_)) << "the query alone ends nothing";
}

// Changes the user's short date format for one test and restores it.
class ChangedShortDate : public Win32Window {
 protected:
  void SetUp() override {
    char before[80] = "";
    ::GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, before, sizeof before);
    before_ = before;
    rtl::ReloadFormatSettings();
    Win32Window::SetUp();
  }
  void TearDown() override {
    ::SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, before_.c_str());
    rtl::ReloadFormatSettings();
  }

  std::string before_;
};

TEST_F(ChangedShortDate, IsReadAgainWhenTheSystemAnnouncesChangedSettings) {
  const rtl::LocalDateTime when{2026, 12, 22, 14, 5, 9};
  const std::string old_text = rtl::DateText(when, rtl::CurrentFormatSettings());
  ASSERT_TRUE(::SetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SSHORTDATE, "yyyy-MM-dd"));
  EXPECT_EQ(rtl::DateText(when, rtl::CurrentFormatSettings()), old_text)
      << "the formats are read at start and on the announcement only";

  ::SendMessageA(window_, WM_WININICHANGE, 0, reinterpret_cast<LPARAM>("intl"));
  EXPECT_EQ(rtl::DateText(when, rtl::CurrentFormatSettings()), "2026-12-22");
}

TEST(Win32Font, MsSansSerifAtHeightMinus11Is13PixelsHighOnA96DpiScreen) {
  forms::Toolkit& toolkit = forms::SystemToolkit();
  ASSERT_EQ(toolkit.ScreenPixelsPerInch(), 96) << "Wine's default resolution";
  forms::TForm form(nullptr);  // its font: "MS Sans Serif", height -11
  EXPECT_EQ(toolkit.TextHeight(form.Font()), 13) << "the design's text height: no scaling";
}

// The lower case of toolkits without a system of their own to ask, the
// recording one and the Linux one among them.
TEST(Win32Title, LowerCaseIsTheSystemsCharLowerAForEveryCharacter) {
  for (int code = 1; code < 256; ++code) {
    const char c = static_cast<char>(code);
    if (c == '.' || c == '\\') continue;
    char lower[2] = {c, '\0'};
    ::CharLowerA(lower);
    SCOPED_TRACE(code);
    forms_test::RecordingToolkit toolkit(std::string("C:\\X") + c);
    EXPECT_EQ(forms::ProgramTitle(toolkit), std::string("X") + lower[0]);
  }
}

TEST(Win32Title, ComesFromTheProgramFilesFullName) {
  char path[MAX_PATH];
  const DWORD length = ::GetModuleFileNameA(nullptr, path, MAX_PATH);
  EXPECT_EQ(forms::SystemToolkit().ModuleFileName(), std::string(path, length));
  EXPECT_EQ(forms::ProgramTitle(forms::SystemToolkit()), "win32_window_tests");
}

TEST(Win32Title, TheToolkitLowerCasesThroughCharLowerA) {
  std::string every;
  for (int code = 1; code < 256; ++code) every += static_cast<char>(code);
  std::string expected = every;
  ::CharLowerBuffA(expected.data(), static_cast<DWORD>(expected.size()));
  EXPECT_EQ(forms::SystemToolkit().LowerCase(every), expected);
}

}  // namespace
