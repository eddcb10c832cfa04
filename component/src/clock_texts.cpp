#include "clock_texts.h"

namespace protokoll {
namespace {

// Whether `made` holds the text for `key` under the formats of `version`;
// else makes it with `make`.
template <typename Make>
std::string_view TextFor(int (&made_key)[3], std::uint64_t& made_version, std::string& text,
                         const int (&key)[3], Make make) {
  const std::uint64_t version = rtl::FormatSettingsVersion();
  if (made_version != version || made_key[0] != key[0] || made_key[1] != key[1] ||
      made_key[2] != key[2]) {
    text = make(rtl::CurrentFormatSettings());
    made_version = version;
    for (int i = 0; i < 3; ++i) made_key[i] = key[i];
  }
  return text;
}

}  // namespace

std::string_view ClockTexts::Date(const rtl::LocalDateTime& when) {
  const int key[3] = {when.year, when.month, when.day};
  return TextFor(
      date_.key, date_.version, date_.text, key,
      [&](const rtl::FormatSettings& settings) { return rtl::DateText(when, settings); });
}

std::string_view ClockTexts::Time(const rtl::LocalDateTime& when) {
  const int key[3] = {when.hour, when.minute, when.second};
  return TextFor(
      time_.key, time_.version, time_.text, key,
      [&](const rtl::FormatSettings& settings) { return rtl::TimeText(when, settings); });
}

}  // namespace protokoll
