#include "rtl/file_io.h"

#include "rtl/exceptions.h"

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

void EraseFile(std::string_view name) {
  SetInOutResult(CurrentFileSystem().Delete(name));
}

void RenameFile(std::string_view old_name, std::string_view new_name) {
  SetInOutResult(CurrentFileSystem().Rename(old_name, new_name));
}

bool SameFileName(std::string_view a, std::string_view b) {
  return CurrentFileSystem().SameFileName(a, b);
}

FileLock::~FileLock() {
  Release();
}

void FileLock::Acquire(std::string_view name) {
  Release();
  SetInOutResult(CurrentFileSystem().Lock(name, &handle_, &size_));
  if (in_out_result != 0) handle_ = kNoFile;
}

void FileLock::Release() {
  if (handle_ == kNoFile) return;
  CurrentFileSystem().Unlock(handle_);
  handle_ = kNoFile;
}

// Both records release a file still open when they go (after a failed size
// query or a failed write); that close leaves no I/O result, as the failure
// that led there has been reported already.

BinaryFile::~BinaryFile() {
  if (IsOpen()) CurrentFileSystem().Close(handle_);
}

void BinaryFile::Reset(std::string_view name) {
  if (IsOpen()) Close();
  SetInOutResult(CurrentFileSystem().OpenExisting(name, &handle_));
  if (in_out_result != 0) handle_ = kNoFile;
}

std::int64_t BinaryFile::Size() {
  if (!IsOpen()) {
    SetInOutResult(kFileNotOpen);
    return -1;
  }
  std::int64_t size = -1;
  SetInOutResult(CurrentFileSystem().Size(handle_, &size));
  return size;
}

void BinaryFile::Close() {
  if (!IsOpen()) {
    SetInOutResult(kFileNotOpen);
    return;
  }
  const FileHandle handle = handle_;
  handle_ = kNoFile;
  SetInOutResult(CurrentFileSystem().Close(handle));
}

TextFile::~TextFile() {
  if (IsOpen()) CurrentFileSystem().Close(handle_);
}

void TextFile::Create(std::string_view name) {
  if (IsOpen()) Close();
  SetInOutResult(CurrentFileSystem().Create(name, &handle_));
  if (in_out_result != 0) handle_ = kNoFile;
}

void TextFile::Publish(std::string_view name) {
  if (!IsOpen()) {
    SetInOutResult(kFileNotOpen);
    return;
  }
  SetInOutResult(CurrentFileSystem().Publish(handle_, name));
}

void TextFile::Append(std::string_view name) {
  if (IsOpen()) Close();
  SetInOutResult(CurrentFileSystem().OpenForAppend(name, &handle_));
  if (in_out_result != 0) handle_ = kNoFile;
}

void TextFile::WriteLine(std::string_view text) {
  if (!IsOpen()) {
    SetInOutResult(kFileNotOpen);
    return;
  }
  line_.reserve(text.size() + 2);
  line_.assign(text);
  line_ += "\r\n";
  SetInOutResult(CurrentFileSystem().Write(handle_, line_));
}

void TextFile::Close() {
  if (!IsOpen()) {
    SetInOutResult(kFileNotOpen);
    return;
  }
  const FileHandle handle = handle_;
  handle_ = kNoFile;
  SetInOutResult(CurrentFileSystem().Close(handle));
}

}  // namespace rtl
