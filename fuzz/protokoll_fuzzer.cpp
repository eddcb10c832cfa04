// Scripts of property assignments (log_script.h) on a TProtokoll in a fresh
// scratch directory, with OnError handlers that assign Text anew, change
// properties or replace OnError while they run. Besides running clean under
// the sanitizers, the component keeps its word:
// - every code it reports is one of 0 to 6;
// - after each operation every file in the directory is a log or a backup of
//   whole CR LF lines that begins with its header (log_file_checks.h);
// - an assignment of Text that reported no code to a handler and raised
//   nothing has written its entry: the log's last entry is the text;
// - one that reported a code other than 1 (which a rotation may report after
//   it renamed the log) has left the log as it was, as long as the handler
//   did nothing;
// - a handler that replaces OnError still has its own state when it returns.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "fuzz_check.h"
#include "log_file_checks.h"
#include "log_script.h"
#include "protokoll/log_file_names.h"
#include "protokoll/protokoll.h"
#include "protokoll/rtl/exceptions.h"
#include "temp_dir.h"

namespace {

using fuzz::Operation;

// The bytes of a file; nothing for a name that is no file (a folder, say).
std::string FileBytes(const std::filesystem::path& path) {
  std::error_code ignored;
  return std::filesystem::is_regular_file(path, ignored) ? protokoll_test::ReadBytes(path) : "";
}

constexpr int kMostNested = 3;  // handlers called while a handler runs
constexpr int kMostAssignments = 512;

class LogRun {
 public:
  explicit LogRun(const fuzz::LogScript& script) : script_(script) {
    std::filesystem::create_directories(dir_.Path() / "work" / "sub");
    log_.SetPath(WorkFolder());
  }

  void Run() {
    for (const Operation& operation : script_.operations) {
      if (operation.kind == Operation::Kind::kText) {
        AssignAndCheck(operation);
      } else {
        Apply(operation);
      }
      CheckFiles();
    }
  }

 private:
  // Handler `index`. When it returns it looks at its own name, which lies on
  // the heap: a component that freed the running handler shows there.
  struct Handler {
    LogRun* run;
    std::size_t index;
    std::string name;

    void operator()(std::int32_t code) const {
      run->Handle(index, code);
      fuzz::Check(name == "handler " + std::to_string(index), "a handler keeps its own state");
    }
  };

  // OnError's handler: runs the handler's actions.
  void Handle(std::size_t handler, std::int32_t code) {
    fuzz::Check(code >= TProtokoll::kNotLogging && code <= TProtokoll::kOpenFailed,
                "codes are 0 to 6", std::to_string(code));
    ++codes_;
    last_code_ = code;
    if (nested_ == kMostNested) return;
    ++nested_;
    for (const Operation& action : script_.handlers[handler]) {
      ++actions_;
      Apply(action);
    }
    --nested_;
  }

  std::string WorkFolder() const { return dir_.Name() + "\\work"; }

  void Apply(const Operation& operation) {
    using Kind = Operation::Kind;
    switch (operation.kind) {
      case Kind::kPath:
        log_.SetPath(WorkFolder() + operation.text);
        break;
      case Kind::kFilename:
        log_.SetFilename(operation.text);
        break;
      case Kind::kSuffix:
        log_.SetBackupsuffix(operation.text);
        break;
      case Kind::kCount:
        log_.SetCount(static_cast<std::int32_t>(operation.number));
        break;
      case Kind::kLinelength:
        log_.SetLinelength(static_cast<std::uint8_t>(operation.number));
        break;
      case Kind::kEnabled:
        log_.SetEnabled(operation.number != 0);
        break;
      case Kind::kText:
        for (std::int64_t i = 0; i < operation.number; ++i) Assign(operation.text);
        break;
      case Kind::kOnError:
        if (operation.number < 0) {
          log_.SetOnError({});
        } else {
          const auto index = static_cast<std::size_t>(operation.number);
          log_.SetOnError(Handler{this, index, "handler " + std::to_string(index)});
        }
        break;
    }
  }

  // False when the assignment raised EInOutError, which leaves the caller.
  bool Assign(const std::string& text) {
    if (assignments_ == kMostAssignments) return false;
    ++assignments_;
    try {
      log_.SetText(text);
    } catch (const rtl::EInOutError&) {
      return false;
    }
    return true;
  }

  void AssignAndCheck(const Operation& operation) {
    for (std::int64_t i = 0; i < operation.number; ++i) {
      const bool observed = static_cast<bool>(log_.OnError());  // a code passes silently else
      // Only a handler counts codes: without one, nothing compares the log.
      const std::string before = observed ? FileBytes(LogFile()) : std::string();
      codes_ = 0;
      actions_ = 0;
      const bool returned = Assign(operation.text);
      if (returned && observed && codes_ == 0) {
        fuzz::Check(fuzz::LastEntryText(FileBytes(LogFile())) == log_.Text(),
                    "an entry that reported nothing is the log's last",
                    LogFile().string() + ": " + log_.Text());
      }
      if (returned && codes_ == 1 && actions_ == 0 && last_code_ != TProtokoll::kCreateFailed) {
        fuzz::Check(FileBytes(LogFile()) == before, "a code other than 1 leaves the log as it was",
                    LogFile().string() + ": code " + std::to_string(last_code_));
      }
    }
  }

  // The log file's name as this system spells it.
  std::filesystem::path LogFile() const {
    std::string name = protokoll::LogFileName(log_.Path(), log_.Filename());
    std::replace(name.begin(), name.end(), '\\', '/');
    return name;
  }

  void CheckFiles() const {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir_.Path())) {
      if (!entry.is_regular_file()) continue;
      const std::string fault = fuzz::LogFileFault(protokoll_test::ReadBytes(entry.path()));
      fuzz::Check(fault.empty(), "every file is a log of whole lines with its header",
                  entry.path().string() + ": " + fault);
    }
  }

  const fuzz::LogScript& script_;
  protokoll_test::TempDir dir_;
  TProtokoll log_{nullptr};
  int nested_ = 0;
  int assignments_ = 0;
  int codes_ = 0;    // reported by the current assignment
  int actions_ = 0;  // that its handlers ran
  std::int32_t last_code_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const fuzz::LogScript script =
      fuzz::ParseLogScript(std::string_view(reinterpret_cast<const char*>(data), size));
  LogRun(script).Run();
  return 0;
}
