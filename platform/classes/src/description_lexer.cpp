#include "description_lexer.h"

#include <limits>
#include <string>

#include "read_errors.h"

namespace classes::detail {
namespace {

bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsNamePart(char c) {
  return IsNameStart(c) || IsDigit(c);
}

int DigitValue(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 99;
}

// A character as an error message shows it: 'x', or #nnn when not printable.
std::string Shown(char c) {
  const auto code = static_cast<unsigned char>(c);
  if (code >= 0x21 && code < 0x7F) return std::string("'") + c + "'";
  return "#" + std::to_string(code);
}

constexpr std::uint64_t kMaxPositive = std::numeric_limits<std::int64_t>::max();
constexpr std::uint64_t kMaxNegative = kMaxPositive + 1;

}  // namespace

void DescriptionLexer::Fail(std::string_view reason) const {
  FailAtLine(line_, reason);
}

void DescriptionLexer::SkipBlanks() {
  while (pos_ < text_.size()) {
    const char c = text_[pos_];
    if (c == '\n') {
      ++line_;
    } else if (c != ' ' && c != '\t' && c != '\r') {
      return;
    }
    ++pos_;
  }
}

Token DescriptionLexer::Next() {
  SkipBlanks();
  if (pos_ == text_.size()) return Token{.kind = TokenKind::kEnd, .line = line_};
  const char c = text_[pos_];
  const char after = pos_ + 1 < text_.size() ? text_[pos_ + 1] : '\0';
  if (IsNameStart(c)) return ReadName();
  if (IsDigit(c) || c == '$' || (c == '-' && (IsDigit(after) || after == '$'))) {
    return ReadInteger();
  }
  if (c == '\'' || c == '#') return ReadString();
  if (std::string_view(":=.[],+").find(c) != std::string_view::npos) {
    ++pos_;
    return Token{.kind = TokenKind::kSymbol, .text = std::string(1, c), .line = line_};
  }
  Fail("unerwartetes Zeichen " + Shown(c));
}

Token DescriptionLexer::ReadName() {
  const std::size_t start = pos_;
  while (pos_ < text_.size() && IsNamePart(text_[pos_])) ++pos_;
  return Token{.kind = TokenKind::kName,
               .text = std::string(text_.substr(start, pos_ - start)),
               .line = line_};
}

Token DescriptionLexer::ReadInteger() {
  const bool negative = text_[pos_] == '-';
  if (negative) ++pos_;
  int base = 10;
  if (text_[pos_] == '$') {
    base = 16;
    ++pos_;
  }
  const std::uint64_t magnitude = ReadDigits(base, negative ? kMaxNegative : kMaxPositive);
  if (pos_ < text_.size() && IsNamePart(text_[pos_])) Fail("ung\xFCltige Zahl");
  std::int64_t value = static_cast<std::int64_t>(magnitude & kMaxPositive);
  if (negative) {
    value = magnitude == kMaxNegative ? std::numeric_limits<std::int64_t>::min() : -value;
  }
  return Token{.kind = TokenKind::kInteger, .integer = value, .line = line_};
}

std::uint64_t DescriptionLexer::ReadDigits(int base, std::uint64_t limit) {
  if (pos_ == text_.size() || DigitValue(text_[pos_]) >= base) Fail("Ziffer erwartet");
  std::uint64_t value = 0;
  while (pos_ < text_.size() && DigitValue(text_[pos_]) < base) {
    const auto digit = static_cast<std::uint64_t>(DigitValue(text_[pos_++]));
    if (value > (limit - digit) / static_cast<std::uint64_t>(base)) Fail("Zahl zu gro\xDF");
    value = value * static_cast<std::uint64_t>(base) + digit;
  }
  return value;
}

// Quoted pieces and character codes that follow each other without a blank
// make one string: 'Gr'#252'n' is "Gr", the byte 252 (u-umlaut) and "n".
Token DescriptionLexer::ReadString() {
  Token token{.kind = TokenKind::kString, .line = line_};
  while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
    if (text_[pos_] == '#') {
      token.text += ReadCharacterCode();
      continue;
    }
    ++pos_;
    for (;;) {
      if (pos_ == text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r') {
        Fail("Zeichenkette nicht abgeschlossen");
      }
      const char c = text_[pos_++];
      if (c != '\'') {
        token.text += c;
      } else if (pos_ < text_.size() && text_[pos_] == '\'') {
        token.text += '\'';  // '' stands for one quote
        ++pos_;
      } else {
        break;
      }
    }
  }
  return token;
}

char DescriptionLexer::ReadCharacterCode() {
  ++pos_;  // the '#'
  int base = 10;
  if (pos_ < text_.size() && text_[pos_] == '$') {
    base = 16;
    ++pos_;
  }
  const std::uint64_t code = ReadDigits(base, kMaxPositive);
  if (code > 255)
    Fail("Zeichencode " + std::to_string(code) +
         " gr\xF6\xDF"
         "er als 255");
  return static_cast<char>(static_cast<unsigned char>(code));
}

}  // namespace classes::detail
