// What the holder of a log's lock keeps on Linux for its rotation, and the
// folder and name that one operation acts on.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>
#include <vector>

#include "posix_backend.h"
#include "protokoll/rtl/file_system.h"

namespace rtl::posix {

// The log's folder, opened once by the rules of posix_safe_paths.cpp, and what
// each look at a name found: the look at the log's name that checks the lock
// is the one that the same-name question, the delete and the rename act on,
// and the look at the backup's name serves the existence test and the delete.
// Only the holder of the lock renames or deletes these names meanwhile, and
// each of its steps keeps what it changed; a name that a writer without the
// lock may take (the log's, once renamed away) is still refused by the
// system's own call that takes it (linkat, renameat2 without replacing).
class PosixLockedNames final : public LockedNames {
 public:
  // Looks at the name `log_path` of the locked file `fd` (`held` as it was
  // opened).
  PosixLockedNames(const std::string& log_path, int fd, const FileFacts& held);

  // Whether the log's name led to the locked file when the lock was taken.
  bool LeadsToHeld() const { return leads_to_held_; }
  const FileFacts& Held() const { return held_; }
  // The log's folder, where `path` lies in it, else nullptr.
  const SafeFolder* FolderOf(const std::string& path) const;
  // The log's folder's descriptor, which the caller closes from now on: -1
  // where none was opened (the current folder's needs no closing).
  int TakeFolder() { return folder_.TakeFd(); }

  struct Look {
    bool found = false;  // something lies at the name: then `info`, a link as a link
    struct stat info {};
  };
  // The kept look at `path`; nullptr when there is none.
  const Look* Find(const std::string& path) const;
  // What lies at `path` now: `info`, or nothing (nullptr).
  void Keep(const std::string& path, const struct stat* info);
  // What lies at `path` is not known any more.
  void Forget(const std::string& path);

 private:
  struct Kept {
    std::string path;
    Look look;
  };
  bool IsHeld(const struct stat& info) const {
    return info.st_dev == held_.device && info.st_ino == held_.number;
  }

  FileFacts held_;
  std::string folder_path_;
  SafeFolder folder_;
  std::vector<Kept> kept_;
  bool leads_to_held_ = false;
};

// The names that the file system's operations were given under a lock, as
// the Linux system keeps them; nullptr for none, or for another system's.
PosixLockedNames* HeldNames(LockedNames* names);

// The folder of a path for one operation, and the name in it: under a lock,
// the log's folder that its holder keeps open, where the path lies there;
// else one opened for this operation.
class Place {
 public:
  Place(const std::string& path, PosixLockedNames* names);
  Place(const Place&) = delete;
  Place& operator=(const Place&) = delete;

  const SafeFolder& Folder() const { return shared_ != nullptr ? *shared_ : *own_; }
  int Error() const { return Folder().Error(); }
  int Fd() const { return Folder().Fd(); }
  const std::string& Leaf() const { return leaf_; }

  // What lies at the name, a link as a link: false, with errno, when nothing
  // does. Under a lock, a name is looked at once and then as kept.
  bool Look(struct stat* info) const;
  // A fresh look, whatever is kept.
  bool LookAgain(struct stat* info) const { return Folder().LookAt(leaf_, info); }

  // What lies at the name now, after this writer's own step; nothing: nullptr.
  void Now(const struct stat* info) const {
    if (names_ != nullptr) names_->Keep(path_, info);
  }
  void Unknown() const {
    if (names_ != nullptr) names_->Forget(path_);
  }

 private:
  const std::string& path_;
  PosixLockedNames* names_;
  const SafeFolder* shared_ = nullptr;
  std::optional<SafeFolder> own_;
  std::string leaf_;
};

// The facts of a file that stat, or statx with the basic facts and the
// blocks asked for, told.
FileFacts FactsOf(const struct stat& info);
FileFacts FactsOf(const struct statx& info);

}  // namespace rtl::posix
