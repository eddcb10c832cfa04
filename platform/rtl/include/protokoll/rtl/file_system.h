// The operating system's file operations, as one narrow table.
//
// Names are DOS-style Windows-1252 byte strings as the log component forms them
// ("C:\PROTOKOL.TXT"); each implementation maps them to its system's names.
// Every operation but Exists, HasName, SameFileName, Discard and Unlock returns
// 0 on success or a Windows system error code (2 file not found, 5 access
// denied, 33 lock violation, 80 file exists, 112 disk full, 183 already
// exists, ...), the same on every system.
//
// Several writers, in one process or in several, may use one file at once;
// docs/writers.md tells what each operation is for in that protocol. A file is
// created unseen and appears only whole (Create, Publish); a writer that
// replaces a file holds the file's lock meanwhile (Lock); a writer that
// appended to a file learns whether it still has a name (HasName).
//
// One implementation per operating system is linked in; tests install another
// one (a fault-injecting wrapper, for instance) with SetFileSystem. The file
// records of file_io.h go through the installed one.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// The results the writers of one file act on: a file that another writer
// renamed or deleted, a name that another writer took, and a lock that
// another program held for longer than kLockWait.
inline constexpr int kFileNotFound = 2;    // ERROR_FILE_NOT_FOUND
inline constexpr int kLockViolation = 33;  // ERROR_LOCK_VIOLATION
inline constexpr int kFileExists = 80;     // ERROR_FILE_EXISTS

// The longest that Lock waits for a lock that another program holds.
inline constexpr std::chrono::milliseconds kLockWait{2000};

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // True only when a file of that name exists; a directory counts as no file.
  virtual bool Exists(std::string_view name) = 0;
  // Opens an existing file to write at its end, others allowed to read it
  // meanwhile, and measures it: `*size` is its size in bytes as opened. Never
  // creates a file and never waits for one: a write-protected file (for every
  // caller), and one that is neither a regular file nor a character device,
  // fail with 5 at once. In a folder that others than its owner may write, a
  // symbolic link as the name is followed only when it belongs to the caller
  // or to the folder's owner; any other fails with 5. When the file opened but
  // could not be measured, it stays open, `*size` is -1, and the result is the
  // measurement's error.
  virtual int OpenForAppend(std::string_view name, FileHandle* file, std::int64_t* size) = 0;
  // Creates a new, empty file for writing that is to take the name `name`:
  // 80 when that name is taken already, which stays as it is. No other writer
  // can write to it before it is published.
  virtual int Create(std::string_view name, FileHandle* file) = 0;
  // Gives a created file its name; fails with 80 when a file of that name
  // exists by now, which stays as it is.
  virtual int Publish(FileHandle file, std::string_view name) = 0;
  // Writes all bytes (one system call where the system allows). When it fails,
  // the bytes of this call that reached the file are removed again where
  // nothing was written after them, so the file holds whole writes only.
  virtual int Write(FileHandle file, std::string_view bytes) = 0;
  // False once an open file has no name left: another writer renamed it away
  // and deleted it, so what was written to it reached no file.
  virtual bool HasName(FileHandle file) = 0;
  // Releases the file. The handle is gone afterwards, whatever the result.
  virtual int Close(FileHandle file) = 0;
  // Releases a created file that was never published (`name` as created); it
  // goes with its handle and leaves nothing behind.
  virtual void Discard(FileHandle file, std::string_view name) = 0;
  // Deletes a file by name. A write-protected file fails with 5.
  virtual int Delete(std::string_view name) = 0;
  // Never replaces an existing file: a taken new name fails with 183. A new
  // name on another file system or volume fails (17), the file left as it is.
  virtual int Rename(std::string_view old_name, std::string_view new_name) = 0;
  // Whether two names name the same file, as the system resolves names.
  virtual bool SameFileName(std::string_view a, std::string_view b) = 0;
  // Takes the lock of the file `name`, which every writer of that file holds
  // while it replaces the file, whatever it may read or write in the folder,
  // and which the system releases when its holder ends. Waits kLockWait at
  // most: 33 when another program held it all that time.
  virtual int Lock(std::string_view name, FileHandle* lock) = 0;
  // Releases a lock that Lock took.
  virtual void Unlock(FileHandle lock) = 0;
};

// The name the system knows a file by, as a user sees it:
//   ".\PROTOKOL.TXT" is "./PROTOKOL.TXT" on Linux, unchanged on Windows.
std::string SystemFileName(std::string_view name);

// The operating system's own implementation.
FileSystem& SystemFileSystem();

// The implementation in use: the system's unless a test installed another.
FileSystem& CurrentFileSystem();

// Installs `file_system` (nullptr: the system's) and returns the one before.
FileSystem* SetFileSystem(FileSystem* file_system);

}  // namespace rtl
