// The input of the TProtokoll fuzz target: a script of operations on one
// component, one a line, which a person can read and write as well:
//
//   path \sub        Path: the scratch directory's folder "work", then "\sub"
//   filename A.TXT   Filename
//   suffix ALT       Backupsuffix
//   count 1024       Count
//   linelength 20    Linelength
//   enabled 1        Enabled (0 or 1)
//   text Hallo       Text, once
//   write 12 Hallo   Text, that many times (64 at most)
//   handler 1 text Fehler; onerror 2; count 2048
//                    handler 1 (0 to 7, other numbers modulo 8): what it does
//                    when OnError calls it
//   onerror 1        OnError: handler 1; "onerror -" clears it
//
// A value is the rest of its line, every byte of it. Lines that say nothing
// of this are skipped, and so are names that could lead out of the scratch
// directory (a "..", a separator in a file name or suffix) or that Windows
// takes for something else than a name (a ':' starts a stream), so that any
// bytes make a script that stays within its directory.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

struct Operation {
  enum class Kind { kPath, kFilename, kSuffix, kCount, kLinelength, kEnabled, kText, kOnError };
  Kind kind = Kind::kText;
  std::string text = {};    // the name, the suffix or the text
  std::int64_t number = 0;  // the number; for kText how many times; for kOnError the
                            // handler, or -1 to clear it
};

inline constexpr std::size_t kHandlers = 8;
inline constexpr std::int64_t kMostWrites = 64;

struct LogScript {
  std::vector<Operation> operations;
  std::array<std::vector<Operation>, kHandlers> handlers;
};

LogScript ParseLogScript(std::string_view bytes);

}  // namespace fuzz
