#include "fault_file_system.h"

#include <algorithm>

namespace protokoll_test {

std::string_view FileOpName(FileOp op) {
  switch (op) {
    case FileOp::kExists:
      return "Exists";
    case FileOp::kOpenForAppend:
      return "OpenForAppend";
    case FileOp::kSize:
      return "Size";
    case FileOp::kCreate:
      return "Create";
    case FileOp::kReserve:
      return "Reserve";
    case FileOp::kWrite:
      return "Write";
    case FileOp::kHasName:
      return "HasName";
    case FileOp::kClose:
      return "Close";
    case FileOp::kDiscard:
      return "Discard";
    case FileOp::kDelete:
      return "Delete";
    case FileOp::kRename:
      return "Rename";
    case FileOp::kSameFileName:
      return "SameFileName";
    case FileOp::kPublish:
      return "Publish";
    case FileOp::kLock:
      return "Lock";
    case FileOp::kUnlock:
      return "Unlock";
  }
  return "?";
}

bool CanFail(FileOp op) {
  return op != FileOp::kExists && op != FileOp::kHasName && op != FileOp::kSameFileName &&
         op != FileOp::kDiscard && op != FileOp::kUnlock;
}

void FaultFileSystem::FailNth(std::size_t n, int error, bool persistent) {
  fault_ = Fault{std::nullopt, n, error, persistent};
}

void FaultFileSystem::FailNth(FileOp op, std::size_t n, int error, bool persistent) {
  fault_ = Fault{op, n, error, persistent};
}

void FaultFileSystem::Reset() {
  fault_.reset();
  log_.clear();
  writes_.clear();
  fallible_ = 0;
  failures_ = 0;
}

std::size_t FaultFileSystem::CountOf(FileOp op) const {
  return static_cast<std::size_t>(std::count(log_.begin(), log_.end(), op));
}

std::optional<int> FaultFileSystem::Enter(FileOp op) {
  log_.push_back(op);
  if (!CanFail(op)) return std::nullopt;
  ++fallible_;
  if (!fault_ || (fault_->op && *fault_->op != op)) return std::nullopt;
  const std::size_t position = fault_->op ? CountOf(op) : fallible_;
  if (position == fault_->n || (fault_->persistent && position > fault_->n)) {
    ++failures_;
    return fault_->error;
  }
  return std::nullopt;
}

bool FaultFileSystem::Exists(std::string_view name, rtl::LockedNames* names) {
  Enter(FileOp::kExists);
  return inner_.Exists(name, names);
}

int FaultFileSystem::OpenForAppend(std::string_view name, rtl::Deadline deadline,
                                   rtl::FileHandle* file, rtl::FileFacts* facts) {
  if (const auto error = Enter(FileOp::kOpenForAppend)) {
    *file = rtl::kNoFile;
    *facts = {};
    return *error;
  }
  const int result = inner_.OpenForAppend(name, deadline, file, facts);
  if (*file == rtl::kNoFile) return result;
  // The measurement, the second half of the open.
  if (const auto error = Enter(FileOp::kSize)) {
    *facts = {};
    return *error;
  }
  return result;
}

int FaultFileSystem::Create(std::string_view name, rtl::LockedNames* names, rtl::FileHandle* file) {
  if (const auto error = Enter(FileOp::kCreate)) {
    *file = rtl::kNoFile;
    return *error;
  }
  return inner_.Create(name, names, file);
}

int FaultFileSystem::Publish(rtl::FileHandle file, std::string_view name, rtl::LockedNames* names) {
  if (const auto error = Enter(FileOp::kPublish)) return *error;
  return inner_.Publish(file, name, names);
}

int FaultFileSystem::Reserve(rtl::FileHandle file, std::int64_t at, std::size_t length,
                             std::int64_t room) {
  if (const auto error = Enter(FileOp::kReserve)) return *error;
  return inner_.Reserve(file, at, length, room);
}

int FaultFileSystem::Write(rtl::FileHandle file, std::string_view bytes) {
  writes_.emplace_back(bytes);
  if (const auto error = Enter(FileOp::kWrite)) return *error;
  return inner_.Write(file, bytes);
}

bool FaultFileSystem::HasName(rtl::FileHandle file) {
  Enter(FileOp::kHasName);
  return inner_.HasName(file);
}

int FaultFileSystem::Close(rtl::FileHandle file) {
  const auto error = Enter(FileOp::kClose);
  const int result = inner_.Close(file);  // released whatever is reported
  return error ? *error : result;
}

void FaultFileSystem::Discard(rtl::FileHandle file, std::string_view name) {
  Enter(FileOp::kDiscard);
  inner_.Discard(file, name);
}

int FaultFileSystem::Delete(std::string_view name, rtl::Deadline deadline,
                            rtl::LockedNames* names) {
  if (const auto error = Enter(FileOp::kDelete)) return *error;
  return inner_.Delete(name, deadline, names);
}

int FaultFileSystem::Rename(std::string_view old_name, std::string_view new_name,
                            rtl::Deadline deadline, rtl::LockedNames* names) {
  if (const auto error = Enter(FileOp::kRename)) return *error;
  return inner_.Rename(old_name, new_name, deadline, names);
}

bool FaultFileSystem::SameFileName(std::string_view a, std::string_view b,
                                   rtl::LockedNames* names) {
  Enter(FileOp::kSameFileName);
  return inner_.SameFileName(a, b, names);
}

int FaultFileSystem::Lock(rtl::FileHandle file, const rtl::FileFacts& facts, std::string_view name,
                          rtl::Deadline deadline, rtl::FileHandle* lock,
                          std::unique_ptr<rtl::LockedNames>* names) {
  if (const auto error = Enter(FileOp::kLock)) {
    *lock = rtl::kNoFile;
    names->reset();
    return *error;
  }
  return inner_.Lock(file, facts, name, deadline, lock, names);
}

void FaultFileSystem::Unlock(rtl::FileHandle lock, rtl::LockedNames* names) {
  Enter(FileOp::kUnlock);
  inner_.Unlock(lock, names);
}

}  // namespace protokoll_test
