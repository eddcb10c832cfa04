// The reader of stored descriptions: the text form of a window and the
// components it owns, in the order in which they are created and set.
//
//   object Form1: TForm1
//     Left = 212
//     Caption = 'Gr'#252'n' + 'e Zeile'#10'zwei'
//     Font.Color = clWindowText
//     Font.Height = -11
//     Font.Style = [fsBold, fsItalic]
//     OnCreate = FormCreate
//     object Edit1: TEdit
//       Left = 96
//       Enabled = False
//     end
//   end
//
// Values: integers ($ for hexadecimal, - for negative), strings (quoted pieces,
// '' for a quote, #nnn for a byte, joined by + across lines), True and False,
// names (an enumeration's, a colour's, a handler's) and sets of names. The text
// is Windows-1252; keywords and True/False take any case, other names not.
//
// The root's class must be the one named, and its name, if it has one, too (it
// takes the stored name otherwise). The root's settings come first. Each nested
// object is then constructed by its registered class (RegisterClass) with the
// root as owner, named, given its enclosing object as parent component and
// stored in the root's published field of its name, and receives its settings
// in order through the published writers; an event setting is bound at once
// to the root's published handler of that name, which must take the event's
// signature. When the whole description is read, Loaded() runs on each
// component that was constructed, in creation order (not on the root).
//
// Anything that cannot be applied raises EReadError naming the object and the
// setting: an unknown property, handler or class, a missing or mistyped
// field, a value of the wrong kind or out of the property's range. A fault in
// the text raises it naming the line, before anything is set; objects nested
// more than 64 deep (the root is the first) are such a fault. Nothing is
// skipped: the reading ends at the first fault, and what was made by then
// stays owned by the root.
#pragma once

#include <string>
#include <string_view>

#include "protokoll/classes/component.h"
#include "protokoll/rtl/exceptions.h"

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
