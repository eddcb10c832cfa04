// protokoll as it is, but every file it deletes (an old backup, when a
// rotation replaces it) is moved into the folder that PROTOKOLL_KEEP_DELETED
// names: so that a test of several writers finds every entry that ever
// reached a file, the ones the single backup took away included.
#include <cstdio>
#include <cstdlib>

#include "kept_deletions_file_system.h"
#include "run.h"
#include "scoped_file_system.h"

int main(int argc, char** argv) {
  const char* folder = std::getenv("PROTOKOLL_KEEP_DELETED");
  if (folder == nullptr || *folder == '\0') {
    std::fputs("protokoll_keeping_backups: PROTOKOLL_KEEP_DELETED names no folder\n", stderr);
    return 3;
  }
  protokoll_test::KeptDeletionsFileSystem kept(folder);
  protokoll_test::ScopedFileSystem installed(&kept);
  return protokoll_cli::Run(argc, argv);
}
