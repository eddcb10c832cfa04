#include "protokoll/rtl/file_io.h"

#include <algorithm>
#include <utility>

#include "protokoll/rtl/exceptions.h"

namespace rtl {
namespace {

thread_local int in_out_result = 0;

}  // namespace

int IOResult() {
  const int result = in_out_result;
  in_out_result = 0;
  return result;
}

void InOutCheck() {
  if (in_out_result != 0) throw EInOutError(IOResult());
}

void SetInOutResult(int result) {
  in_out_result = result;
}

bool FileExists(std::string_view name) {
  return CurrentFileSystem().Exists(name);
}

void EraseFile(std::string_view name, Deadline deadline) {
  SetInOutResult(CurrentFileSystem().Delete(name, deadline));
}

void RenameFile(std::string_view old_name, std::string_view new_name, Deadline deadline) {
  SetInOutResult(CurrentFileSystem().Rename(old_name, new_name, deadline));
}

bool SameFileName(std::string_view a, std::string_view b) {
  return CurrentFileSystem().SameFileName(a, b);
}

FileLock::~FileLock() {
  Release();
}

void FileLock::Acquire(const TextFile& file, std::string_view name, Deadline deadline) {
  Release();
  if (!file.IsOpen()) return SetInOutResult(kFileNotOpen);
  SetInOutResult(CurrentFileSystem().Lock(file.Handle(), name, deadline, &handle_));
  if (in_out_result != 0) handle_ = kNoFile;
}

void FileLock::Release() {
  if (handle_ == kNoFile) return;
  CurrentFileSystem().Unlock(handle_);
  handle_ = kNoFile;
}

// A record still open when it goes (after a failed write) releases its file;
// that leaves no I/O result, as the failure that led there has been reported
// already.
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

void TextFile::Create(std::string_view name, const FileLock* like) {
  Release();
  end_ = -1;
  SetInOutResult(CurrentFileSystem().Create(name, like ? like->Handle() : kNoFile, &handle_));
  if (in_out_result != 0) {
    handle_ = kNoFile;
  } else {
    created_.assign(name);
  }
}

void TextFile::Flush() {
  if (!Opened() || pending_.empty()) return;
  SetInOutResult(CurrentFileSystem().Write(handle_, pending_));
  pending_.clear();
}

void TextFile::Publish(std::string_view name) {
  if (!pending_.empty()) {
    Flush();
    if (in_out_result != 0) return;
  }
  if (!Opened()) return;
  SetInOutResult(CurrentFileSystem().Publish(handle_, name));
  if (in_out_result == 0) created_.clear();
}

void TextFile::Append(std::string_view name, Deadline deadline) {
  Release();
  SetInOutResult(CurrentFileSystem().OpenForAppend(name, deadline, &handle_, &size_));
  end_ = size_;
}

std::int64_t TextFile::Size() {
  if (!Opened()) return -1;
  return size_;
}

void TextFile::WriteLine(std::initializer_list<std::string_view> parts) {
  if (!Opened()) return;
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
  WriteLines(std::string_view(line, size));
}

void TextFile::WriteLines(std::string_view lines) {
  if (!Opened()) return;
  // A created file's lines wait for Flush, so that they reach it in one write
  // before it has a name.
  if (!created_.empty()) {
    pending_.append(lines);
    return SetInOutResult(0);
  }
  // Another writer may append after a line of an appended file, so a line
  // that failed halfway could not be taken back: it takes its room first.
  if (end_ >= 0) {
    if (const int result = CurrentFileSystem().Reserve(handle_, end_, lines.size())) {
      return SetInOutResult(result);
    }
    end_ += static_cast<std::int64_t>(lines.size());
  }
  SetInOutResult(CurrentFileSystem().Write(handle_, lines));
}

bool TextFile::HasName() {
  return !IsOpen() || CurrentFileSystem().HasName(handle_);
}

void TextFile::Close() {
  if (!Opened()) return;
  if (!created_.empty()) {
    // Never published: it goes, as nothing of it was meant to be seen.
    Release();
    SetInOutResult(0);
    return;
  }
  SetInOutResult(CurrentFileSystem().Close(std::exchange(handle_, kNoFile)));
}

bool TextFile::Opened() const {
  if (IsOpen()) return true;
  SetInOutResult(kFileNotOpen);
  return false;
}

}  // namespace rtl
