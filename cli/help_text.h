// The text that --help prints, in Windows-1252.
#pragma once

#include <string_view>

namespace protokoll_cli {

extern const std::string_view kHelpText;

}  // namespace protokoll_cli
