#include "rtl/file_io.h"

#include <utility>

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

namespace {

using OpenOperation = int (FileSystem::*)(std::string_view, FileHandle*);

// Opens `*handle` by `open`; the handle stays closed when that fails.
void OpenHandle(FileHandle* handle, OpenOperation open, std::string_view name) {
  SetInOutResult((CurrentFileSystem().*open)(name, handle));
  if (in_out_result != 0) *handle = kNoFile;
}

// True for an open handle; for one that is not open, 103 in the last I/O result.
bool Opened(FileHandle handle) {
  if (handle != kNoFile) return true;
  SetInOutResult(kFileNotOpen);
  return false;
}

// Releases an open handle, which is gone afterwards whatever the result.
void CloseHandle(FileHandle* handle) {
  if (!Opened(*handle)) return;
  const FileHandle closing = std::exchange(*handle, kNoFile);
  SetInOutResult(CurrentFileSystem().Close(closing));
}

}  // namespace

BinaryFile::~BinaryFile() {
  if (IsOpen()) CurrentFileSystem().Close(handle_);
}

void BinaryFile::Reset(std::string_view name) {
  if (IsOpen()) Close();
  OpenHandle(&handle_, &FileSystem::OpenExisting, name);
}

std::int64_t BinaryFile::Size() {
  std::int64_t size = -1;
  if (Opened(handle_)) SetInOutResult(CurrentFileSystem().Size(handle_, &size));
  return size;
}

void BinaryFile::Close() {
  CloseHandle(&handle_);
}

TextFile::~TextFile() {
  if (IsOpen()) CurrentFileSystem().Close(handle_);
}

void TextFile::Create(std::string_view name) {
  if (IsOpen()) Close();
  OpenHandle(&handle_, &FileSystem::Create, name);
}

void TextFile::Publish(std::string_view name) {
  if (Opened(handle_)) SetInOutResult(CurrentFileSystem().Publish(handle_, name));
}

void TextFile::Append(std::string_view name) {
  if (IsOpen()) Close();
  OpenHandle(&handle_, &FileSystem::OpenForAppend, name);
}

void TextFile::WriteLine(std::string_view text) {
  if (!Opened(handle_)) return;
  line_.reserve(text.size() + 2);
  line_.assign(text);
  line_ += "\r\n";
  SetInOutResult(CurrentFileSystem().Write(handle_, line_));
}

void TextFile::Close() {
  CloseHandle(&handle_);
}

}  // namespace rtl
