// Applies one stored setting to an object through its published table.
#pragma once

#include <string_view>

#include "description_parser.h"
#include "protokoll/classes/component.h"

namespace classes::detail {

// Finds the property (through object properties for a dotted name such as
// Font.Height), checks the value's kind and an integer's range, and calls the
// property's writer. An event is bound at once to the handler of that name
// published by `root`. EReadError naming `object_name` and the setting for an
// unknown property or handler, a value of the wrong kind, or one out of range.
void ApplySetting(TComponent& root, TObject& object, std::string_view object_name,
                  const StoredSetting& setting);

}  // namespace classes::detail
