// Standard input as lines. Bytes come in pieces of any size; a line ends at a
// line feed, with or without a carriage return before it, and the last line
// needs no end:
//   Feed("eins\r\nzw") gives "eins";  Feed("ei\ndr") gives "zwei";
//   Finish() gives "dr".
// A line longer than the bound is cut: its first `max_line` bytes are handed
// on as soon as they have come, marked as cut, and the rest until the line
// feed is dropped unseen. So the line in hand never holds more than the bound
// (and the two bytes that tell a cut from a line end), whatever the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace protokoll_cli {

struct Line {
  std::string_view text;  // without its end; its first `max_line` bytes when cut
  std::uint64_t number;   // of the input's lines, blank ones too, from 1
  bool cut;               // whether bytes of the line were dropped
};

using LineSink = std::function<void(const Line& line)>;

class LineAssembler {
 public:
  explicit LineAssembler(std::size_t max_line);

  // Hands on every line that `bytes` completes or cuts, at once.
  void Feed(std::string_view bytes, const LineSink& sink);
  // Hands on the last line when the input ended, or stops, without a line end.
  void Finish(const LineSink& sink);

 private:
  std::size_t max_line_;
  std::string pending_;       // the start of a line whose end has not come yet
  bool dropping_ = false;     // in the rest of a line that was cut
  std::uint64_t number_ = 1;  // the line in hand
};

}  // namespace protokoll_cli
