// What the two Windows files share: a closed output ends the program as a
// control event does, between two entries.
#pragma once

namespace protokoll_cli {

// Standard output or error is a pipe whose reader has gone.
void NoteClosedOutput();

}  // namespace protokoll_cli
