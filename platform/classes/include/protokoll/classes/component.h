// TObject and TComponent: the roots of the component model.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace classes {

struct ClassInfo;

class TObject {
 public:
  TObject() = default;
  TObject(const TObject&) = delete;
  TObject& operator=(const TObject&) = delete;
  virtual ~TObject() = default;

  // The published description of the object's class.
  virtual const ClassInfo& Class() const;
  static const ClassInfo& StaticClass();
  std::string_view ClassName() const;
};

// A component belongs to its owner, which destroys it when it is destroyed
// itself: the components it owns go last created first.
class TComponent : public TObject {
 public:
  explicit TComponent(TComponent* owner);
  ~TComponent() override;

  const ClassInfo& Class() const override;
  static const ClassInfo& StaticClass();

  TComponent* Owner() const { return owner_; }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  std::int32_t Tag() const { return tag_; }
  void SetTag(std::int32_t tag) { tag_ = tag; }
  // Where a component without a window of its own sat on its form when it was
  // designed: Left in the low word, Top in the high word. Stored descriptions
  // hold it as Left and Top; nothing uses it at run time.
  std::int32_t DesignInfo() const { return design_info_; }
  void SetDesignInfo(std::int32_t value) { design_info_ = value; }

  std::size_t ComponentCount() const { return components_.size(); }
  TComponent* Components(std::size_t index) const { return components_.at(index); }
  // The owned component of that name, or nullptr.
  TComponent* FindComponent(std::string_view name) const;

  // Called by the description reader: the object the component is nested in
  // (a control's window). Components without a parent ignore it.
  virtual void SetParentComponent(TComponent* parent) { (void)parent; }
  // Called once the whole description holding the component has been read.
  virtual void Loaded() {}

 private:
  TComponent* owner_;
  std::string name_;
  std::int32_t tag_ = 0;
  std::int32_t design_info_ = 0;
  std::vector<TComponent*> components_;
};

}  // namespace classes
