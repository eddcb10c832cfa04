// A file system that fails on request, for the paths a real disk will not
// take: it passes every operation to the system's own file system, logs it
// (and the bytes of every write), and fails the Nth one (of all, or of one
// kind) with a chosen Windows error code, once or from then on.
//
//   FaultFileSystem faults;
//   ScopedFileSystem installed(&faults);
//   faults.FailNth(FileOp::kSize, 1, 5);  // the first size query: access denied
//
// A failed open or create opens nothing; a failed measurement (kSize, the
// second half of OpenForAppend) leaves the file open, as the interface has it;
// a failed write, delete or rename changes nothing on disk; a failed close
// still releases the file, as the interface promises. Exists, HasName and
// SameFileName answer a question, and Discard and Unlock leave no result: they
// are logged but never failed, and not counted for FailNth.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "protokoll/rtl/file_system.h"
#include "scoped_file_system.h"

namespace protokoll_test {

enum class FileOp {
  kExists,
  kOpenForAppend,
  kSize,
  kCreate,
  kReserve,
  kWrite,
  kHasName,
  kClose,
  kDiscard,
  kDelete,
  kRename,
  kSameFileName,
  kPublish,
  kLock,
  kUnlock,
};

std::string_view FileOpName(FileOp op);
// Whether the operation leaves a result and so can fail.
bool CanFail(FileOp op);

class FaultFileSystem final : public rtl::FileSystem {
 public:
  explicit FaultFileSystem(rtl::FileSystem& inner = rtl::SystemFileSystem()) : inner_(inner) {}

  // Fails the nth operation that can fail (counting from 1) with `error`;
  // with `persistent`, every one after it too.
  void FailNth(std::size_t n, int error, bool persistent = false);
  // Fails the nth operation of kind `op`.
  void FailNth(FileOp op, std::size_t n, int error, bool persistent = false);
  // No more failures; the log and the counts start afresh.
  void Reset();

  // Every operation so far, in its order.
  const std::vector<FileOp>& Log() const { return log_; }
  // The bytes of every write so far, failed ones included.
  const std::vector<std::string>& Writes() const { return writes_; }
  std::size_t CountOf(FileOp op) const;
  // How many operations were failed on purpose.
  std::size_t Failures() const { return failures_; }

  bool Exists(std::string_view name, rtl::LockedNames* names) override;
  int OpenForAppend(std::string_view name, rtl::Deadline deadline, rtl::FileHandle* file,
                    rtl::FileFacts* facts) override;
  int Create(std::string_view name, rtl::LockedNames* names, rtl::FileHandle* file) override;
  int Publish(rtl::FileHandle file, std::string_view name, rtl::LockedNames* names) override;
  int Reserve(rtl::FileHandle file, std::int64_t at, std::size_t length,
              std::int64_t room) override;
  int Write(rtl::FileHandle file, std::string_view bytes) override;
  bool HasName(rtl::FileHandle file) override;
  int Close(rtl::FileHandle file) override;
  void Discard(rtl::FileHandle file, std::string_view name) override;
  int Delete(std::string_view name, rtl::Deadline deadline, rtl::LockedNames* names) override;
  int Rename(std::string_view old_name, std::string_view new_name, rtl::Deadline deadline,
             rtl::LockedNames* names) override;
  bool SameFileName(std::string_view a, std::string_view b, rtl::LockedNames* names) override;
  int Lock(rtl::FileHandle file, const rtl::FileFacts& facts, std::string_view name,
           rtl::Deadline deadline, rtl::FileHandle* lock,
           std::unique_ptr<rtl::LockedNames>* names) override;
  void Unlock(rtl::FileHandle lock, rtl::LockedNames* names) override;

 private:
  // Logs the operation; the error to fail it with, or nothing.
  std::optional<int> Enter(FileOp op);

  struct Fault {
    std::optional<FileOp> op;  // nothing: any kind
    std::size_t n = 0;
    int error = 0;
    bool persistent = false;
  };

  rtl::FileSystem& inner_;
  std::optional<Fault> fault_;
  std::vector<FileOp> log_;
  std::vector<std::string> writes_;
  std::size_t fallible_ = 0;  // operations that can fail, so far
  std::size_t failures_ = 0;
};

}  // namespace protokoll_test
