#include "line_assembler.h"

namespace protokoll_cli {
namespace {

std::string_view WithoutCarriageReturn(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

LineAssembler::LineAssembler(std::size_t max_line) : max_line_(max_line) {}

void LineAssembler::Feed(std::string_view bytes, const LineSink& sink) {
  for (;;) {
    const std::size_t end = bytes.find('\n');
    const bool complete = end != std::string_view::npos;
    if (!dropping_) {
      // Most lines arrive whole: handed on from the input's own bytes.
      std::string_view line = bytes.substr(0, end);
      if (!pending_.empty() || !complete) {
        // One byte past the bound tells a cut, or two when that one is a
        // carriage return, which a line feed may follow.
        pending_.append(line.substr(0, max_line_ + 2 - pending_.size()));
        line = pending_;
      }
      const bool cut =
          line.size() > max_line_ + 1 || (line.size() == max_line_ + 1 && !line.ends_with('\r'));
      if (cut) {
        sink(Line{line.substr(0, max_line_), number_, true});
        dropping_ = true;
        pending_.clear();
      } else if (complete) {
        sink(Line{WithoutCarriageReturn(line), number_, false});
        pending_.clear();
      }
    }
    if (!complete) return;
    dropping_ = false;
    ++number_;
    bytes.remove_prefix(end + 1);
  }
}

void LineAssembler::Finish(const LineSink& sink) {
  if (pending_.empty()) return;
  const std::string last = std::move(pending_);
  pending_.clear();
  sink(Line{WithoutCarriageReturn(last), number_, false});
}

}  // namespace protokoll_cli
