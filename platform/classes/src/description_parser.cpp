#include "description_parser.h"

#include <string>
#include <utility>

#include "description_lexer.h"
#include "read_errors.h"

namespace classes::detail {
namespace {

// Keywords and the Boolean names compare without regard to case, as the
// language the descriptions come from does.
bool SameWord(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// Each nested object is parsed, read and destroyed by a call of its own, so
// the depth is bounded to keep the stack bounded; real windows nest a few
// levels.
constexpr int kMaxDepth = 64;

class Parser {
 public:
  explicit Parser(std::string_view text) : lexer_(text) { Advance(); }

  StoredObject Root() {
    if (!IsWord("object")) Fail("'object' erwartet");
    StoredObject root = Object();
    if (current_.kind != TokenKind::kEnd)
      Fail(
          "Text nach dem abschlie\xDF"
          "enden 'end'");
    return root;
  }

 private:
  // object Name: TClass  { setting }  { object }  end
  StoredObject Object(int depth = 1) {
    if (depth > kMaxDepth) {
      Fail("Objekte mehr als " + std::to_string(kMaxDepth) + " Ebenen tief verschachtelt");
    }
    StoredObject object{.line = current_.line};
    Advance();  // 'object'
    object.name = Name("Objektname");
    Symbol(':');
    object.class_name = Name("Klassenname");
    while (current_.kind == TokenKind::kName && !IsWord("object") && !IsWord("end")) {
      object.settings.push_back(Setting());
    }
    while (IsWord("object")) object.children.push_back(Object(depth + 1));
    if (!IsWord("end")) {
      Fail(current_.kind == TokenKind::kName ? "Einstellung nach einem eingebetteten Objekt"
                                             : "'end' erwartet");
    }
    Advance();
    return object;
  }

  // Name { . Name } = value
  StoredSetting Setting() {
    StoredSetting setting{.line = current_.line};
    setting.name = Name("Eigenschaftsname");
    while (IsSymbol('.')) {
      Advance();
      setting.name += '.';
      setting.name += Name("Eigenschaftsname");
    }
    Symbol('=');
    setting.value = Value();
    return setting;
  }

  PropertyValue Value() {
    switch (current_.kind) {
      case TokenKind::kInteger: {
        const std::int64_t value = current_.integer;
        Advance();
        return value;
      }
      case TokenKind::kString:
        return String();
      case TokenKind::kName: {
        if (IsWord("object") || IsWord("end")) Fail("Wert erwartet");
        std::string name = std::exchange(current_.text, {});
        Advance();
        if (SameWord(name, "True")) return true;
        if (SameWord(name, "False")) return false;
        return Identifier{std::move(name)};
      }
      default:
        if (IsSymbol('[')) return Set();
        Fail("Wert erwartet");
    }
  }

  // 'first line'#10 + 'second line'
  std::string String() {
    std::string bytes = std::exchange(current_.text, {});
    Advance();
    while (IsSymbol('+')) {
      Advance();
      if (current_.kind != TokenKind::kString) Fail("Zeichenkette nach '+' erwartet");
      bytes += current_.text;
      Advance();
    }
    return bytes;
  }

  // [] or [fsBold, fsItalic]
  IdentifierSet Set() {
    IdentifierSet set;
    Advance();  // '['
    if (IsSymbol(']')) {
      Advance();
      return set;
    }
    for (;;) {
      set.names.push_back(Name("Name eines Elements"));
      if (IsSymbol(']')) break;
      Symbol(',');
    }
    Advance();
    return set;
  }

  std::string Name(std::string_view what) {
    if (current_.kind != TokenKind::kName) Fail(std::string(what) + " erwartet");
    std::string name = std::exchange(current_.text, {});
    Advance();
    return name;
  }

  void Symbol(char symbol) {
    if (!IsSymbol(symbol)) Fail(std::string("'") + symbol + "' erwartet");
    Advance();
  }

  bool IsSymbol(char symbol) const {
    return current_.kind == TokenKind::kSymbol && current_.text[0] == symbol;
  }
  bool IsWord(std::string_view word) const {
    return current_.kind == TokenKind::kName && SameWord(current_.text, word);
  }

  void Advance() { current_ = lexer_.Next(); }
  [[noreturn]] void Fail(std::string_view reason) const { FailAtLine(current_.line, reason); }

  DescriptionLexer lexer_;
  Token current_;
};

}  // namespace

StoredObject ParseDescription(std::string_view text) {
  return Parser(text).Root();
}

}  // namespace classes::detail
