// DOS-style names to POSIX path names, and the names derived from them.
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

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string LeafOf(const std::string& path) {
  const std::size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace rtl::posix
