#include "writers.h"

#include <chrono>

#include "log_census.h"
#include "protokoll/protokoll.h"
#include "rtl/exceptions.h"

namespace protokoll_test {

Told WriteAsWriter(const WriterLog& settings, int writer, int entries) {
  using Clock = std::chrono::steady_clock;
  TProtokoll log(nullptr);
  log.SetPath(settings.folder);
  log.SetFilename(settings.filename);
  log.SetBackupsuffix(settings.backupsuffix);
  log.SetCount(settings.count);
  Told told;
  log.SetOnError([&](std::int32_t code) {
    told.codes += std::to_string(code) + " ";
    ++told.failed;
  });
  log.SetEnabled(true);
  for (int i = 0; i < entries; ++i) {
    const Clock::time_point start = Clock::now();
    try {
      log.SetText(WriterEntry(writer, i));
    } catch (const rtl::EInOutError& error) {
      told.codes += "E" + std::to_string(error.ErrorCode()) + " ";
      ++told.failed;
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (ms > told.slowest_ms) told.slowest_ms = ms;
  }
  return told;
}

}  // namespace protokoll_test
