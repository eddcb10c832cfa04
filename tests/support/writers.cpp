#include "writers.h"

#include <chrono>

#include "log_census.h"
#include "protokoll/protokoll.h"
#include "protokoll/rtl/exceptions.h"

namespace protokoll_test {

Told WriteAsWriter(const WriterLog& settings, int writer, int entries) {
  using Clock = std::chrono::steady_clock;
  TProtokoll log(nullptr);
  log.SetPath(settings.folder);
  log.SetFilename(settings.filename);
  log.SetBackupsuffix(settings.backupsuffix);
  log.SetCount(settings.count);
  Told told;
  int entry = 0;
  const auto fail = [&](const std::string& what) {
    told.codes += what + " ";
    told.failed_entries.push_back(entry);
  };
  log.SetOnError([&](std::int32_t code) { fail(std::to_string(code)); });
  log.SetEnabled(true);
  for (; entry < entries; ++entry) {
    const Clock::time_point start = Clock::now();
    try {
      log.SetText(WriterEntry(writer, entry));
    } catch (const rtl::EInOutError& error) {
      fail("E" + std::to_string(error.ErrorCode()));
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (ms > told.slowest_ms) told.slowest_ms = ms;
  }
  return told;
}

}  // namespace protokoll_test
