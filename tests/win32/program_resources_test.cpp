// The programs' version resources and the window program's icon, read from
// their files beside the test by Windows' own functions, as Explorer's
// properties, the Task Manager and the shell read them: the version from the
// project's, the product, copyright and licence; the icon in each size that
// Windows asks for, each a picture of the program's page and pencil.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "win32_test_files.h"

namespace {

std::string PathOf(const char* file) {
  return win32_test::ProgramDirectory() + "\\" + file;
}

// A program file's version resource, through GetFileVersionInfo.
class VersionInfo {
 public:
  explicit VersionInfo(const std::string& program) {
    DWORD ignored = 0;
    const DWORD size = ::GetFileVersionInfoSizeA(program.c_str(), &ignored);
    if (size == 0) return;
    data_.resize(size);
    if (!::GetFileVersionInfoA(program.c_str(), 0, size, data_.data())) data_.clear();
  }

  bool Valid() const { return !data_.empty(); }

  const VS_FIXEDFILEINFO* Fixed() const {
    void* value = nullptr;
    UINT length = 0;
    if (!::VerQueryValueA(data_.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
      return nullptr;
    return static_cast<const VS_FIXEDFILEINFO*>(value);
  }

  // The first translation: language and code page.
  std::pair<WORD, WORD> Translation() const {
    void* value = nullptr;
    UINT length = 0;
    if (!::VerQueryValueA(data_.data(), "\\VarFileInfo\\Translation", &value, &length) ||
        length < 4)
      return {0, 0};
    const auto* words = static_cast<const WORD*>(value);
    return {words[0], words[1]};
  }

  // A text of the translation's block; "(none)" when it lacks it.
  std::string Text(const char* name) const {
    const auto [language, code_page] = Translation();
    char path[96];
    std::snprintf(path, sizeof path, "\\StringFileInfo\\%04x%04x\\%s", language, code_page, name);
    void* value = nullptr;
    UINT length = 0;
    if (!::VerQueryValueA(data_.data(), path, &value, &length) || length == 0) return "(none)";
    return static_cast<const char*>(value);
  }

 private:
  std::vector<char> data_;
};

struct VersionCase {
  const char* file;
  const char* description;
  WORD language;
};

void PrintTo(const VersionCase& c, std::ostream* os) {
  *os << c.file;
}

class VersionResource : public ::testing::TestWithParam<VersionCase> {};

TEST_P(VersionResource, NamesTheProgramTheProductAndTheProjectsVersion) {
  const VersionCase& c = GetParam();
  const VersionInfo info(PathOf(c.file));
  ASSERT_TRUE(info.Valid()) << c.file << " has no version resource (error " << ::GetLastError()
                            << ")";
  EXPECT_EQ(info.Text("FileDescription"), c.description);
  EXPECT_EQ(info.Text("ProductName"), "TProtokoll");
  EXPECT_EQ(info.Text("FileVersion"), PROTOKOLL_VERSION);
  EXPECT_EQ(info.Text("ProductVersion"), PROTOKOLL_VERSION);
  EXPECT_EQ(info.Text("OriginalFilename"), c.file);
  EXPECT_EQ(info.Text("LegalCopyright"), "Copyright (c) 2026 The TProtokoll developers");
  EXPECT_EQ(info.Text("Comments"), "MIT License");
  EXPECT_EQ(info.Translation(), (std::pair<WORD, WORD>{c.language, 1200}));

  // The numbers that Explorer compares, the same version in four parts.
  const VS_FIXEDFILEINFO* fixed = info.Fixed();
  ASSERT_NE(fixed, nullptr);
  EXPECT_EQ(fixed->dwSignature, 0xFEEF04BDu);
  unsigned major = 0, minor = 0, patch = 0;
  ASSERT_EQ(std::sscanf(PROTOKOLL_VERSION, "%u.%u.%u", &major, &minor, &patch), 3);
  EXPECT_EQ(fixed->dwFileVersionMS, MAKELONG(minor, major));
  EXPECT_EQ(fixed->dwFileVersionLS, MAKELONG(0, patch));
  EXPECT_EQ(fixed->dwProductVersionMS, fixed->dwFileVersionMS);
  EXPECT_EQ(fixed->dwProductVersionLS, fixed->dwFileVersionLS);
  EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
  EXPECT_EQ(fixed->dwFileFlags & fixed->dwFileFlagsMask, 0u) << "no debug or pre-release build";
}

std::vector<VersionCase> Programs() {
  std::vector<VersionCase> programs = {
      {"protokolltest.exe", "Test der Komponente TProtokoll", 0x0407},  // German
  };
#ifdef PROTOKOLL_TEST_COMMAND
  programs.push_back({"protokoll.exe",
                      "protokoll: entries into a TProtokoll log from the command line",
                      0x0409});  // English
#endif
  return programs;
}

INSTANTIATE_TEST_SUITE_P(Win32, VersionResource, ::testing::ValuesIn(Programs()),
                         [](const ::testing::TestParamInfo<VersionCase>& info) {
                           const std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

// The program file, loaded for its resources only.
class ResourceModule {
 public:
  explicit ResourceModule(const std::string& program)
      : module_(::LoadLibraryExA(program.c_str(), nullptr,
                                 LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE)) {}
  ~ResourceModule() {
    if (module_ != nullptr) ::FreeLibrary(module_);
  }
  ResourceModule(const ResourceModule&) = delete;
  ResourceModule& operator=(const ResourceModule&) = delete;

  HMODULE Handle() const { return module_; }
  // The bytes of a resource, or nullptr.
  const BYTE* Bytes(LPCSTR name, LPCSTR type, DWORD* size) const {
    const HRSRC found = ::FindResourceA(module_, name, type);
    if (found == nullptr) return nullptr;
    *size = ::SizeofResource(module_, found);
    return static_cast<const BYTE*>(::LockResource(::LoadResource(module_, found)));
  }

 private:
  HMODULE module_;
};

// The icon group's entries as the resource holds them (GRPICONDIR).
#pragma pack(push, 2)
struct GroupEntry {
  BYTE width, height, colours, reserved;
  WORD planes, bits;
  DWORD bytes;
  WORD id;
};
#pragma pack(pop)

std::vector<int> GroupSizes(const BYTE* group) {
  const WORD count = reinterpret_cast<const WORD*>(group)[2];
  const auto* entries = reinterpret_cast<const GroupEntry*>(group + 6);
  std::vector<int> sizes;
  for (WORD i = 0; i < count; ++i) sizes.push_back(entries[i].width == 0 ? 256 : entries[i].width);
  return sizes;
}

// The colour of pixel (x, y) of `icon` drawn at `size` pixels on white.
class DrawnIcon {
 public:
  DrawnIcon(HICON icon, int size) : size_(size) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = size;
    info.bmiHeader.biHeight = -size;  // rows from the top
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    context_ = ::CreateCompatibleDC(nullptr);
    bitmap_ = ::CreateDIBSection(context_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    before_ = ::SelectObject(context_, bitmap_);
    pixels_ = static_cast<const DWORD*>(bits);
    RECT all{0, 0, size, size};
    ::FillRect(context_, &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
    drawn_ = ::DrawIconEx(context_, 0, 0, icon, size, size, 0, nullptr, DI_NORMAL) != 0;
    ::GdiFlush();
  }
  ~DrawnIcon() {
    ::SelectObject(context_, before_);
    ::DeleteObject(bitmap_);
    ::DeleteDC(context_);
  }
  DrawnIcon(const DrawnIcon&) = delete;
  DrawnIcon& operator=(const DrawnIcon&) = delete;

  bool Drawn() const { return drawn_; }
  // The pixel at (x, y) of the 32-pixel design, as 0xRRGGBB.
  DWORD At(double x, double y) const {
    const int px = static_cast<int>(x * size_ / 32), py = static_cast<int>(y * size_ / 32);
    return pixels_[py * size_ + px] & 0xFFFFFF;
  }
  // Whether a pixel of the design's area [left, right) x [top, bottom) has
  // `colour`: a stroke falls on whole pixels, one way or the other.
  bool Shows(DWORD colour, double left, double top, double right, double bottom) const {
    for (double y = top; y < bottom; y += 32.0 / size_) {
      for (double x = left; x < right; x += 32.0 / size_) {
        if (At(x, y) == colour) return true;
      }
    }
    return false;
  }

 private:
  int size_;
  HDC context_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ before_ = nullptr;
  const DWORD* pixels_ = nullptr;
  bool drawn_ = false;
};

TEST(ProgramIcon, HasEverySizeWindowsAsksForEachAPictureOfThePageAndPencil) {
  const ResourceModule program(PathOf("protokolltest.exe"));
  ASSERT_NE(program.Handle(), nullptr);
  DWORD group_size = 0;
  const BYTE* group =
      program.Bytes("MAINICON", MAKEINTRESOURCEA(14), &group_size);  // RT_GROUP_ICON
  ASSERT_NE(group, nullptr) << "no icon MAINICON";
  EXPECT_EQ(GroupSizes(group), (std::vector<int>{16, 24, 32, 48, 256}));

  for (const int size : {16, 24, 32, 48, 256}) {
    SCOPED_TRACE(size);
    // The picture that Windows itself picks from the group for this size.
    const int id =
        ::LookupIconIdFromDirectoryEx(const_cast<BYTE*>(group), TRUE, size, size, LR_DEFAULTCOLOR);
    DWORD bytes = 0;
    const BYTE* picture =
        program.Bytes(MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(3), &bytes);  // RT_ICON
    ASSERT_NE(picture, nullptr);
    const HICON icon = ::CreateIconFromResourceEx(const_cast<BYTE*>(picture), bytes, TRUE,
                                                  0x00030000, size, size, LR_DEFAULTCOLOR);
    ASSERT_NE(icon, nullptr) << "Windows cannot read the picture of " << size << " pixels";
    ICONINFO parts{};
    ASSERT_TRUE(::GetIconInfo(icon, &parts));
    BITMAP colour{};
    ::GetObjectA(parts.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, size) << "a picture of another size, stretched";
    ::DeleteObject(parts.hbmColor);
    ::DeleteObject(parts.hbmMask);
    {
      const DrawnIcon drawn(icon, size);
      ASSERT_TRUE(drawn.Drawn());
      EXPECT_EQ(drawn.At(1, 1), 0xFFFFFFu) << "the corner is clear";
      EXPECT_EQ(drawn.At(12, 6), 0xFAFAF5u) << "the page";
      EXPECT_TRUE(drawn.Shows(0x5A78BE, 9, 9, 20, 12.5)) << "the first line on it";
      EXPECT_EQ(drawn.At(5.5, 16), 0x3C3C46u) << "the page's left edge";
    }
    ::DestroyIcon(icon);
  }
}

}  // namespace
