// The program's window on screens of every resolution, through the Win32 back
// end and the program's own window, stored description and manifest (per
// monitor DPI aware, version 2):
//   - started at 96, 120, 144, 168 and 192 dpi (Wine's LogPixels, read when a
//     program starts; each in a child process of this program, which measures
//     its window as the window's own process can), each font at the height
//     its resolution asks and every text inside its control;
//   - shown at 96 dpi and told by WM_DPICHANGED that its monitor has 192: the
//     window takes the rectangle the system suggests, its controls and font
//     are those of a window started at 192, every text inside its control;
//     and back at 96 it is as it was.
//   win32_resolution_tests --measure-window   prints the window's measures
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "form1.h"
#include "forms/application.h"
#include "forms/toolkit.h"
#include "win32_test_files.h"

namespace {

constexpr char kCaption[] = "Test der Komponente TProtokoll (32-Bit-Version)";
constexpr char kMeasure[] = "--measure-window";

// What the user sees of a control: where it is, its font, and the room its
// text takes in that font.
struct Control {
  std::string kind;  // the window class: Static, Edit, Button
  RECT bounds{};     // in the window's client area
  SIZE inner{};      // its client area
  int character_height = 0;
  int line_height = 0;
  SIZE text{};  // its text in its font, one line
  std::string face;
  bool true_type = false;
};

struct Window {
  RECT bounds{};  // on the screen
  SIZE client{};
  std::map<std::string, Control> controls;  // by text
};

std::string Utf8(const wchar_t* text) {
  char narrow[512] = "";
  ::WideCharToMultiByte(CP_UTF8, 0, text, -1, narrow, sizeof narrow, nullptr, nullptr);
  return narrow;
}

BOOL CALLBACK MeasureChild(HWND child, LPARAM into) {
  auto& window = *reinterpret_cast<Window*>(into);
  wchar_t kind[32] = L"", text[256] = L"", face[64] = L"";
  ::GetClassNameW(child, kind, 32);
  ::GetWindowTextW(child, text, 256);
  Control control;
  control.kind = Utf8(kind);
  ::GetWindowRect(child, &control.bounds);
  ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&control.bounds), 2);
  RECT inner;
  ::GetClientRect(child, &inner);
  control.inner = {inner.right, inner.bottom};
  const HDC context = ::GetDC(child);
  const HGDIOBJ before =
      ::SelectObject(context, reinterpret_cast<HGDIOBJ>(::SendMessageW(child, WM_GETFONT, 0, 0)));
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(context, &metrics);
  control.character_height = metrics.tmHeight - metrics.tmInternalLeading;
  control.line_height = metrics.tmHeight;
  control.true_type = (metrics.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
  ::GetTextFaceW(context, 64, face);
  control.face = Utf8(face);
  ::GetTextExtentPoint32W(context, text, static_cast<int>(std::wcslen(text)), &control.text);
  ::SelectObject(context, before);
  ::ReleaseDC(child, context);
  window.controls[Utf8(text)] = control;
  return TRUE;
}

Window Measure(HWND handle) {
  Window window;
  ::GetWindowRect(handle, &window.bounds);
  RECT client;
  ::GetClientRect(handle, &client);
  window.client = {client.right, client.bottom};
  ::EnumChildWindows(handle, &MeasureChild, reinterpret_cast<LPARAM>(&window));
  return window;
}

// One line a control, tab-separated, for a child's output.
std::string Printed(const Window& window) {
  std::ostringstream out;
  out << window.client.cx << ' ' << window.client.cy << ' ' << window.bounds.left << ' '
      << window.bounds.top << ' ' << window.bounds.right << ' ' << window.bounds.bottom << '\n';
  for (const auto& [text, c] : window.controls) {
    out << text << '\t' << c.kind << '\t' << c.bounds.left << ' ' << c.bounds.top << ' '
        << c.bounds.right << ' ' << c.bounds.bottom << '\t' << c.inner.cx << ' ' << c.inner.cy
        << '\t' << c.character_height << ' ' << c.line_height << '\t' << c.text.cx << ' '
        << c.text.cy << '\t' << c.face << '\t' << c.true_type << '\n';
  }
  return out.str();
}

Window Parsed(const std::string& printed) {
  Window window;
  std::istringstream in(printed);
  std::string line;
  std::getline(in, line);
  std::istringstream(line) >> window.client.cx >> window.client.cy >> window.bounds.left >>
      window.bounds.top >> window.bounds.right >> window.bounds.bottom;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();  // a text-mode pipe's line end
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, '\t');) fields.push_back(field);
    if (fields.size() != 8) continue;
    Control c;
    c.kind = fields[1];
    std::istringstream(fields[2]) >> c.bounds.left >> c.bounds.top >> c.bounds.right >>
        c.bounds.bottom;
    std::istringstream(fields[3]) >> c.inner.cx >> c.inner.cy;
    std::istringstream(fields[4]) >> c.character_height >> c.line_height;
    std::istringstream(fields[5]) >> c.text.cx >> c.text.cy;
    c.face = fields[6];
    c.true_type = fields[7] == "1";
    window.controls[fields[0]] = c;
  }
  return window;
}

// The program's window, made and shown as the program does it.
class ProgramWindow {
 public:
  ProgramWindow() {
    forms::Application = new forms::TApplication();
    forms::Application->CreateForm(Form1);
    Form1->Show();
    handle_ = ::FindWindowA(nullptr, kCaption);
  }
  ~ProgramWindow() {
    delete forms::Application;  // and with it Form1
    forms::Application = nullptr;
    Form1 = nullptr;
  }
  ProgramWindow(const ProgramWindow&) = delete;
  ProgramWindow& operator=(const ProgramWindow&) = delete;

  HWND Handle() const { return handle_; }

 private:
  HWND handle_ = nullptr;
};

// The resolution Wine gives the programs started while this object lasts.
class ScreenResolution {
 public:
  explicit ScreenResolution(DWORD pixels_per_inch) {
    ::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0,
                      KEY_QUERY_VALUE | KEY_SET_VALUE, nullptr, &key_, nullptr);
    DWORD size = sizeof before_;
    had_ = ::RegQueryValueExW(key_, L"LogPixels", nullptr, nullptr,
                              reinterpret_cast<BYTE*>(&before_), &size) == ERROR_SUCCESS;
    Set(pixels_per_inch);
  }
  ~ScreenResolution() {
    if (had_) {
      Set(before_);
    } else {
      ::RegDeleteValueW(key_, L"LogPixels");
    }
    ::RegCloseKey(key_);
  }
  ScreenResolution(const ScreenResolution&) = delete;
  ScreenResolution& operator=(const ScreenResolution&) = delete;

 private:
  void Set(DWORD value) {
    ::RegSetValueExW(key_, L"LogPixels", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                     sizeof value);
  }

  HKEY key_ = nullptr;
  DWORD before_ = 0;
  bool had_ = false;
};

// Windows keeps a window within the screen: one of 192 dpi needs a large one.
void ExpectScreenHoldsTheLargestWindow() {
  EXPECT_GE(::GetSystemMetrics(SM_CXSCREEN), 1300) << "a screen too small for the window at 192 "
                                                      "dpi (a Wine desktop of the prefix's own?)";
}

// The window as this program shows it when started at `pixels_per_inch`.
Window StartedAt(int pixels_per_inch) {
  ExpectScreenHoldsTheLargestWindow();
  const ScreenResolution resolution(static_cast<DWORD>(pixels_per_inch));
  win32_test::ChildProgram child("win32_resolution_tests.exe", kMeasure);
  return Parsed(child.Output());
}

// The character height that a resolution asks of the design's font, 11
// pixels at 96 pixels per inch: 11 * dpi / 96, rounded.
int AskedHeight(int pixels_per_inch) {
  return (11 * pixels_per_inch + 48) / 96;
}

// Every text inside its control, clear of its frame, and the label before the
// edit box; every control inside the window.
void ExpectTextsFit(const Window& window, int character_height) {
  ASSERT_EQ(window.controls.size(), 4u) << Printed(window);
  for (const auto& [text, c] : window.controls) {
    SCOPED_TRACE(c.kind + " \"" + text + "\"");
    EXPECT_EQ(c.character_height, character_height) << "the font's height";
    EXPECT_LE(c.bounds.right, window.client.cx) << "the control reaches out of the window";
    EXPECT_LE(c.bounds.bottom, window.client.cy) << "the control reaches out of the window";
    if (c.kind == "Button") {
      // Clear of the button's frame and its focus rectangle: 3 pixels a side.
      EXPECT_LE(c.text.cx + 6, c.inner.cx) << "the caption is cut left and right";
      EXPECT_LE(c.text.cy + 6, c.inner.cy) << "the caption is cut above or below";
    } else if (c.kind == "Edit") {
      // The edit box's margins: a pixel or two a side.
      EXPECT_LE(c.line_height + 2, c.inner.cy) << "the text's lines are cut";
      EXPECT_LE(c.text.cx + 4, c.inner.cx) << "the text is cut on the right";
    } else {
      EXPECT_LE(c.text.cx, c.inner.cx) << "the label is cut";
      EXPECT_LE(c.line_height, c.inner.cy) << "the label is cut";
    }
  }
  const Control& label = window.controls.at("Protokollzeile:");
  const Control& edit = window.controls.at("Testeintrag fuer die PROTOKOL.TXT");
  EXPECT_LE(label.bounds.left + label.text.cx + 4, edit.bounds.left)
      << "the label's text runs into the edit box: " << Printed(window);
}

bool SameBounds(const RECT& a, const RECT& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string BoundsText(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

// The controls where they are and in the font they have, one line each.
std::string Layout(const Window& window) {
  std::string layout;
  for (const auto& [text, c] : window.controls) {
    layout += c.kind + " " + text + ": " + BoundsText(c.bounds) + ", " + c.face + " " +
              std::to_string(c.character_height) + "/" + std::to_string(c.line_height) + "\n";
  }
  return layout;
}

// The first of the manifest's list that the system knows, not its fallback:
// per monitor. (Wine 8 knows no version 2 of it, and gives the first.)
TEST(ProgramWindowDpiAwareness, IsPerMonitorAsTheManifestAsks) {
  EXPECT_EQ(::GetAwarenessFromDpiAwarenessContext(::GetThreadDpiAwarenessContext()),
            DPI_AWARENESS_PER_MONITOR_AWARE);
}

struct Resolution {
  int pixels_per_inch;
};

void PrintTo(const Resolution& r, std::ostream* os) {
  *os << r.pixels_per_inch << " dpi";
}

class ProgramWindowStarted : public ::testing::TestWithParam<Resolution> {};

TEST_P(ProgramWindowStarted, HasEachFontAtTheHeightItsResolutionAsksAndEveryTextInside) {
  const int dpi = GetParam().pixels_per_inch;
  const Window window = StartedAt(dpi);
  std::printf("at %d dpi: window %ld x %ld, its client area %ld x %ld\n%s", dpi,
              window.bounds.right - window.bounds.left, window.bounds.bottom - window.bounds.top,
              window.client.cx, window.client.cy, Layout(window).c_str());
  ExpectTextsFit(window, AskedHeight(dpi));
  for (const auto& [text, c] : window.controls) {
    SCOPED_TRACE(text);
    if (dpi == 96) {
      // The design's own font, the bitmap face that has this size.
      EXPECT_EQ(c.face, "MS Sans Serif");
    } else {
      EXPECT_EQ(c.face, "Microsoft Sans Serif");
      EXPECT_TRUE(c.true_type) << "a font that has every size";
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Win32, ProgramWindowStarted,
                         ::testing::Values(Resolution{96}, Resolution{120}, Resolution{144},
                                           Resolution{168}, Resolution{192}),
                         [](const ::testing::TestParamInfo<Resolution>& info) {
                           return std::to_string(info.param.pixels_per_inch) + "dpi";
                         });

TEST(ProgramWindowDpiChanged, TakesTheSuggestedRectangleAndScalesAsIfStartedThere) {
  ASSERT_EQ(forms::CurrentToolkit().ScreenPixelsPerInch(), 96) << "the test starts at 96 dpi";
  ExpectScreenHoldsTheLargestWindow();
  const ProgramWindow program;
  ASSERT_NE(program.Handle(), nullptr);
  const Window at_96 = Measure(program.Handle());
  ExpectTextsFit(at_96, 11);

  // The monitor of 192 dpi that the window is moved to: the system suggests
  // the window twice as large there.
  const RECT before = at_96.bounds;
  const RECT suggested{40, 30, 40 + 2 * (before.right - before.left),
                       30 + 2 * (before.bottom - before.top)};
  ::SendMessageW(program.Handle(), WM_DPICHANGED, MAKEWPARAM(192, 192),
                 reinterpret_cast<LPARAM>(&suggested));

  const Window at_192 = Measure(program.Handle());
  EXPECT_TRUE(SameBounds(at_192.bounds, suggested))
      << "the window is at " << BoundsText(at_192.bounds) << ", not at the suggested "
      << BoundsText(suggested);
  std::printf("after WM_DPICHANGED for 192 dpi: window %s (suggested %s)\n%s",
              BoundsText(at_192.bounds).c_str(), BoundsText(suggested).c_str(),
              Layout(at_192).c_str());
  ExpectTextsFit(at_192, 22);
  EXPECT_EQ(Layout(at_192), Layout(StartedAt(192))) << "the controls as a window started at 192";

  // Back on a monitor of 96 dpi, at the window's first place.
  ::SendMessageW(program.Handle(), WM_DPICHANGED, MAKEWPARAM(96, 96),
                 reinterpret_cast<LPARAM>(&before));
  const Window again = Measure(program.Handle());
  EXPECT_TRUE(SameBounds(again.bounds, before)) << BoundsText(again.bounds);
  EXPECT_EQ(Layout(again), Layout(at_96)) << "back at 96 dpi as at the start";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::strcmp(argv[1], kMeasure) == 0) {
    const ProgramWindow program;
    if (program.Handle() == nullptr) return 1;
    std::fputs(Printed(Measure(program.Handle())).c_str(), stdout);
    return 0;
  }
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
