#include "log_script.h"

#include <charconv>
#include <optional>

namespace fuzz {
namespace {

std::optional<std::int64_t> Number(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// A handler's number, any number taken modulo kHandlers: a mutated number
// still names a handler.
std::optional<std::size_t> HandlerNumber(std::string_view text) {
  const auto number = Number(text);
  if (!number) return std::nullopt;
  const auto handlers = static_cast<std::int64_t>(kHandlers);
  return static_cast<std::size_t>(((*number % handlers) + handlers) % handlers);
}

bool IsSeparator(char c) {
  return c == '\\' || c == '/';
}

// Characters that Windows refuses in a name, or reads as a drive or stream.
bool IsReserved(char c) {
  const auto code = static_cast<unsigned char>(c);
  return code < 0x20 || code == 0x7F ||
         std::string_view(":*?\"<>|").find(c) != std::string_view::npos;
}

// A folder or file name made of dots and blanks only ("..", ". ") climbs on
// Windows; "." stays.
bool Climbs(std::string_view part) {
  return part != "." && !part.empty() && part.find_first_not_of(". ") == std::string_view::npos;
}

bool IsSafeName(std::string_view name) {
  for (const char c : name) {
    if (IsReserved(c) || IsSeparator(c)) return false;
  }
  return !Climbs(name);
}

// The rest of a path after the scratch directory's "work": "\sub", "\.\sub\".
bool IsSafePath(std::string_view rest) {
  const std::string path = "work" + std::string(rest);
  std::size_t start = 0;
  for (std::size_t i = 0; i <= path.size(); ++i) {
    if (i < path.size() && !IsSeparator(path[i])) {
      if (IsReserved(path[i])) return false;
      continue;
    }
    if (Climbs(std::string_view(path).substr(start, i - start))) return false;
    start = i + 1;
  }
  return true;
}

std::optional<Operation> ParseOperation(std::string_view line) {
  using Kind = Operation::Kind;
  const std::size_t blank = line.find(' ');
  const std::string_view word = line.substr(0, blank);
  const std::string_view value = blank == std::string_view::npos ? "" : line.substr(blank + 1);
  const auto with_text = [&](Kind kind) {
    return Operation{.kind = kind, .text = std::string(value)};
  };
  const auto with_number = [&](Kind kind) -> std::optional<Operation> {
    const auto number = Number(value);
    if (!number) return std::nullopt;
    return Operation{.kind = kind, .number = *number};
  };

  if (word == "path" && IsSafePath(value)) return with_text(Kind::kPath);
  if (word == "filename" && IsSafeName(value)) return with_text(Kind::kFilename);
  if (word == "suffix" && IsSafeName(value)) return with_text(Kind::kSuffix);
  if (word == "count") return with_number(Kind::kCount);
  if (word == "linelength") return with_number(Kind::kLinelength);
  if (word == "enabled") return with_number(Kind::kEnabled);
  if (word == "text")
    return Operation{.kind = Kind::kText, .text = std::string(value), .number = 1};
  if (word == "write") {
    const std::size_t space = value.find(' ');
    const auto times = Number(value.substr(0, space));
    if (!times || *times < 1 || *times > kMostWrites) return std::nullopt;
    const std::string_view text = space == std::string_view::npos ? "" : value.substr(space + 1);
    return Operation{.kind = Kind::kText, .text = std::string(text), .number = *times};
  }
  if (word == "onerror") {
    if (value == "-") return Operation{.kind = Kind::kOnError, .number = -1};
    const auto handler = HandlerNumber(value);
    if (!handler) return std::nullopt;
    return Operation{.kind = Kind::kOnError, .number = static_cast<std::int64_t>(*handler)};
  }
  return std::nullopt;
}

// "1 text Fehler; onerror 2; count 2048": the handler and what it does.
void ParseHandler(std::string_view definition, LogScript& script) {
  const std::size_t space = definition.find(' ');
  const auto handler = HandlerNumber(definition.substr(0, space));
  if (!handler || space == std::string_view::npos) return;
  std::vector<Operation>& actions = script.handlers[*handler];
  actions.clear();
  std::string_view rest = definition.substr(space + 1);
  for (;;) {
    const std::size_t end = rest.find(';');
    std::string_view action = rest.substr(0, end);
    while (action.starts_with(' ')) action.remove_prefix(1);
    if (const auto operation = ParseOperation(action)) actions.push_back(*operation);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
}

}  // namespace

LogScript ParseLogScript(std::string_view bytes) {
  LogScript script;
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    const std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (line.starts_with("handler ")) {
      ParseHandler(line.substr(8), script);
    } else if (const auto operation = ParseOperation(line)) {
      script.operations.push_back(*operation);
    }
  }
  return script;
}

}  // namespace fuzz
