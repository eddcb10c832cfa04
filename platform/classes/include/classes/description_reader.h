// The reader of stored descriptions: the text form of a window and the
// components it owns, in the order in which they are created and set.
//
//   object Form1: TForm1
//     Left = 212
//     Caption = 'Test'
//     Font.Name = 'MS Sans Serif'
//     Font.Style = []
//     OnCreate = FormCreate
//     object Edit1: TEdit
//       Left = 96
//     end
//   end
//
// Each nested object is constructed with the root as owner and its enclosing
// object as parent component, then receives its settings in order through the
// published writers; an event setting is bound at once to the root's published
// handler of that name. A setting that names an unknown property or handler,
// or holds a value of the wrong kind, raises EReadError naming the object and
// the setting; nothing is skipped.
#pragma once

#include <string>
#include <string_view>

#include "classes/component.h"
#include "rtl/exceptions.h"

namespace classes {

// "Ressource %s nicht gefunden"
class EResNotFound : public rtl::Exception {
 public:
  explicit EResNotFound(std::string_view resource_name);
  std::string_view ClassName() const noexcept override { return "EResNotFound"; }
};

class EReadError : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
  std::string_view ClassName() const noexcept override { return "EReadError"; }
};

// Reads `description` into `root`, whose class must be the one it names.
void ReadComponent(TComponent& root, std::string_view description);

// Reads the description stored under the root's class name; EResNotFound with
// that class name when the program holds none.
void ReadComponentResource(TComponent& root);

}  // namespace classes
