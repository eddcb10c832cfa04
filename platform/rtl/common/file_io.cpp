#include "protokoll/rtl/file_io.h"

#include <algorithm>
#include <utility>

#include "protokoll/rtl/exceptions.h"

namespace rtl {

void RaiseIfFailed(int result) {
  if (result != 0) throw EInOutError(result);
}

bool FileExists(std::string_view name) {
  return CurrentFileSystem().Exists(name, nullptr);
}

int EraseFile(std::string_view name, Deadline deadline) {
  return CurrentFileSystem().Delete(name, deadline, nullptr);
}

int RenameFile(std::string_view old_name, std::string_view new_name, Deadline deadline) {
  return CurrentFileSystem().Rename(old_name, new_name, deadline, nullptr);
}

bool SameFileName(std::string_view a, std::string_view b) {
  return CurrentFileSystem().SameFileName(a, b, nullptr);
}

FileLock::~FileLock() {
  Release();
}

int FileLock::Acquire(TextFile& file, std::string_view name, Deadline deadline) {
  Release();
  if (!file.IsOpen()) return kFileNotOpen;
  const int result =
      CurrentFileSystem().Lock(file.Handle(), file.facts_, name, deadline, &handle_, &names_);
  if (result != 0) {
    handle_ = kNoFile;
    names_.reset();
    return result;
  }
  file.handle_ = kNoFile;
  file.facts_ = {};
  return 0;
}

void FileLock::Release() {
  if (handle_ == kNoFile) return;
  CurrentFileSystem().Unlock(std::exchange(handle_, kNoFile), names_.get());
  names_.reset();
}

bool FileLock::SameFileName(std::string_view a, std::string_view b) {
  return CurrentFileSystem().SameFileName(a, b, names_.get());
}

bool FileLock::FileExists(std::string_view name) {
  return CurrentFileSystem().Exists(name, names_.get());
}

int FileLock::EraseFile(std::string_view name, Deadline deadline) {
  return CurrentFileSystem().Delete(name, deadline, names_.get());
}

int FileLock::RenameFile(std::string_view old_name, std::string_view new_name, Deadline deadline) {
  return CurrentFileSystem().Rename(old_name, new_name, deadline, names_.get());
}

// A record still open when it goes (after a failed write) releases its file
// without a result: the failure that led there has been reported already.
TextFile::~TextFile() {
  Release();
}

void TextFile::Release() {
  pending_.clear();
  if (!IsOpen()) return;
  const FileHandle releasing = std::exchange(handle_, kNoFile);
  if (created_.empty()) {
    CurrentFileSystem().Close(releasing);
  } else {
    CurrentFileSystem().Discard(releasing, created_);
    created_.clear();
  }
}

int TextFile::Create(std::string_view name, const FileLock* like) {
  Release();
  end_ = -1;
  like_ = like != nullptr ? like->Names() : nullptr;
  const int result = CurrentFileSystem().Create(name, like_, &handle_);
  if (result != 0) {
    handle_ = kNoFile;
  } else {
    created_.assign(name);
  }
  return result;
}

int TextFile::Flush() {
  if (!IsOpen()) return kFileNotOpen;
  if (pending_.empty()) return 0;
  const int result = CurrentFileSystem().Write(handle_, pending_);
  pending_.clear();
  return result;
}

int TextFile::Publish(std::string_view name) {
  if (const int flushed = Flush()) return flushed;
  const int result = CurrentFileSystem().Publish(handle_, name, like_);
  if (result == 0) created_.clear();
  return result;
}

int TextFile::Append(std::string_view name, Deadline deadline) {
  Release();
  const int result = CurrentFileSystem().OpenForAppend(name, deadline, &handle_, &facts_);
  end_ = facts_.size;
  return result;
}

int TextFile::WriteLine(std::initializer_list<std::string_view> parts) {
  if (!IsOpen()) return kFileNotOpen;
  std::size_t size = 2;
  for (const std::string_view part : parts) size += part.size();
  // An entry line fits the room on the stack; only longer lines take storage.
  char room[512];
  char* line = room;
  if (size > sizeof room) {
    line_.resize(size);
    line = line_.data();
  }
  char* end = line;
  for (const std::string_view part : parts) end = std::copy(part.begin(), part.end(), end);
  *end++ = '\r';
  *end++ = '\n';
  return WriteLines(std::string_view(line, size));
}

int TextFile::WriteLines(std::string_view lines) {
  if (!IsOpen()) return kFileNotOpen;
  // A created file's lines wait for Flush, so that they reach it in one write
  // before it has a name.
  if (!created_.empty()) {
    pending_.append(lines);
    return 0;
  }
  // Another writer may append after a line of an appended file, so a line
  // that failed halfway could not be taken back: it takes its room first.
  if (end_ >= 0) {
    if (const int result = CurrentFileSystem().Reserve(handle_, end_, lines.size(), facts_.room)) {
      return result;
    }
    end_ += static_cast<std::int64_t>(lines.size());
    facts_.room = std::max(facts_.room, end_);
  }
  return CurrentFileSystem().Write(handle_, lines);
}

bool TextFile::HasName() {
  return !IsOpen() || CurrentFileSystem().HasName(handle_);
}

int TextFile::Close() {
  if (!IsOpen()) return kFileNotOpen;
  if (!created_.empty()) {
    // Never published: it goes, as nothing of it was meant to be seen.
    Release();
    return 0;
  }
  return CurrentFileSystem().Close(std::exchange(handle_, kNoFile));
}

}  // namespace rtl
