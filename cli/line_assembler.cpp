#include "line_assembler.h"

namespace protokoll_cli {
namespace {

std::string_view WithoutCarriageReturn(std::string_view line) {
  if (line.ends_with('\r')) line.remove_suffix(1);
  return line;
}

}  // namespace

void LineAssembler::Feed(std::string_view bytes, const LineSink& sink) {
  for (std::size_t end; (end = bytes.find('\n')) != std::string_view::npos;) {
    bool go_on;
    if (pending_.empty()) {
      // Most lines arrive whole: handed on from the input's own bytes.
      go_on = sink(WithoutCarriageReturn(bytes.substr(0, end)));
    } else {
      pending_.append(bytes.substr(0, end));
      go_on = sink(WithoutCarriageReturn(pending_));
      pending_.clear();
    }
    if (!go_on) return;
    bytes.remove_prefix(end + 1);
  }
  pending_.append(bytes);
}

void LineAssembler::Finish(const LineSink& sink) {
  if (pending_.empty()) return;
  const std::string last = std::move(pending_);
  pending_.clear();
  sink(WithoutCarriageReturn(last));
}

}  // namespace protokoll_cli
