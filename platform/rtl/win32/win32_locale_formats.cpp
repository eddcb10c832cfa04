// Windows date pictures in the pattern model of FormatSettings. A picture has
// d, M and y runs for the day, month and year, g for the era (which the model
// lacks, so it goes), text in single quotes ('' a quote), and every other
// character standing for itself, the date separator among them.
#include "win32_backend.h"

#include <string>

namespace rtl::win32 {
namespace {

std::size_t RunLength(std::string_view s, std::size_t pos) {
  std::size_t end = pos;
  while (end < s.size() && s[end] == s[pos]) ++end;
  return end - pos;
}

// A character of the model's own syntax, which literal text must quote.
bool NeedsQuotes(char c) {
  const char lower = static_cast<char>(c | 0x20);
  return lower == 'd' || lower == 'm' || lower == 'y' || c == '/';
}

class PatternBuilder {
 public:
  void Field(std::string_view field) {
    CloseQuote();
    out_ += field;
  }
  void Separator() {
    CloseQuote();
    out_ += '/';
  }
  // A literal character; the model has no escape for a double quote, so a
  // quote in the text is kept as a single one.
  void Literal(char c) {
    if (c == '"') c = '\'';
    if (NeedsQuotes(c) && !quoted_) {
      out_ += '"';
      quoted_ = true;
    }
    out_ += c;
  }
  std::string Take() {
    CloseQuote();
    return std::move(out_);
  }

 private:
  void CloseQuote() {
    if (quoted_) out_ += '"';
    quoted_ = false;
  }

  std::string out_;
  bool quoted_ = false;
};

std::string DatePattern(std::string_view picture, std::string_view separator) {
  // A separator of one character becomes the model's '/', so that the
  // separator's own setting applies; a longer one stays literal text.
  const bool single = separator.size() == 1;
  PatternBuilder pattern;
  for (std::size_t i = 0; i < picture.size();) {
    const char c = picture[i];
    const std::size_t run = RunLength(picture, i);
    if (c == 'd') {
      pattern.Field(run == 1 ? "d" : "dd");  // ddd and dddd are names: digits here
      i += run;
    } else if (c == 'M') {
      pattern.Field(run == 1 ? "m" : "mm");
      i += run;
    } else if (c == 'y') {
      pattern.Field(run <= 2 ? "yy" : "yyyy");
      i += run;
    } else if (c == 'g') {
      i += run;
    } else if (c == '\'' && i + 1 < picture.size() && picture[i + 1] == '\'') {
      pattern.Literal('\'');  // '' outside quoted text is one quote, too
      i += 2;
    } else if (c == '\'') {
      // Quoted text up to the next lone quote; '' inside it is one quote.
      for (++i; i < picture.size(); ++i) {
        if (picture[i] != '\'') {
          pattern.Literal(picture[i]);
        } else if (i + 1 < picture.size() && picture[i + 1] == '\'') {
          pattern.Literal('\'');
          ++i;
        } else {
          break;
        }
      }
      ++i;
    } else if (single && c == separator[0]) {
      pattern.Separator();
      ++i;
    } else {
      pattern.Literal(c);
      ++i;
    }
  }
  return pattern.Take();
}

}  // namespace

FormatSettings FormatSettingsFromLocaleInfo(const LocaleInfoStrings& info) {
  FormatSettings settings;
  if (!info.date_separator.empty()) settings.date_separator = info.date_separator[0];
  if (!info.short_date.empty()) {
    settings.short_date_format = DatePattern(info.short_date, info.date_separator);
  }
  if (!info.time_separator.empty()) settings.time_separator = info.time_separator[0];
  settings.twelve_hour_clock = info.time_clock == "0";
  settings.hour_leading_zero = info.hour_zero == "1";
  settings.am_designator = std::string(info.am);
  settings.pm_designator = std::string(info.pm);
  return settings;
}

}  // namespace rtl::win32
