// DOS-style names to POSIX path names.
#pragma once

#include <string>
#include <string_view>

namespace rtl::posix {

// Every backslash becomes a slash, and a leading drive prefix (a letter and a
// colon) stands for the current directory:
//   "C:\PROTOKOL.TXT" => "./PROTOKOL.TXT"    "C:BAK" => "./BAK"
//   ".\A" => "./A"    "/var/log/app\x.log" => "/var/log/app/x.log"
std::string PosixPathFromDosName(std::string_view name);

}  // namespace rtl::posix
