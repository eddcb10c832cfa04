// One rotation by the component between two marks on standard error, so that
// strace shows the rotation's own system calls and nothing of the process's
// set-up (scripts/count-rotation-calls.sh counts them):
//   rotation_calls FOLDER backup|none
// FOLDER is the log's Path ("." for the current folder). The log is created
// and filled to Count 1024 first, with "backup" beside an old backup; then the
// next entry rotates it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "protokoll/protokoll.h"

namespace {

void Mark(std::string_view text) {
  if (::write(STDERR_FILENO, text.data(), text.size()) < 0) std::perror("write");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FOLDER backup|none\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  const bool with_backup = std::string_view(argv[2]) == "backup";
  std::int32_t code = 0;
  TProtokoll log(nullptr);
  log.SetPath(argv[1]);
  log.SetCount(1024);
  log.SetOnError([&](std::int32_t reported) { code = reported; });
  log.SetEnabled(true);
  // The first entries create the log and fill it: what a process sets up once
  // (the time zone, the user it runs as) is done by then.
  const std::filesystem::path log_file = folder / "PROTOKOL.TXT";
  while (code == 0 &&
         (!std::filesystem::exists(log_file) || std::filesystem::file_size(log_file) < 1024)) {
    log.SetText("Eintrag, der die Protokolldatei bis zu ihrer Groesse fuellt");
  }
  if (with_backup) std::ofstream(folder / "PROTOKOL.BAK") << "alt\r\n";
  Mark("rotation begins\n");
  log.SetText("Eintrag, der die volle Datei zur Sicherung macht");
  Mark("rotation ends\n");
  if (code != 0) std::fprintf(stderr, "code %d\n", code);
  return code == 0 && std::filesystem::exists(folder / "PROTOKOL.BAK") ? 0 : 1;
}
