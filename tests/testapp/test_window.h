// The test window as the program makes it, with the recording toolkit in
// place of the screen, in a fresh current directory (so C:\PROTOKOL.TXT is
// ./PROTOKOL.TXT there).
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "form1.h"
#include "forms/application.h"
#include "recording_toolkit.h"

namespace testapp_test {

class ScratchDirectory {
 public:
  ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  ~ScratchDirectory();

  const std::filesystem::path& Path() const { return path_; }
  // The names in it, sorted.
  std::vector<std::string> Names() const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

// The bytes of a file; empty when there is none.
std::string ReadBytes(const std::filesystem::path& path);

// The application object with the recording toolkit; CreateWindow makes Form1
// as the program's entry does.
class TestWindow : public ::testing::Test {
 protected:
  TestWindow();
  ~TestWindow() override;

  void CreateWindow() { forms::Application->CreateForm(Form1); }
  // The edit box as the user sees it once the window is shown.
  void Type(std::string_view text) { Form1->Edit1->Peer()->SetText(text); }

  ScratchDirectory directory_;
  RecordingToolkit toolkit_;

 private:
  forms::Toolkit* previous_toolkit_;
};

}  // namespace testapp_test
