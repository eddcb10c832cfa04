// A toolkit without a screen: it records the message boxes it is asked to
// show and gives the windows inert peers that only hold their text, as a user
// would see it typed. The message loop returns at once.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/toolkit.h"

namespace testapp_test {

struct ShownBox {
  std::string caption;
  std::string text;
  forms::MessageBoxKind kind;
};

class RecordingToolkit : public forms::Toolkit {
 public:
  std::unique_ptr<forms::FormPeer> CreateForm(forms::TForm& form) override;
  void RunMessageLoop() override { ++loops_run; }
  void Quit() override { ++quits; }
  void MessageBox(std::string_view caption, std::string_view text,
                  forms::MessageBoxKind kind) override {
    boxes.push_back({std::string(caption), std::string(text), kind});
  }
  std::string ModuleFileName() override { return "/opt/protokoll/bin/protokolltest"; }
  std::string_view PathDelimiters() const override { return "/"; }

  std::vector<ShownBox> boxes;
  int forms_shown = 0;
  int loops_run = 0;
  int quits = 0;
};

}  // namespace testapp_test
