// A writer that stops between creating a new log and naming it, for the test of
// a writer killed there:
//   stop_after_create DIR READY RELEASE
// Writes one entry "angehalten" into DIR\PROTOKOL.TXT with a component of its
// own. Once the system has created the new file, it signals the named event
// READY and waits until the named event RELEASE is signalled (at most a minute)
// before it goes on. Exits with 0 when it ends by itself.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "forwarding_file_system.h"
#include "protokoll/protokoll.h"
#include "scoped_file_system.h"

namespace {

class StopAfterCreate final : public protokoll_test::ForwardingFileSystem {
 public:
  StopAfterCreate(HANDLE ready, HANDLE release) : ready_(ready), release_(release) {}

  int Create(std::string_view name, rtl::LockedNames* names, rtl::FileHandle* file) override {
    const int error = inner_.Create(name, names, file);
    if (error == 0) {
      ::SetEvent(ready_);
      ::WaitForSingleObject(release_, 60000);
    }
    return error;
  }

 private:
  HANDLE ready_;
  HANDLE release_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) return ERROR_BAD_ARGUMENTS;
  const HANDLE ready = ::OpenEventA(EVENT_MODIFY_STATE, FALSE, argv[2]);
  const HANDLE release = ::OpenEventA(SYNCHRONIZE, FALSE, argv[3]);
  if (ready == nullptr || release == nullptr) return static_cast<int>(::GetLastError());

  StopAfterCreate stopping(ready, release);
  protokoll_test::ScopedFileSystem installed(&stopping);
  TProtokoll log(nullptr);
  log.SetPath(argv[1]);
  log.SetEnabled(true);
  log.SetText("angehalten");
  return 0;
}
