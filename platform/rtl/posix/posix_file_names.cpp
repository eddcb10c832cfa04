#include "posix_file_names.h"

namespace rtl::posix {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string PosixPathFromDosName(std::string_view name) {
  std::string path;
  path.reserve(name.size() + 2);
  if (name.size() >= 2 && IsAsciiLetter(name[0]) && name[1] == ':') {
    name.remove_prefix(2);
    path += '.';  // not `path = "."`: GCC 12 warns falsely (-Wrestrict) at -O2
    if (!name.empty() && name[0] != '\\' && name[0] != '/') path += '/';
  }
  for (const char c : name) path += c == '\\' ? '/' : c;
  return path;
}

}  // namespace rtl::posix
