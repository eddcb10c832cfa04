#include "recording_toolkit.h"

namespace forms_test {

RecordingControlPeer::~RecordingControlPeer() {
  toolkit_.events.push_back("destroy control " + name_);
}

RecordingFormPeer::~RecordingFormPeer() {
  toolkit_.events.push_back("destroy window " + caption_);
}

std::unique_ptr<forms::ControlPeer> RecordingFormPeer::CreateControl(forms::TControl& control) {
  toolkit_.events.push_back("create control " + control.Name());
  return std::make_unique<RecordingControlPeer>(
      toolkit_, control.Name(),
      Bounds{control.Left(), control.Top(), control.Width(), control.Height()});
}

void RecordingFormPeer::Show(const std::vector<forms::TControl*>& focus_order) {
  shown_ = true;
  ++toolkit_.forms_shown;
  focus_order_.clear();
  for (const forms::TControl* control : focus_order) focus_order_.push_back(control->Name());
}

RecordingToolkit::RecordingToolkit(std::string module_file_name, std::string path_delimiters)
    : module_file_name_(std::move(module_file_name)), path_delimiters_(std::move(path_delimiters)) {
  before_ = forms::SetToolkit(this);
}

RecordingToolkit::~RecordingToolkit() {
  forms::SetToolkit(before_);
}

std::unique_ptr<forms::FormPeer> RecordingToolkit::CreateForm(forms::TForm& form) {
  events.push_back("create window " + form.Name());
  return std::make_unique<RecordingFormPeer>(*this, form.Caption());
}

void RecordingToolkit::RunMessageLoop() {
  events.push_back("loop");
  if (user) user();
}

int RecordingToolkit::TextHeight(const forms::TFont& font) {
  ++text_height_queries;
  return text_height ? text_height(font) : forms::Toolkit::TextHeight(font);
}

}  // namespace forms_test
