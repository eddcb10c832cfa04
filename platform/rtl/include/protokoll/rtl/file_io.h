// File records and file operations by name.
//
// Each operation returns what it came to: 0 on success, else a system error
// code, or 103 when the record's file is not open. None throws: the writer
// decides which failures end an entry with EInOutError (RaiseIfFailed).
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include "protokoll/rtl/file_system.h"

namespace rtl {

inline constexpr int kFileNotOpen = 103;

// Raises EInOutError with `result` when it is not 0: a write or a close that
// failed ends the entry so.
void RaiseIfFailed(int result);

// True only when a file of that name exists; a directory counts as no file.
bool FileExists(std::string_view name);
// Deletes a file by name; a file in use for a moment is waited for until
// `deadline` (by default, not at all).
[[nodiscard]] int EraseFile(std::string_view name, Deadline deadline = {});
// Gives a file a new name; fails when the new name is taken.
[[nodiscard]] int RenameFile(std::string_view old_name, std::string_view new_name,
                             Deadline deadline = {});
// Whether two names name the same file, as the file system resolves them.
bool SameFileName(std::string_view a, std::string_view b);

class TextFile;

// The lock a writer holds while it rotates a file (see FileSystem::Lock).
// Released on destruction.
class FileLock {
 public:
  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Takes the lock of the open file `file`, waiting until `deadline` at most,
  // and checks that `name` still leads to it: 2 when it leads elsewhere. Once
  // locked, the file is the lock's, kept open until the lock is released, and
  // `file` is no longer open; on a failure it stays open.
  [[nodiscard]] int Acquire(TextFile& file, std::string_view name, Deadline deadline);
  void Release();

  // The steps of the locked file's rotation, as the free functions of the
  // same names, on what the lock's holder has seen of the names already
  // (FileSystem's LockedNames): each name is looked at once.
  bool SameFileName(std::string_view a, std::string_view b);
  bool FileExists(std::string_view name);
  [[nodiscard]] int EraseFile(std::string_view name, Deadline deadline);
  [[nodiscard]] int RenameFile(std::string_view old_name, std::string_view new_name,
                               Deadline deadline);

  bool IsHeld() const { return handle_ != kNoFile; }
  // What the system keeps for the holder (nullptr when it keeps nothing).
  LockedNames* Names() const { return names_.get(); }

 private:
  FileHandle handle_ = kNoFile;
  std::unique_ptr<LockedNames> names_;
};

// A text file written line by line, each line ended by CR LF. Each line goes to
// the file in one write, so lines of several writers never tear. Closes on
// destruction.
class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  ~TextFile();

  // Creates a new file that no other writer sees before Publish; closed
  // unpublished, it is gone again. Never empties an existing file. With a
  // held lock (a rotation), the new file takes the locked file's permissions
  // and owners, and is created and published on what the lock has seen.
  [[nodiscard]] int Create(std::string_view name, const FileLock* like = nullptr);
  // Writes the lines of a created file, which wait for it, in one write.
  [[nodiscard]] int Flush();
  // Writes `lines`, whole lines each ended by CR LF already, in one write: to
  // an appended file after taking their room.
  [[nodiscard]] int WriteLines(std::string_view lines);
  // Gives the created file its name, its lines written first: 80 when a file
  // of that name exists by now.
  [[nodiscard]] int Publish(std::string_view name);
  // Opens an existing file to write at its end, and measures it, waiting for
  // others until `deadline` at most (by default, not at all). When it opened
  // but could not be measured, it stays open and the measurement's error is
  // returned.
  [[nodiscard]] int Append(std::string_view name, Deadline deadline = {});
  // The size measured by Append; -1 when the file is not open or was not
  // measured.
  std::int64_t Size() const { return IsOpen() ? facts_.size : -1; }
  // Writes the bytes of `text` and CR LF.
  [[nodiscard]] int WriteLine(std::string_view text) { return WriteLine({text}); }
  // Writes the bytes of the parts, one after the other, and CR LF, as one line:
  // to an appended file at once, in one write, after taking its room, so that
  // a full disk refuses it whole; to a created file when it is flushed.
  [[nodiscard]] int WriteLine(std::initializer_list<std::string_view> parts);
  // False once the file has no name left: another writer renamed it away and
  // deleted it. True for a file that is not open.
  bool HasName();
  [[nodiscard]] int Close();
  bool IsOpen() const { return handle_ != kNoFile; }
  FileHandle Handle() const { return handle_; }

 private:
  friend class FileLock;  // takes the file over

  // Releases a file still open without a result: a created one unpublished
  // goes, any other is closed.
  void Release();

  FileHandle handle_ = kNoFile;
  FileFacts facts_;              // of an appended file, as Append measured it
  std::int64_t end_ = -1;        // where the next line of an appended file begins, as far as known
  LockedNames* like_ = nullptr;  // a created file's lock's, for its Publish
  std::string created_;          // the name of a created file until it is published
  std::string line_;             // a line too long for the room on the stack
  std::string pending_;          // the lines of a created file not yet written
};

}  // namespace rtl
