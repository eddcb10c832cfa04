#include "protokoll/log_file_names.h"

namespace protokoll {

std::string LogFileName(std::string_view path, std::string_view filename) {
  std::string name;
  name.reserve(path.size() + 1 + filename.size());
  name.append(path).append(1, '\\').append(filename);
  return name;
}

std::string_view TrimmedPath(std::string_view path) {
  if (path.ends_with('\\')) path.remove_suffix(1);
  return path;
}

std::string BackupFileName(std::string_view log_file_name, std::string_view suffix) {
  const std::size_t kept = log_file_name.size() > 3 ? log_file_name.size() - 3 : 0;
  std::string name(log_file_name.substr(0, kept));
  name.append(suffix);
  return name;
}

}  // namespace protokoll
