// The operating system's file operations, as one narrow table.
//
// Names are DOS-style Windows-1252 byte strings as the log component forms them
// ("C:\PROTOKOL.TXT"); each implementation maps them to its system's names.
// Every operation but Exists and SameFileName returns 0 on success or a
// Windows system error code (2 file not found, 5 access denied, 112 disk full,
// 183 already exists, ...), the same on every system.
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

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // True only when a file of that name exists; a directory counts as no file.
  virtual bool Exists(std::string_view name) = 0;
  // Opens an existing file for reading and writing; others may read it meanwhile.
  virtual int OpenExisting(std::string_view name, FileHandle* file) = 0;
  // The size in bytes of an open file.
  virtual int Size(FileHandle file, std::int64_t* size) = 0;
  // Creates a file for writing, or empties an existing one; others may read it.
  virtual int Create(std::string_view name, FileHandle* file) = 0;
  // Opens an existing file for reading and writing, every write going to its end.
  virtual int OpenForAppend(std::string_view name, FileHandle* file) = 0;
  // Writes all bytes at once (one system call where the system allows).
  virtual int Write(FileHandle file, std::string_view bytes) = 0;
  // Releases the file. The handle is gone afterwards, whatever the result.
  virtual int Close(FileHandle file) = 0;
  virtual int Delete(std::string_view name) = 0;
  // Never replaces an existing file: a taken new name fails with 183.
  virtual int Rename(std::string_view old_name, std::string_view new_name) = 0;
  // Whether two names name the same file, as the system compares names.
  virtual bool SameFileName(std::string_view a, std::string_view b) = 0;
};

// The operating system's own implementation.
FileSystem& SystemFileSystem();

// The implementation in use: the system's unless a test installed another.
FileSystem& CurrentFileSystem();

// Installs `file_system` (nullptr: the system's) and returns the one before.
FileSystem* SetFileSystem(FileSystem* file_system);

}  // namespace rtl
