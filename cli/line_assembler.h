// Standard input as lines. Bytes come in pieces of any size; a line ends at a
// line feed, with or without a carriage return before it, and the last line
// needs no end:
//   Feed("eins\r\nzw") gives "eins";  Feed("ei\ndr") gives "zwei";
//   Finish() gives "dr".
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace protokoll_cli {

// Takes a line without its end; false to stop.
using LineSink = std::function<bool(std::string_view line)>;

class LineAssembler {
 public:
  // Hands on every line that `bytes` completes, at once; once the sink asks
  // to stop, the rest of `bytes` is dropped.
  void Feed(std::string_view bytes, const LineSink& sink);
  // Hands on the last line when the input ended without a line end.
  void Finish(const LineSink& sink);

 private:
  std::string pending_;  // the start of a line whose end has not come yet
};

}  // namespace protokoll_cli
