#include "recording_toolkit.h"

#include "forms/controls.h"

namespace testapp_test {
namespace {

class InertControl : public forms::ControlPeer {
 public:
  std::string Text() const override { return text_; }
  void SetText(std::string_view text) override { text_ = text; }
  void SetBounds(int, int, int, int) override {}

 private:
  std::string text_;
};

class InertForm : public forms::FormPeer {
 public:
  explicit InertForm(int& shown) : shown_(shown) {}
  void SetCaption(std::string_view) override {}
  std::unique_ptr<forms::ControlPeer> CreateControl(forms::TControl& control) override {
    auto peer = std::make_unique<InertControl>();
    peer->SetText(control.GetText());
    return peer;
  }
  void Show() override { ++shown_; }

 private:
  int& shown_;
};

}  // namespace

std::unique_ptr<forms::FormPeer> RecordingToolkit::CreateForm(forms::TForm&) {
  return std::make_unique<InertForm>(forms_shown);
}

}  // namespace testapp_test
