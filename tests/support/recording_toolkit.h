// A toolkit that shows nothing and records what it is asked to show: the
// message boxes, the windows and controls made and let go, the focus order a
// window is shown with, the message loop and its end. A control's window
// holds its text as a user would see and change it. Made, it is the toolkit
// in use until it goes.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/toolkit.h"

namespace forms_test {

struct ShownBox {
  std::string caption;
  std::string text;
  forms::MessageBoxKind kind;
};

struct Bounds {
  int left, top, width, height;
  friend bool operator==(const Bounds&, const Bounds&) = default;
};

class RecordingToolkit;

class RecordingControlPeer : public forms::ControlPeer {
 public:
  RecordingControlPeer(RecordingToolkit& toolkit, std::string name, Bounds bounds)
      : toolkit_(toolkit), name_(std::move(name)), bounds_(bounds) {}
  ~RecordingControlPeer() override;

  std::string Text() const override { return text_; }
  void SetText(std::string_view text) override {
    text_ = text;
    ++text_changes_;
  }
  void SetBounds(int left, int top, int width, int height) override {
    bounds_ = {left, top, width, height};
  }

  // What the user types replaces the text without the program knowing.
  void Type(std::string_view text) { text_ = text; }
  const Bounds& bounds() const { return bounds_; }
  int text_changes() const { return text_changes_; }

 private:
  RecordingToolkit& toolkit_;
  std::string name_;
  Bounds bounds_;
  std::string text_;
  int text_changes_ = 0;
};

class RecordingFormPeer : public forms::FormPeer {
 public:
  RecordingFormPeer(RecordingToolkit& toolkit, std::string caption)
      : toolkit_(toolkit), caption_(std::move(caption)) {}
  ~RecordingFormPeer() override;

  void SetCaption(std::string_view caption) override { caption_ = caption; }
  std::unique_ptr<forms::ControlPeer> CreateControl(forms::TControl& control) override;
  void Show(const std::vector<forms::TControl*>& focus_order) override;

  const std::string& caption() const { return caption_; }
  bool shown() const { return shown_; }
  // The names of the controls in the order Tab moves through them.
  const std::vector<std::string>& focus_order() const { return focus_order_; }

 private:
  RecordingToolkit& toolkit_;
  std::string caption_;
  bool shown_ = false;
  std::vector<std::string> focus_order_;
};

class RecordingToolkit : public forms::Toolkit {
 public:
  explicit RecordingToolkit(std::string module_file_name = "C:\\TOOLS\\TESTAPP.EXE",
                            std::string path_delimiters = "\\");
  ~RecordingToolkit() override;
  RecordingToolkit(const RecordingToolkit&) = delete;
  RecordingToolkit& operator=(const RecordingToolkit&) = delete;

  std::unique_ptr<forms::FormPeer> CreateForm(forms::TForm& form) override;
  // Runs what the test scripted as the user's doing, then ends as if the loop
  // had taken the quit message.
  void RunMessageLoop() override;
  void Quit() override { events.push_back("quit"); }
  void MessageBox(std::string_view caption, std::string_view text,
                  forms::MessageBoxKind kind) override {
    boxes.push_back({std::string(caption), std::string(text), kind});
  }
  std::string ModuleFileName() override { return module_file_name_; }
  std::string_view PathDelimiters() const override { return path_delimiters_; }
  int ScreenPixelsPerInch() override { return pixels_per_inch; }
  int TextHeight(const forms::TFont& font) override;

  // How often `event` ("loop", "quit", ...) was recorded.
  int Count(std::string_view event) const {
    return static_cast<int>(std::count(events.begin(), events.end(), event));
  }

  std::vector<ShownBox> boxes;
  std::vector<std::string> events;
  int forms_shown = 0;
  std::function<void()> user;
  int pixels_per_inch = 96;
  std::function<int(const forms::TFont&)> text_height;
  int text_height_queries = 0;

 private:
  std::string module_file_name_;
  std::string path_delimiters_;
  forms::Toolkit* before_ = nullptr;
};

// The peer of a control of a shown window, as the recording toolkit made it.
inline RecordingControlPeer& PeerOf(const forms::TControl& control) {
  return *static_cast<RecordingControlPeer*>(control.Peer());
}

}  // namespace forms_test
