// The lines of a log file as the component writes them, spelled out once for
// every check of what lies on disk: the header, the two fixed entries, entry
// lines, and a file's bytes as lines. Free of the test framework, so that the
// benchmarks and the fuzz targets read logs the same way.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protokoll/protokoll.h"

namespace protokoll_test {

// The five lines that start every log file.
inline constexpr std::string_view kHeader[] = {
    TProtokoll::kCreditLine,
    "--------------------------------------------------------------------------------",
    " ",
    " Datum    | Uhrzeit  | Event",
    "----------|----------|----------------------------------------------------------",
};
inline constexpr std::string_view kCreated = "Protokolldatei erstellt";
inline constexpr std::string_view kRotated = "Protokolldatei erstellt und alte umbenannt";

// The text of an entry line " <date> | <time> | <text>"; nothing for any
// other line.
std::optional<std::string_view> EntryTextOf(std::string_view line);
// The lines, each ended by CR LF; only the first `count` of them.
std::string Joined(const std::vector<std::string>& lines, std::size_t count = SIZE_MAX);
// The lines of a file, without their CR LF.
std::vector<std::string> SplitLines(std::string_view bytes);
// The texts of the lines after a log's header and its first fixed entry; a
// line that is no entry as "not an entry: " and the line.
std::vector<std::string> EntryTextsAfterStart(std::string_view log_bytes);

}  // namespace protokoll_test
