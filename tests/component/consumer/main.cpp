// Writes one entry into the directory given and checks that it arrived.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "protokoll/protokoll.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: consumer DIRECTORY\n");
    return 2;
  }
  bool failed = false;
  TProtokoll log(nullptr);
  log.SetPath(argv[1]);
  log.SetFilename("CONSUMER.LOG");
  log.SetOnError([&](std::int32_t code) {
    std::fprintf(stderr, "log error %d\n", static_cast<int>(code));
    failed = true;
  });
  log.SetEnabled(true);
  log.SetText("Eintrag aus einem anderen Projekt");

  std::ifstream in(std::string(argv[1]) + "/CONSUMER.LOG", std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const std::string last = " | Eintrag aus einem anderen Projekt\r\n";
  if (failed || bytes.size() < last.size() ||
      bytes.compare(bytes.size() - last.size(), last.size(), last) != 0) {
    std::fprintf(stderr, "the entry is missing from %s/CONSUMER.LOG\n", argv[1]);
    return 1;
  }
  return 0;
}
