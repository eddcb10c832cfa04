// The test window as the program makes it, with the recording toolkit in
// place of the screen, in a fresh current directory (so C:\PROTOKOL.TXT is
// ./PROTOKOL.TXT there).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "form1.h"
#include "forms/application.h"
#include "recording_toolkit.h"
#include "temp_dir.h"

namespace testapp_test {

using protokoll_test::ReadBytes;

// The program file the recording toolkit names: the title is "protokolltest".
inline constexpr char kProgramFile[] = "/opt/protokoll/bin/protokolltest";

// A fresh directory, the current one while it lasts.
class ScratchDirectory {
 public:
  const std::filesystem::path& Path() const { return directory_.Path(); }
  // The names in it, sorted.
  std::vector<std::string> Names() const;

 private:
  protokoll_test::TempDir directory_;
  protokoll_test::ScopedCurrentDir current_{directory_.Path()};
};

// The application object with the recording toolkit; CreateWindow makes Form1
// as the program's entry does.
class TestWindow : public ::testing::Test {
 protected:
  TestWindow();
  ~TestWindow() override;

  void CreateWindow() { forms::Application->CreateForm(Form1); }
  // The edit box as the user sees it once the window is shown.
  void Type(std::string_view text) { forms_test::PeerOf(*Form1->Edit1).Type(text); }

  ScratchDirectory directory_;
  forms_test::RecordingToolkit toolkit_{kProgramFile, "/"};
};

}  // namespace testapp_test
