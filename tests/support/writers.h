// One writer of several on one log: a component of its own that writes its
// entries ("Schreiber 3 Eintrag 17", see log_census.h) and keeps what it was
// told. The tests, the Windows tests' writer program and the benchmark all run
// their writers through it.
//
//   const Told told = WriteAsWriter({folder, 1024}, 3, 2000);
//   told.codes;  // "" when it was told nothing, else "6 6 " and so on
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace protokoll_test {

struct WriterLog {
  std::string folder;  // the component's Path
  std::int32_t count;
  std::string filename = "PROTOKOL.TXT";
  std::string backupsuffix = "BAK";
};

// What a writer was told over all its entries, and how long its slowest took.
struct Told {
  std::string codes;  // each code reported, and "E<code>" for each EInOutError, with a space
  std::vector<int> failed_entries;  // the numbers of entries with a code or an exception, in order
  double slowest_ms = 0;
};

Told WriteAsWriter(const WriterLog& log, int writer, int entries);

}  // namespace protokoll_test
