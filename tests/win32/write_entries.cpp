// One writer of the several-writer test on Windows, as a program of its own:
//   write_entries DIR WRITER ENTRIES COUNT KEPT
// Writes ENTRIES entries "Schreiber WRITER Eintrag N" into DIR\PROTOKOL.TXT
// with a component of its own, Count COUNT, and prints the numbers of the
// entries it was told a code for, one a line. Every backup it drops is moved
// into the folder KEPT instead, so that the test sees them all. Exits with 0.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "kept_deletions_file_system.h"
#include "log_census.h"
#include "protokoll/protokoll.h"
#include "scoped_file_system.h"

int main(int argc, char** argv) {
  if (argc != 6) return 2;
  protokoll_test::KeptDeletionsFileSystem kept(argv[5]);
  protokoll_test::ScopedFileSystem installed(&kept);
  const int writer = std::atoi(argv[2]);
  const int entries = std::atoi(argv[3]);
  TProtokoll log(nullptr);
  log.SetPath(argv[1]);
  log.SetCount(std::atoi(argv[4]));
  bool told = false;
  log.SetOnError([&](std::int32_t) { told = true; });
  log.SetEnabled(true);
  for (int i = 0; i < entries; ++i) {
    told = false;
    log.SetText(protokoll_test::WriterEntry(writer, i));
    if (told) std::printf("%d\n", i);
  }
  return 0;
}
