// The test window's component as one more writer of a log: Form1 made as the
// program makes it, with a toolkit that records what it would show, and
// Button1 pressed for each entry. Its log is ./PROTOKOL.TXT, Count 1024, as
// its stored description has it. Where the build has no test window, there is
// no such writer.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace protokoll_cli_test {

bool HaveWindowWriter();

struct WindowWrites {
  int entries = 0;                 // entries 0 to entries-1 of the writer were written
  std::vector<std::string> boxes;  // the message boxes it showed
};

// Writes protokoll_test::WriterEntry(writer, i) for i = 0, 1, ... through the
// edit box and Button1 until `done()` or `most` entries, a millisecond apart.
WindowWrites WriteThroughTheWindow(int writer, int most, const std::function<bool()>& done);

}  // namespace protokoll_cli_test
