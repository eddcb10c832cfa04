// One writer of the several-writer test on Windows, as a program of its own:
//   write_entries DIR WRITER ENTRIES COUNT KEPT
// Writes ENTRIES entries "Schreiber WRITER Eintrag N" into DIR\PROTOKOL.TXT
// with a component of its own, Count COUNT, and prints the numbers of the
// entries it was told a code for, one a line. Every backup it drops is moved
// into the folder KEPT instead, so that the test sees them all. Exits with 0.
#include <cstdio>
#include <cstdlib>

#include "kept_deletions_file_system.h"
#include "scoped_file_system.h"
#include "writers.h"

int main(int argc, char** argv) {
  if (argc != 6) return 2;
  protokoll_test::KeptDeletionsFileSystem kept(argv[5]);
  protokoll_test::ScopedFileSystem installed(&kept);
  const protokoll_test::Told told = protokoll_test::WriteAsWriter(
      {argv[1], std::atoi(argv[4])}, std::atoi(argv[2]), std::atoi(argv[3]));
  for (const int entry : told.failed_entries) std::printf("%d\n", entry);
  return 0;
}
