// File records with the last-I/O-result contract.
//
// Each operation leaves a result in the calling thread's last I/O result: 0 on
// success, a system error code, or 103 when the record's file is not open.
// IOResult() reads and resets it; InOutCheck() raises EInOutError when it is
// not 0. No operation here throws on its own.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "protokoll/rtl/file_system.h"

namespace rtl {

inline constexpr int kFileNotOpen = 103;

// Returns the calling thread's last I/O result and resets it to 0.
int IOResult();
// The I/O test: raises EInOutError with the last I/O result when it is not 0
// (and resets it); does nothing otherwise.
void InOutCheck();
// Records the result of an operation; for the file services' own use.
void SetInOutResult(int result);

// True only when a file of that name exists; a directory counts as no file.
// Leaves no I/O result.
bool FileExists(std::string_view name);
// Deletes a file by name; a file in use for a moment is waited for until
// `deadline` (by default, not at all).
void EraseFile(std::string_view name, Deadline deadline = {});
// Gives a file a new name; fails when the new name is taken.
void RenameFile(std::string_view old_name, std::string_view new_name, Deadline deadline = {});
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
  // and checks that `name` still leads to it: 2 when it leads elsewhere.
  void Acquire(const TextFile& file, std::string_view name, Deadline deadline);
  void Release();
  // The held lock, which stands for the locked file (kNoFile when none).
  FileHandle Handle() const { return handle_; }

 private:
  FileHandle handle_ = kNoFile;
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
  // held lock, the new file takes the locked file's permissions and owners.
  void Create(std::string_view name, const FileLock* like = nullptr);
  // Writes the lines of a created file, which wait for it, in one write.
  void Flush();
  // Writes `lines`, whole lines each ended by CR LF already, in one write: to
  // an appended file after taking their room.
  void WriteLines(std::string_view lines);
  // Gives the created file its name, its lines written first: 80 when a file
  // of that name exists by now.
  void Publish(std::string_view name);
  // Opens an existing file to write at its end, and measures it, waiting for
  // others until `deadline` at most (by default, not at all). When it opened but could not be
  // measured, it stays open with the measurement's error in the last I/O result.
  void Append(std::string_view name, Deadline deadline = {});
  // The size measured by Append; 103 in the last I/O result when the file is
  // not open.
  std::int64_t Size();
  // Writes the bytes of `text` and CR LF.
  void WriteLine(std::string_view text) { WriteLine({text}); }
  // Writes the bytes of the parts, one after the other, and CR LF, as one line:
  // to an appended file at once, in one write, after taking its room, so that
  // a full disk refuses it whole; to a created file when it is flushed.
  void WriteLine(std::initializer_list<std::string_view> parts);
  // False once the file has no name left: another writer renamed it away and
  // deleted it. True for a file that is not open.
  bool HasName();
  void Close();
  bool IsOpen() const { return handle_ != kNoFile; }
  FileHandle Handle() const { return handle_; }

 private:
  // Releases a file still open without a result: a created one unpublished
  // goes, any other is closed.
  void Release();
  // True for an open file; for one that is not open, 103 in the last I/O result.
  bool Opened() const;

  FileHandle handle_ = kNoFile;
  std::int64_t size_ = -1;
  std::int64_t end_ = -1;  // where the next line of an appended file begins, as far as known
  std::string created_;    // the name of a created file until it is published
  std::string line_;       // a line too long for the room on the stack
  std::string pending_;    // the lines of a created file not yet written
};

}  // namespace rtl
