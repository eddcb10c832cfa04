// The operating system's file operations, as one narrow table.
//
// Names are DOS-style Windows-1252 byte strings as the log component forms them
// ("C:\PROTOKOL.TXT"); each implementation maps them to its system's names.
// Every operation but Exists, SameFileName and Unlock returns 0 on success or a
// Windows system error code (2 file not found, 5 access denied, 80 file exists,
// 112 disk full, 183 already exists, ...), the same on every system.
//
// Several writers, in one process or in several, may use one file at once.
// A file is created unseen and appears only whole (Create, Publish); a writer
// that replaces a file holds its lock meanwhile (Lock), which the others that
// would replace it respect; a write that went to a file another writer deleted
// meanwhile says so, so that the caller can write it again elsewhere.
//
// One implementation per operating system is linked in; tests install another
// one (a fault-injecting wrapper, for instance) with SetFileSystem. The file
// records of file_io.h go through the installed one.
#pragma once

#include <cstdint>
#include <string_view>

namespace rtl {

using FileHandle = std::intptr_t;
inline constexpr FileHandle kNoFile = -1;

// The two results the writers of one file act on: a file that another writer
// renamed or deleted, and a name that another writer took.
inline constexpr int kFileNotFound = 2;  // ERROR_FILE_NOT_FOUND
inline constexpr int kFileExists = 80;   // ERROR_FILE_EXISTS

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // True only when a file of that name exists; a directory counts as no file.
  virtual bool Exists(std::string_view name) = 0;
  // Opens an existing file for reading and writing; others may read it meanwhile.
  // A write-protected file fails with 5, for every caller.
  virtual int OpenExisting(std::string_view name, FileHandle* file) = 0;
  // The size in bytes of an open file.
  virtual int Size(FileHandle file, std::int64_t* size) = 0;
  // Creates a new, empty file for writing that is to take the name `name`. No
  // other writer can write to it before it is published, and closed unpublished
  // it is gone again. Never empties an existing file.
  virtual int Create(std::string_view name, FileHandle* file) = 0;
  // Gives a created file its name; fails with 80 when a file of that name
  // exists by now, which stays as it is. A file under its name already is left so.
  virtual int Publish(FileHandle file, std::string_view name) = 0;
  // Opens an existing file for reading and writing, every write going to its
  // end. A write-protected file fails with 5.
  virtual int OpenForAppend(std::string_view name, FileHandle* file) = 0;
  // Writes all bytes (one system call where the system allows). When it fails,
  // the bytes of this call that reached the file are removed again where
  // nothing was written after them, so the file holds whole writes only.
  // 2 when the file turns out to be deleted by another writer meanwhile.
  virtual int Write(FileHandle file, std::string_view bytes) = 0;
  // Releases the file. The handle is gone afterwards, whatever the result.
  virtual int Close(FileHandle file) = 0;
  // Deletes a file by name. A write-protected file fails with 5.
  virtual int Delete(std::string_view name) = 0;
  // Never replaces an existing file: a taken new name fails with 183. A new
  // name on another file system moves the file there.
  virtual int Rename(std::string_view old_name, std::string_view new_name) = 0;
  // Whether two names name the same file, as the system resolves names.
  virtual bool SameFileName(std::string_view a, std::string_view b) = 0;
  // Waits for the lock of the file `name`, which a writer holds while it
  // replaces the file, and measures the file under it. 2 when no file of that
  // name exists by the time the lock is held.
  virtual int Lock(std::string_view name, FileHandle* lock, std::int64_t* size) = 0;
  // Releases a lock that Lock took.
  virtual void Unlock(FileHandle lock) = 0;
};

// The operating system's own implementation.
FileSystem& SystemFileSystem();

// The implementation in use: the system's unless a test installed another.
FileSystem& CurrentFileSystem();

// Installs `file_system` (nullptr: the system's) and returns the one before.
FileSystem* SetFileSystem(FileSystem* file_system);

}  // namespace rtl
