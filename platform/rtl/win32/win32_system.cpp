// The system's few facts: the clock, the version query and the resources.
// Stored descriptions are RCDATA resources under the class's name in capitals
// ("TFORM1"); the icon is the icon group "MAINICON", whose bytes are the
// group's directory (LoadIcon makes the icon from it). Resources registered at
// run time (tests register descriptions of their own) are found after the
// resource section.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#undef FindResource

#include <string>

#include "../common/linked_resources.h"
#include "protokoll/rtl/clock.h"
#include "protokoll/rtl/version.h"

namespace rtl {
namespace {

class Win32Clock final : public Clock {
 public:
  LocalDateTime Now() override {
    SYSTEMTIME now;
    ::GetLocalTime(&now);
    return {now.wYear,   now.wMonth,  now.wDay,         now.wHour,
            now.wMinute, now.wSecond, now.wMilliseconds};
  }
};

std::optional<std::string_view> FromResourceSection(const std::string& name, ResourceType type) {
  const LPCSTR kind = type == ResourceType::kIcon ? MAKEINTRESOURCEA(14)   // RT_GROUP_ICON
                                                  : MAKEINTRESOURCEA(10);  // RT_RCDATA
  // The program's own module; the system compares names without regard to case.
  const HRSRC found = ::FindResourceA(nullptr, name.c_str(), kind);
  if (found == nullptr) return std::nullopt;
  const HGLOBAL loaded = ::LoadResource(nullptr, found);
  const void* bytes = loaded ? ::LockResource(loaded) : nullptr;
  if (bytes == nullptr) return std::nullopt;
  // A module's resources stay mapped as long as the module is loaded.
  return std::string_view(static_cast<const char*>(bytes), ::SizeofResource(nullptr, found));
}

}  // namespace

// Constant-initialized: every entry asks for it, and no guard stands in the way.
static constinit Win32Clock system_clock;

Clock& SystemClock() {
  return system_clock;
}

std::uint32_t GetVersion() {
  return static_cast<std::uint32_t>(::GetVersion());
}

std::optional<std::string_view> FindResource(std::string_view name, ResourceType type) {
  const std::string key(name);
  if (key.find('\0') != std::string::npos) return std::nullopt;
  if (auto found = FromResourceSection(key, type)) return found;
  return FindLinkedResource(name, type);
}

}  // namespace rtl
