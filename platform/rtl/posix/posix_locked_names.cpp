#include "posix_locked_names.h"

#include <sys/sysmacros.h>

#include <cerrno>
#include <limits>

namespace rtl::posix {

FileFacts FactsOf(const struct stat& info) {
  FileFacts facts;
  facts.size = static_cast<std::int64_t>(info.st_size);
  facts.device = info.st_dev;
  facts.number = info.st_ino;
  facts.mode = info.st_mode;
  facts.owner = info.st_uid;
  facts.group = info.st_gid;
  return facts;
}

FileFacts FactsOf(const struct statx& info) {
  FileFacts facts;
  facts.size = static_cast<std::int64_t>(info.stx_size);
  facts.device = makedev(info.stx_dev_major, info.stx_dev_minor);
  facts.number = info.stx_ino;
  facts.mode = info.stx_mode;
  facts.owner = info.stx_uid;
  facts.group = info.stx_gid;
  // The room of a regular file is its allocated blocks; a device has no end.
  facts.room = S_ISREG(info.stx_mode) ? static_cast<std::int64_t>(info.stx_blocks) * 512
                                      : std::numeric_limits<std::int64_t>::max();
  return facts;
}

PosixLockedNames::PosixLockedNames(const std::string& log_path, int fd, const FileFacts& held)
    : held_(held), folder_path_(ParentOf(log_path)), folder_(log_path) {
  // A file measured by another query than OpenForAppend's tells no identity.
  if (held_.device == 0 && held_.number == 0) {
    struct stat info;
    if (::fstat(fd, &info) == 0) held_ = FactsOf(info);
  }
  struct stat named;
  if (folder_.Error() == 0) {
    if (!folder_.LookAtLeaf(&named)) {
      if (errno == ENOENT) Keep(log_path, nullptr);
      return;
    }
    Keep(log_path, &named);
    if (!S_ISLNK(named.st_mode)) {
      leads_to_held_ = IsHeld(named);
      return;
    }
  }
  // A name that is a link (one that the rule for links let through), or a
  // folder that cannot be opened: the name as the system resolves it.
  leads_to_held_ = ::stat(log_path.c_str(), &named) == 0 && IsHeld(named);
}

const SafeFolder* PosixLockedNames::FolderOf(const std::string& path) const {
  return folder_.Error() == 0 && ParentOf(path) == folder_path_ ? &folder_ : nullptr;
}

const PosixLockedNames::Look* PosixLockedNames::Find(const std::string& path) const {
  for (const Kept& kept : kept_) {
    if (kept.path == path) return &kept.look;
  }
  return nullptr;
}

void PosixLockedNames::Keep(const std::string& path, const struct stat* info) {
  Look look;
  if (info != nullptr) {
    look.found = true;
    look.info = *info;
  }
  for (Kept& kept : kept_) {
    if (kept.path == path) {
      kept.look = look;
      return;
    }
  }
  kept_.push_back({path, look});
}

void PosixLockedNames::Forget(const std::string& path) {
  std::erase_if(kept_, [&](const Kept& kept) { return kept.path == path; });
}

PosixLockedNames* HeldNames(LockedNames* names) {
  return dynamic_cast<PosixLockedNames*>(names);
}

Place::Place(const std::string& path, PosixLockedNames* names) : path_(path), names_(names) {
  shared_ = names != nullptr ? names->FolderOf(path) : nullptr;
  if (shared_ != nullptr) {
    leaf_ = LeafOf(path);
  } else {
    own_.emplace(path);
    leaf_ = own_->Leaf();
  }
}

bool Place::Look(struct stat* info) const {
  if (names_ != nullptr) {
    if (const auto* kept = names_->Find(path_)) {
      if (!kept->found) {
        errno = ENOENT;
        return false;
      }
      *info = kept->info;
      return true;
    }
  }
  const bool found = Folder().LookAt(leaf_, info);
  if (names_ != nullptr) {
    if (found) {
      names_->Keep(path_, info);
    } else if (errno == ENOENT) {
      names_->Keep(path_, nullptr);
    }
  }
  return found;
}

}  // namespace rtl::posix
