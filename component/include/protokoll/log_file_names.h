// How the log component names its log file and the backup.
#pragma once

#include <string>
#include <string_view>

namespace protokoll {

// The path, a backslash and the file name, joined as they stand: the log's
// name from Path and Filename as the component holds them.
//   LogFileName("C:", "PROTOKOL.TXT") => "C:\PROTOKOL.TXT"
std::string LogFileName(std::string_view path, std::string_view filename);

// A value of Path without one trailing backslash, which names the same folder
// in the log's name ("C:\" and "C:" both give C:\PROTOKOL.TXT). Where nothing
// is left ("" or "\"), Path holds "." instead.
//   TrimmedPath("C:\") => "C:"    TrimmedPath("C:") => "C:"    TrimmedPath("\") => ""
std::string_view TrimmedPath(std::string_view path);

// The log file name without its last three characters, then the suffix:
//   BackupFileName("C:\PROTOKOL.TXT", "BAK") => "C:\PROTOKOL.BAK"
//   BackupFileName("C:\PROTOKOL.TXT", "B")   => "C:\PROTOKOL.B"
//   BackupFileName("C:\AB", "BAK")           => "C:BAK"
//   BackupFileName(".\A", "BAK")             => "BAK"
std::string BackupFileName(std::string_view log_file_name, std::string_view suffix);

}  // namespace protokoll
