// The manifests of the Windows programs, as Windows reads them from the
// program files' resources when it starts a program: resource 1 of type
// RT_MANIFEST, given to the system's own activation-context reader. Each runs
// its program as the invoker, on the versions it declares; the window program
// asks for per-monitor DPI awareness and takes its controls from Common
// Controls 6; the command asks for no long paths and no code page.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

#include "win32_test_files.h"

namespace {

// The programs' names and the manifest's words are ASCII.
std::wstring Wide(const std::string& text) {
  return std::wstring(text.begin(), text.end());
}
std::string Narrow(const std::wstring& text) {
  std::string narrow;
  for (const wchar_t c : text) narrow += static_cast<char>(c);
  return narrow;
}

// The manifest's bytes, as the resource section holds them.
std::string ManifestResource(const std::string& program) {
  const HMODULE module = ::LoadLibraryExA(
      program.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (module == nullptr) return {};
  std::string bytes;
  if (const HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(1), MAKEINTRESOURCEA(24))) {
    const HGLOBAL loaded = ::LoadResource(module, found);
    const auto* data = static_cast<const char*>(::LockResource(loaded));
    if (data != nullptr) bytes.assign(data, ::SizeofResource(module, found));
  }
  ::FreeLibrary(module);
  return bytes;
}

// The program's activation context, as the system makes it from resource 1.
class ActivationContext {
 public:
  explicit ActivationContext(const std::string& program) {
    const std::wstring source = Wide(program);
    ACTCTXW request{};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = source.c_str();
    request.lpResourceName = MAKEINTRESOURCEW(1);
    handle_ = ::CreateActCtxW(&request);
  }
  ~ActivationContext() {
    if (Valid()) ::ReleaseActCtx(handle_);
  }
  ActivationContext(const ActivationContext&) = delete;
  ActivationContext& operator=(const ActivationContext&) = delete;

  bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }

  // A windowsSettings value; "(none)" when the manifest does not set it.
  std::string Setting(const wchar_t* name_space, const wchar_t* name) const {
    wchar_t value[64] = L"";
    SIZE_T length = 0;
    if (!::QueryActCtxSettingsW(0, handle_, name_space, name, value, 64, &length)) return "(none)";
    return Narrow(value);
  }

  // The name the system gives a window class in this context; empty when the
  // context takes it as it is.
  std::string VersionedWindowClass(const wchar_t* name) const {
    ULONG_PTR cookie = 0;
    if (!::ActivateActCtx(handle_, &cookie)) return {};
    ACTCTX_SECTION_KEYED_DATA data{};
    data.cbSize = sizeof data;
    std::string versioned;
    if (::FindActCtxSectionStringW(0, nullptr, ACTIVATION_CONTEXT_SECTION_WINDOW_CLASS_REDIRECTION,
                                   name, &data)) {
      // The section's entry: its size, flags, and the versioned name's length
      // in bytes and place from the entry's start.
      const auto* entry = static_cast<const ULONG*>(data.lpData);
      const auto* text =
          reinterpret_cast<const wchar_t*>(static_cast<const char*>(data.lpData) + entry[3]);
      versioned = Narrow(std::wstring(text, entry[2] / sizeof(wchar_t)));
    }
    ::DeactivateActCtx(0, cookie);
    return versioned;
  }

  ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION RunLevel() const {
    ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level{};
    SIZE_T length = 0;
    ::QueryActCtxW(0, handle_, nullptr, RunlevelInformationInActivationContext, &level,
                   sizeof level, &length);
    return level;
  }

  // The supportedOS entries, by their identifiers in the manifest's spelling.
  std::vector<std::string> SupportedSystems() const {
    // The layout of today's SDK, whose elements carry MaxVersionTested.
    struct Element {
      GUID id;
      DWORD type;  // 1: a supportedOS entry; 2: maxversiontested
      ULONGLONG max_version_tested;
    };
    struct Information {
      DWORD count;
      Element elements[16];
    } information{};
    SIZE_T length = 0;
    if (!::QueryActCtxW(0, handle_, nullptr, CompatibilityInformationInActivationContext,
                        &information, sizeof information, &length)) {
      return {};
    }
    std::vector<std::string> systems;
    for (DWORD i = 0; i < information.count && i < 16; ++i) {
      const GUID& id = information.elements[i].id;
      if (information.elements[i].type != 1) continue;
      char text[40];
      std::snprintf(text, sizeof text, "{%08lx-%04x-%04x-%02x%02x-%02x%02x%02x%02x%02x%02x}",
                    id.Data1, id.Data2, id.Data3, id.Data4[0], id.Data4[1], id.Data4[2],
                    id.Data4[3], id.Data4[4], id.Data4[5], id.Data4[6], id.Data4[7]);
      systems.push_back(text);
    }
    return systems;
  }

 private:
  HANDLE handle_ = INVALID_HANDLE_VALUE;
};

constexpr wchar_t kSettings2005[] = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
constexpr wchar_t kSettings2016[] = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";
constexpr wchar_t kSettings2019[] = L"http://schemas.microsoft.com/SMI/2019/WindowsSettings";

constexpr char kVista[] = "{e2011457-1546-43c5-a5fe-008deee3d3f0}";
constexpr char kWindows7[] = "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}";
constexpr char kWindows8[] = "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}";
constexpr char kWindows81[] = "{1f676c76-80e1-4239-95bb-83d0f6d0da78}";
constexpr char kWindows10[] = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}";  // and 11

struct ProgramCase {
  const char* file;
  std::vector<std::string> systems;  // the supportedOS entries
};

void PrintTo(const ProgramCase& program, std::ostream* os) {
  *os << program.file;
}

std::string TestName(const char* file) {
  const std::string name = file;
  return name.substr(0, name.find('.'));
}

std::string PathOf(const char* file) {
  return win32_test::ProgramDirectory() + "\\" + file;
}

// What every program's manifest says.
class ProgramManifest : public ::testing::TestWithParam<ProgramCase> {
 protected:
  std::string Program() const { return PathOf(GetParam().file); }
};

TEST_P(ProgramManifest, IsResourceOneOfTypeManifestInTheProgramFile) {
  const std::string manifest = ManifestResource(Program());
  ASSERT_FALSE(manifest.empty()) << Program() << " has no RT_MANIFEST resource 1";
  EXPECT_EQ(manifest.rfind("<?xml", 0), 0u) << manifest;
  EXPECT_NE(manifest.find("</assembly>"), std::string::npos) << manifest;
}

// Without it a 32-bit program of a standard user writes into a folder it may
// not write to, such as C:\Program Files\X, and Windows redirects the file
// into the user's VirtualStore.
TEST_P(ProgramManifest, RunsAsItsInvokerWithoutAskingForMoreRights) {
  const ActivationContext context(Program());
  ASSERT_TRUE(context.Valid()) << "the system cannot read the manifest of " << Program()
                               << " (error " << ::GetLastError() << ")";
  const ACTIVATION_CONTEXT_RUN_LEVEL_INFORMATION level = context.RunLevel();
  EXPECT_EQ(level.RunLevel, ACTCTX_RUN_LEVEL_AS_INVOKER);
  EXPECT_EQ(level.UiAccess, 0u);
}

TEST_P(ProgramManifest, DeclaresTheWindowsVersionsItIsMadeFor) {
  const ActivationContext context(Program());
  ASSERT_TRUE(context.Valid());
  EXPECT_EQ(context.SupportedSystems(), GetParam().systems);
}

std::vector<ProgramCase> Programs() {
  std::vector<ProgramCase> programs = {
      {"protokolltest.exe", {kWindows7, kWindows8, kWindows81, kWindows10}},
      {"protokolltest_without_description.exe", {kWindows7, kWindows8, kWindows81, kWindows10}},
  };
#ifdef PROTOKOLL_TEST_COMMAND
  programs.push_back({"protokoll.exe", {kVista, kWindows7, kWindows8, kWindows81, kWindows10}});
#endif
  return programs;
}

INSTANTIATE_TEST_SUITE_P(Win32, ProgramManifest, ::testing::ValuesIn(Programs()),
                         [](const ::testing::TestParamInfo<ProgramCase>& info) {
                           return TestName(info.param.file);
                         });

// What the window program's manifest says besides.
class WindowProgramManifest : public ::testing::TestWithParam<const char*> {
 protected:
  std::string Program() const { return PathOf(GetParam()); }
};

TEST_P(WindowProgramManifest, AsksForPerMonitorDpiAwarenessWithSystemAwarenessAsFallback) {
  const ActivationContext context(Program());
  ASSERT_TRUE(context.Valid()) << "the system cannot read the manifest of " << Program()
                               << " (error " << ::GetLastError() << ")";
  // Windows 8.1 and older read dpiAware; Windows 10 from 1607 dpiAwareness,
  // the first of its list that it knows: per monitor (version 2, from
  // 1703), else system awareness, which scales the window once, at start.
  EXPECT_EQ(context.Setting(kSettings2005, L"dpiAware"), "true");
  EXPECT_EQ(context.Setting(kSettings2016, L"dpiAwareness"), "PerMonitorV2, System");
}

// The buttons, the edit box and the labels are those of Common Controls 6,
// in the system's visual style: the system takes the window classes that the
// program names to that library's versions ("6.0.2600.2982!Button" under Wine).
TEST_P(WindowProgramManifest, TakesTheControlsFromCommonControls6) {
  const ActivationContext context(Program());
  ASSERT_TRUE(context.Valid());
  for (const wchar_t* name : {L"Button", L"Edit", L"Static"}) {
    const std::string versioned = context.VersionedWindowClass(name);
    EXPECT_EQ(versioned.rfind("6.", 0), 0u) << "the window class " << Narrow(name) << " is "
                                            << (versioned.empty() ? "user32's" : versioned);
  }
}

INSTANTIATE_TEST_SUITE_P(Win32, WindowProgramManifest,
                         ::testing::Values("protokolltest.exe",
                                           "protokolltest_without_description.exe"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return TestName(info.param);
                         });

#ifdef PROTOKOLL_TEST_COMMAND
// The command's names reach the system through the ANSI file functions, which
// long path awareness does not free from MAX_PATH, and its text is in the
// system's ANSI code page: it declares neither.
TEST(CommandManifest, AsksForNeitherLongPathsNorACodePageOfItsOwn) {
  const ActivationContext context(PathOf("protokoll.exe"));
  ASSERT_TRUE(context.Valid());
  EXPECT_EQ(context.Setting(kSettings2016, L"longPathAware"), "(none)");
  EXPECT_EQ(context.Setting(kSettings2019, L"activeCodePage"), "(none)");
  EXPECT_EQ(context.Setting(kSettings2016, L"dpiAwareness"), "(none)")
      << "a console program draws no window of its own";
}
#endif

}  // namespace
