// A file system that passes every operation on to another one, the system's
// unless told otherwise: the base of the test file systems that change or
// watch one operation and leave the rest as they are.
#pragma once

#include "protokoll/rtl/file_system.h"

namespace protokoll_test {

class ForwardingFileSystem : public rtl::FileSystem {
 public:
  explicit ForwardingFileSystem(rtl::FileSystem& inner = rtl::SystemFileSystem()) : inner_(inner) {}

  bool Exists(std::string_view name, rtl::LockedNames* names) override {
    return inner_.Exists(name, names);
  }
  int OpenForAppend(std::string_view name, rtl::Deadline deadline, rtl::FileHandle* file,
                    rtl::FileFacts* facts) override {
    return inner_.OpenForAppend(name, deadline, file, facts);
  }
  int Create(std::string_view name, rtl::LockedNames* names, rtl::FileHandle* file) override {
    return inner_.Create(name, names, file);
  }
  int Publish(rtl::FileHandle file, std::string_view name, rtl::LockedNames* names) override {
    return inner_.Publish(file, name, names);
  }
  int Reserve(rtl::FileHandle file, std::int64_t at, std::size_t length,
              std::int64_t room) override {
    return inner_.Reserve(file, at, length, room);
  }
  int Write(rtl::FileHandle file, std::string_view bytes) override {
    return inner_.Write(file, bytes);
  }
  bool HasName(rtl::FileHandle file) override { return inner_.HasName(file); }
  int Close(rtl::FileHandle file) override { return inner_.Close(file); }
  void Discard(rtl::FileHandle file, std::string_view name) override { inner_.Discard(file, name); }
  int Delete(std::string_view name, rtl::Deadline deadline, rtl::LockedNames* names) override {
    return inner_.Delete(name, deadline, names);
  }
  int Rename(std::string_view old_name, std::string_view new_name, rtl::Deadline deadline,
             rtl::LockedNames* names) override {
    return inner_.Rename(old_name, new_name, deadline, names);
  }
  bool SameFileName(std::string_view a, std::string_view b, rtl::LockedNames* names) override {
    return inner_.SameFileName(a, b, names);
  }
  int Lock(rtl::FileHandle file, const rtl::FileFacts& facts, std::string_view name,
           rtl::Deadline deadline, rtl::FileHandle* lock,
           std::unique_ptr<rtl::LockedNames>* names) override {
    return inner_.Lock(file, facts, name, deadline, lock, names);
  }
  void Unlock(rtl::FileHandle lock, rtl::LockedNames* names) override {
    inner_.Unlock(lock, names);
  }

 protected:
  rtl::FileSystem& inner_;
};

}  // namespace protokoll_test
