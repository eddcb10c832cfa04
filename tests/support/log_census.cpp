#include "log_census.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string_view>

#include "log_lines.h"

namespace protokoll_test {

std::string WriterEntry(int writer, int number) {
  return "Schreiber " + std::to_string(writer) + " Eintrag " + std::to_string(number);
}

void LogCensus::Fault(const std::filesystem::path& path, std::size_t line,
                      const std::string& what) {
  faults_.push_back(path.filename().string() + " line " + std::to_string(line) + ": " + what);
}

void LogCensus::Read(const std::filesystem::path& path, std::int64_t count, File kind) {
  std::ifstream in(path, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!in && !in.eof()) return Fault(path, 0, "cannot be read");
  if (kind == File::kBackup && static_cast<std::int64_t>(bytes.size()) < count) {
    Fault(path, 0, "a backup of " + std::to_string(bytes.size()) + " bytes, below Count");
  }
  if (bytes.empty() || !bytes.ends_with("\r\n")) Fault(path, 0, "does not end with a whole line");

  std::string_view rest = bytes;
  for (std::size_t number = 1; !rest.empty(); ++number) {
    const std::size_t end = rest.find("\r\n");
    const std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
    const std::optional<std::string_view> text = EntryTextOf(line);
    if (number <= std::size(kHeader)) {
      if (line != kHeader[number - 1]) Fault(path, number, "not the header: " + std::string(line));
    } else if (line == kHeader[0]) {
      Fault(path, number, "a second header");
    } else if (!text) {
      Fault(path, number, "torn: " + std::string(line));
    } else if (number == std::size(kHeader) + 1) {
      if (*text != kCreated && *text != kRotated) Fault(path, number, "not the fixed entry");
    } else {
      int writer = -1, entry = -1, used = 0;
      const std::string copy(*text);
      if (std::sscanf(copy.c_str(), "Schreiber %d Eintrag %d%n", &writer, &entry, &used) != 2 ||
          used != static_cast<int>(copy.size())) {
        Fault(path, number, "not a writer's entry: " + copy);
      } else {
        ++found_[writer][entry];
      }
    }
  }
}

int LogCensus::Lost(int writer, int written, bool all_kept) const {
  const auto found = found_.find(writer);
  if (found == found_.end()) return all_kept ? written : 0;
  const int first = all_kept ? 0 : found->second.begin()->first;
  int lost = 0;
  for (int entry = first; entry < written; ++entry) lost += found->second.count(entry) ? 0 : 1;
  return lost;
}

bool LogCensus::Found(int writer, int number) const {
  const auto found = found_.find(writer);
  return found != found_.end() && found->second.count(number) != 0;
}

int LogCensus::Duplicates() const {
  int duplicates = 0;
  for (const auto& [writer, entries] : found_) {
    for (const auto& [entry, times] : entries) duplicates += times - 1;
  }
  return duplicates;
}

LogCensus CensusOf(const std::filesystem::path& log, const std::filesystem::path& backup,
                   std::int64_t count, const std::filesystem::path& kept) {
  LogCensus census;
  if (!kept.empty()) {
    for (const auto& file : std::filesystem::directory_iterator(kept)) {
      census.Read(file.path(), count, LogCensus::File::kBackup);
    }
  }
  census.Read(backup, count, LogCensus::File::kBackup);
  census.Read(log, count, LogCensus::File::kLog);
  return census;
}

}  // namespace protokoll_test
