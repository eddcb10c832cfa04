// What several writers left in a log, its backup and the earlier backups kept
// aside: whose entries are there, how often, and every fault of form found on
// the way (a torn line, a second header, a backup below Count).
//
//   LogCensus census;
//   census.Read(dir / "PROTOKOL.BAK", 1024, LogCensus::File::kBackup);
//   census.Read(dir / "PROTOKOL.TXT", 1024, LogCensus::File::kLog);
//   census.Faults();             // empty for a sound log
//   census.Lost(writer, 2000);   // entries missing after the writer's first one found
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace protokoll_test {

// The text of writer `writer`'s entry `number`: "Schreiber 3 Eintrag 17".
std::string WriterEntry(int writer, int number);

class LogCensus {
 public:
  enum class File { kLog, kBackup };

  // Reads one file. Every file must begin with the header and its fixed entry
  // and hold whole entry lines of the writers after it; a backup must have
  // reached `count` bytes.
  void Read(const std::filesystem::path& path, std::int64_t count, File kind);

  // Entries 0 to written-1 of `writer` that are not there. A single backup
  // takes earlier entries with it, so only the ones after the writer's first
  // entry found count as lost; with `all_kept`, every missing one does.
  int Lost(int writer, int written, bool all_kept = false) const;
  // Whether entry `number` of `writer` is there.
  bool Found(int writer, int number) const;
  // Entries found more than once.
  int Duplicates() const;
  const std::vector<std::string>& Faults() const { return faults_; }

 private:
  void Fault(const std::filesystem::path& path, std::size_t line, const std::string& what);

  std::map<int, std::map<int, int>> found_;  // writer => entry number => how often
  std::vector<std::string> faults_;
};

// The census of a log, its backup and, where `kept` names one, every former
// backup in that folder: what several writers left, as Read takes each file.
LogCensus CensusOf(const std::filesystem::path& log, const std::filesystem::path& backup,
                   std::int64_t count, const std::filesystem::path& kept = {});

}  // namespace protokoll_test
