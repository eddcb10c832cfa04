// The text form of a stored description, parsed into its objects and their
// settings in stored order; nothing is applied yet.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "protokoll/classes/published.h"

namespace classes::detail {

// "Font.Height = -11": the name as written, dots included.
struct StoredSetting {
  std::string name = {};
  PropertyValue value = {};  // True and False are Booleans, other bare names Identifiers
  std::size_t line = 0;
};

// "object Edit1: TEdit ... end": its settings, then the objects nested in it.
struct StoredObject {
  std::string name = {};
  std::string class_name = {};
  std::size_t line = 0;
  std::vector<StoredSetting> settings = {};
  std::vector<StoredObject> children = {};
};

// The root object; EReadError naming the line at the first fault in the text.
StoredObject ParseDescription(std::string_view text);

}  // namespace classes::detail
