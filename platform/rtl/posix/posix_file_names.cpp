// DOS-style names to POSIX path names.
#include "posix_backend.h"

namespace rtl::posix {
namespace {

bool IsAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

}  // namespace

std::string PosixPathFromDosName(std::string_view name) {
  std::string path;
  path.reserve(name.size() + 2);
  if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':') {
    name.remove_prefix(2);
    path += '.';  // not `path = "."`: GCC 12 warns falsely (-Wrestrict) at -O2
    if (!name.empty() && name[0] != '\\' && name[0] != '/') path += '/';
  }
  // Copied whole, then mended: every log entry maps its names several times.
  path.append(name);
  for (std::size_t at = path.find('\\'); at != std::string::npos; at = path.find('\\', at + 1)) {
    path[at] = '/';
  }
  return path;
}

}  // namespace rtl::posix
