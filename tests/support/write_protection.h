// The immutable attribute (what `chattr +i` sets): a file that even root can
// neither open for writing, delete nor rename. File systems such as tmpfs
// refuse the attribute.
#pragma once

#include <filesystem>
#include <string>

namespace protokoll_test {

// Sets or clears the attribute; 0, or the errno of the refusal.
int SetImmutable(const std::filesystem::path& path, bool immutable);

// Sets the attribute for one scope and always clears it again, so that the
// file can be removed with its directory.
class ScopedImmutable {
 public:
  explicit ScopedImmutable(std::filesystem::path path);
  ScopedImmutable(const ScopedImmutable&) = delete;
  ScopedImmutable& operator=(const ScopedImmutable&) = delete;
  ~ScopedImmutable();

  bool Applied() const { return error_ == 0; }
  // Why the attribute could not be set.
  std::string Reason() const;

 private:
  std::filesystem::path path_;
  int error_;
};

}  // namespace protokoll_test
