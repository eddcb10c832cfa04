// The bounds and defaults of TProtokoll's properties: the values each writer
// keeps, and what it keeps in place of one outside them. A program that checks
// a value before it assigns it, or tells its users the rule, takes them from
// here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace protokoll {

// Count, in bytes: a smaller value becomes the floor. The ceiling is the
// largest that its 32 bits hold.
inline constexpr std::int32_t kMinCount = 1024;
inline constexpr std::int32_t kMaxCount = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t kDefaultCount = 32000;

// Linelength, in characters: a smaller value becomes the floor. The ceiling is
// the largest that its 8 bits hold; the default fills the log's 80 columns.
inline constexpr std::uint8_t kMinLinelength = 20;
inline constexpr std::uint8_t kMaxLinelength = std::numeric_limits<std::uint8_t>::max();
inline constexpr std::uint8_t kDefaultLinelength = 57;

// Filename, in characters: an empty or a longer one becomes the default.
inline constexpr std::size_t kMinFilename = 1;
inline constexpr std::size_t kMaxFilename = 12;
inline constexpr std::string_view kDefaultFilename = "PROTOKOL.TXT";

// Backupsuffix, in characters: an empty or a longer one becomes the default.
inline constexpr std::size_t kMinSuffix = 1;
inline constexpr std::size_t kMaxSuffix = 3;
inline constexpr std::string_view kDefaultSuffix = "BAK";

}  // namespace protokoll
