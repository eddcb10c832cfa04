// Small published classes that stored descriptions are read into: a form, a
// control with a font of its own, and a non-visual counter. Their writers and
// the reader's calls into them note themselves in Journal(), in order.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "protokoll/classes/component.h"
#include "protokoll/classes/method.h"
#include "protokoll/classes/published.h"

namespace classes_test {

using TTestNotify = classes::TMethod<void(classes::TObject* Sender)>;
using TTestCountEvent = classes::TMethod<void(std::int32_t Count)>;

std::vector<std::string>& Journal();

class TTestFont : public classes::TObject {
 public:
  const classes::ClassInfo& Class() const override;
  static const classes::ClassInfo& StaticClass();

  std::int32_t Color = 0;
  int Height = 0;
  std::string Name;
  classes::IdentifierSet Style;
};

class TTestControl : public classes::TComponent {
 public:
  explicit TTestControl(classes::TComponent* owner);
  const classes::ClassInfo& Class() const override;
  static const classes::ClassInfo& StaticClass();

  void SetParentComponent(classes::TComponent* parent) override;
  void Loaded() override;

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view caption);
  int Width() const { return width_; }
  void SetWidth(int width);
  bool Visible() const { return visible_; }
  void SetVisible(bool visible);
  const TTestNotify& OnClick() const { return on_click_; }
  void SetOnClick(TTestNotify handler);

  classes::TComponent* ParentComponent = nullptr;
  TTestFont Font;
  TTestFont& GetFont() { return Font; }
  int LoadedCalls = 0;

 private:
  std::string caption_;
  int width_ = 0;
  bool visible_ = true;
  TTestNotify on_click_;
};

// A component without a window: its design position is all it has of Left and Top.
class TTestCounter : public classes::TComponent {
 public:
  explicit TTestCounter(classes::TComponent* owner);
  const classes::ClassInfo& Class() const override;
  static const classes::ClassInfo& StaticClass();

  void Loaded() override;

  std::uint8_t Limit() const { return limit_; }
  void SetLimit(std::uint8_t limit);
  const TTestCountEvent& OnOverflow() const { return on_overflow_; }
  void SetOnOverflow(TTestCountEvent handler);

 private:
  std::uint8_t limit_ = 10;
  TTestCountEvent on_overflow_;
};

// The root: three published references and three published handlers.
class TTestForm : public classes::TComponent {
 public:
  explicit TTestForm(classes::TComponent* owner = nullptr);
  const classes::ClassInfo& Class() const override;
  static const classes::ClassInfo& StaticClass();

  const std::string& Caption() const { return caption_; }
  void SetCaption(std::string_view caption);
  const TTestNotify& OnCreate() const { return on_create_; }
  void SetOnCreate(TTestNotify handler);

  void FormCreate(classes::TObject* Sender);
  void Panel1Click(classes::TObject* Sender);
  void Counter1Overflow(std::int32_t Count);

  TTestControl* Panel1 = nullptr;
  TTestControl* Button1 = nullptr;
  TTestCounter* Counter1 = nullptr;
  std::vector<std::string> Calls;  // the handlers that ran, with their argument

 private:
  std::string caption_;
  TTestNotify on_create_;
};

// A root whose class publishes nothing but what TComponent does.
class TBareForm : public classes::TComponent {
 public:
  explicit TBareForm(classes::TComponent* owner = nullptr) : TComponent(owner) {}
  const classes::ClassInfo& Class() const override;
  static const classes::ClassInfo& StaticClass();
};

}  // namespace classes_test
