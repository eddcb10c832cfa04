// The tokens of a stored description's text form: names, integers, strings
// and the punctuation between them, each with the line it stands on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace classes::detail {

enum class TokenKind {
  kName,     // Form1, TForm1, clWindowText, object, end
  kInteger,  // 212, -11, $FF
  kString,   // 'Gr'#252'n': adjacent pieces already joined into their bytes
  kSymbol,   // one of : = . [ ] , +
  kEnd,      // the end of the text
};

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string text = {};  // a name, a symbol, or a string's bytes
  std::int64_t integer = 0;
  std::size_t line = 1;
};

class DescriptionLexer {
 public:
  explicit DescriptionLexer(std::string_view text) : text_(text) {}

  // The next token; EReadError naming the line for a character that starts
  // none, an unterminated string or a number out of range.
  Token Next();

 private:
  void SkipBlanks();
  Token ReadName();
  Token ReadInteger();
  Token ReadString();
  char ReadCharacterCode();
  std::uint64_t ReadDigits(int base, std::uint64_t limit);
  [[noreturn]] void Fail(std::string_view reason) const;

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t line_ = 1;  // wide enough for any text that fits in memory
};

}  // namespace classes::detail
