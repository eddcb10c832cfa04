// The simple message box.
#pragma once

#include <string_view>

namespace forms {

// A modal box captioned with the application's title, no icon, the text
// word-wrapped with a break at each line feed, one "OK" that is both default and
// cancel. Returns when the box is closed; meanwhile the other windows take no input.
void ShowMessage(std::string_view text);

}  // namespace forms
