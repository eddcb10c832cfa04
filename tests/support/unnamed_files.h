// A file system without unnamed files (O_TMPFILE), as FAT and some network
// file systems are, shown by the kernel itself: a seccomp filter makes it
// refuse every such open of the calling process with EOPNOTSUPP, as those
// file systems do. For a child process: the filter lasts as long as it does.
#pragma once

#include <string>

namespace protokoll_test {

// Installs the filter; false, with the reason, where this machine has none.
bool RefuseUnnamedFiles(std::string* reason);

}  // namespace protokoll_test
