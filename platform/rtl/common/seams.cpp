// The installed file system and clock. Production code and tests go through
// the same two pointers; nullptr stands for the operating system's own.
#include "protokoll/rtl/clock.h"
#include "protokoll/rtl/file_system.h"

namespace rtl {
namespace {

FileSystem* installed_file_system = nullptr;
Clock* installed_clock = nullptr;

}  // namespace

FileSystem& CurrentFileSystem() {
  return installed_file_system ? *installed_file_system : SystemFileSystem();
}

FileSystem* SetFileSystem(FileSystem* file_system) {
  FileSystem* before = installed_file_system;
  installed_file_system = file_system;
  return before;
}

Clock& CurrentClock() {
  return installed_clock ? *installed_clock : SystemClock();
}

Clock* SetClock(Clock* clock) {
  Clock* before = installed_clock;
  installed_clock = clock;
  return before;
}

}  // namespace rtl
