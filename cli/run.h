// The program as a whole: the command line read, the entries written, the
// exit status decided.
#pragma once

namespace protokoll_cli {

// 0 when every entry was written, 1 when any failed, 2 for a usage error.
// Ended by a stop request (a signal on Linux), it ends as that request would
// have, once every line it has read is written.
int Run(int argc, const char* const* argv);

}  // namespace protokoll_cli
