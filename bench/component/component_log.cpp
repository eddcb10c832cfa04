#include "component_log.h"

#include "protokoll/rtl/exceptions.h"

namespace protokoll_bench {

ComponentLog::ComponentLog(const std::filesystem::path& dir, std::string_view filename,
                           std::int32_t count) {
  log_.SetPath(dir.string());
  log_.SetFilename(std::string(filename));
  log_.SetCount(count);
  log_.SetOnError(
      [this](std::int32_t code) { failure_ = "OnError reported code " + std::to_string(code); });
  log_.SetEnabled(true);
}

bool ComponentLog::Write(std::string_view text) {
  try {
    log_.SetText(text);
  } catch (const rtl::Exception& error) {
    failure_ = error.Message();
  }
  return failure_.empty();
}

}  // namespace protokoll_bench
