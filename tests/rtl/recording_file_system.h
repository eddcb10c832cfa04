// The system's file services with every write recorded, to see how the bytes
// of a line reach the system.
#pragma once

#include <string>
#include <vector>

#include "rtl/file_system.h"
#include "scoped_file_system.h"

namespace rtl_test {

class RecordingFileSystem final : public rtl::FileSystem {
 public:
  std::vector<std::string> writes;

  bool Exists(std::string_view name) override { return system_.Exists(name); }
  int OpenExisting(std::string_view name, rtl::FileHandle* file) override {
    return system_.OpenExisting(name, file);
  }
  int Size(rtl::FileHandle file, std::int64_t* size) override { return system_.Size(file, size); }
  int Create(std::string_view name, rtl::FileHandle* file) override {
    return system_.Create(name, file);
  }
  int OpenForAppend(std::string_view name, rtl::FileHandle* file) override {
    return system_.OpenForAppend(name, file);
  }
  int Write(rtl::FileHandle file, std::string_view bytes) override {
    writes.emplace_back(bytes);
    return system_.Write(file, bytes);
  }
  int Close(rtl::FileHandle file) override { return system_.Close(file); }
  int Delete(std::string_view name) override { return system_.Delete(name); }
  int Rename(std::string_view old_name, std::string_view new_name) override {
    return system_.Rename(old_name, new_name);
  }
  bool SameFileName(std::string_view a, std::string_view b) override {
    return system_.SameFileName(a, b);
  }

 private:
  rtl::FileSystem& system_ = rtl::SystemFileSystem();
};

}  // namespace rtl_test
