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
// rotates a file holds that file's own lock meanwhile (Lock); a writer that
// appended to a file learns whether it still has a name (HasName).
//
// One implementation per operating system is linked in; tests install another
// one (a fault-injecting wrapper, for instance) with SetFileSystem. The file
// records of file_io.h go through the installed one.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rtl {

// An open file as the file system hands it out: the system's own handle (a
// descriptor, a HANDLE) and what else the system must know of the file.
struct FileHandle {
  constexpr FileHandle() = default;
  constexpr explicit FileHandle(std::intptr_t system_handle,
                                std::optional<std::uint32_t> own_name_number = std::nullopt)
      : system(system_handle), own_name(own_name_number) {}

  std::intptr_t system = -1;
  // A new file that is written under a name of its own beside its final one
  // until it is published, where the folder has no unnamed files: the number
  // in that name.
  std::optional<std::uint32_t> own_name;

  friend bool operator==(const FileHandle&, const FileHandle&) = default;
};
inline constexpr FileHandle kNoFile{};

// What the system told of an open file in the query that measured it, as far
// as it tells it there: on Linux all of it, on Windows the size alone.
struct FileFacts {
  std::int64_t size = -1;
  std::uint64_t device = 0;
  std::uint64_t number = 0;  // the file's number on its device
  std::uint32_t mode = 0;    // its kind and permission bits
  std::uint32_t owner = 0;
  std::uint32_t group = 0;
  // The bytes from the start that the file has room for on its disk, as far
  // as known (-1: not known); a device's room is never short.
  std::int64_t room = -1;
};

// What a system keeps for the holder of a lock, from Lock until the holder
// lets it go: what its looks at the names of the rotation found, and what it
// holds open for them, so that one rotation looks at each name once
// (docs/writers.md). While the lock is held, no other writer renames or
// deletes the locked log or its backup; the operations that are given it act
// on what it holds, keep it true, and look only at a name it does not hold.
// Each system keeps what it needs; nullptr where it keeps nothing.
class LockedNames {
 public:
  LockedNames() = default;
  LockedNames(const LockedNames&) = delete;
  LockedNames& operator=(const LockedNames&) = delete;
  virtual ~LockedNames() = default;
};

// The results the writers of one file act on: a file that another writer
// renamed or deleted, a name that another writer took, and a lock that
// another program held for longer than kLockWait.
inline constexpr int kFileNotFound = 2;    // ERROR_FILE_NOT_FOUND
inline constexpr int kLockViolation = 33;  // ERROR_LOCK_VIOLATION
inline constexpr int kFileExists = 80;     // ERROR_FILE_EXISTS
inline constexpr int kDiskFull = 112;      // ERROR_DISK_FULL

// The longest that one entry waits for other writers, in all.
inline constexpr std::chrono::milliseconds kLockWait{2000};

// The moment past which an operation waits no longer: every wait of an entry
// runs to one deadline, however often a signal interrupts it.
using Deadline = std::chrono::steady_clock::time_point;

// The deadline of an entry that begins now: kLockWait from now. Read from a
// clock that costs an entry next to nothing and lags the precise one by a
// clock tick at most (Linux: CLOCK_MONOTONIC_COARSE), so the bound may come
// that much sooner, never later.
Deadline EntryDeadline();

class FileSystem {
 public:
  virtual ~FileSystem() = default;

  // True only when a file of that name exists; a directory counts as no file.
  // `names`: the lock's, under a held lock (below), else nullptr; so for every
  // operation that takes them.
  virtual bool Exists(std::string_view name, LockedNames* names) = 0;
  // Opens an existing file to write at its end, others allowed to read it
  // meanwhile, and measures it: `*facts` tells its size in bytes as opened,
  // and as much more as the same query tells. Never creates a file and never
  // waits for one past `deadline`: a write-protected file (for every caller),
  // and one that is neither a regular file nor a character device, fail with
  // 5 at once. Where others than its owner may write a folder of the path,
  // names there are followed and files there used only as docs/writers.md
  // says; anything else fails with 5. When the file opened but could not be
  // measured, it stays open, the size is -1, and the result is the
  // measurement's error.
  virtual int OpenForAppend(std::string_view name, Deadline deadline, FileHandle* file,
                            FileFacts* facts) = 0;
  // Creates a new, empty file for writing that is to take the name `name`:
  // 80 when that name is taken already, which stays as it is. No other writer
  // can write to it before it is published. With a lock's names, the new
  // file takes the locked file's permissions, group and, where the caller may
  // give it, owner.
  virtual int Create(std::string_view name, LockedNames* names, FileHandle* file) = 0;
  // Gives a created file its name; fails with 80 when a file of that name
  // exists by now, which stays as it is.
  virtual int Publish(FileHandle file, std::string_view name, LockedNames* names) = 0;
  // Makes room for `length` bytes from `at`, the end of a file opened by
  // OpenForAppend, so that a line written there does not fail halfway for
  // want of space: 112 when there is none. 0 where the system cannot tell.
  // `room`: the file's room as far as the caller knows it (FileFacts), so
  // that a line within it asks the system nothing.
  virtual int Reserve(FileHandle file, std::int64_t at, std::size_t length, std::int64_t room) = 0;
  // Writes all bytes (one system call where the system allows). When it fails,
  // the bytes of this call that reached the file are removed again only where
  // no other writer can have written after them (a created file before it is
  // published); elsewhere they stay, as another writer's line may follow them.
  virtual int Write(FileHandle file, std::string_view bytes) = 0;
  // False once an open file has no name left: another writer renamed it away
  // and deleted it, so what was written to it reached no file.
  virtual bool HasName(FileHandle file) = 0;
  // Releases the file. The handle is gone afterwards, whatever the result.
  virtual int Close(FileHandle file) = 0;
  // Releases a created file that was never published (`name` as created); it
  // goes with its handle and leaves nothing behind.
  virtual void Discard(FileHandle file, std::string_view name) = 0;
  // Deletes a file by name. A write-protected file fails with 5. Where the
  // file is in use by another program for a moment, tries again until
  // `deadline`.
  virtual int Delete(std::string_view name, Deadline deadline, LockedNames* names) = 0;
  // Never replaces an existing file: a taken new name fails with 183. A new
  // name on another file system or volume fails (17), the file left as it is.
  // Where the file is in use for a moment, tries again until `deadline`.
  virtual int Rename(std::string_view old_name, std::string_view new_name, Deadline deadline,
                     LockedNames* names) = 0;
  // Whether two names name the same file, as the system resolves names.
  virtual bool SameFileName(std::string_view a, std::string_view b, LockedNames* names) = 0;
  // Takes the lock of the open file `file` (`facts` as OpenForAppend measured
  // it), which every writer of it holds while it rotates it, wherever that
  // writer runs, and which the system releases when its holder ends; then
  // checks that `name` still leads to `file`. The lock takes the file over:
  // once locked, `file` is the lock's, which Unlock releases and closes, and
  // no longer the caller's to close; `*names` is what the system keeps for
  // the holder, given to the rotation's operations and let go after Unlock.
  // Waits until `deadline` at most: 33 when another program held the lock all
  // that time; 2 when `name` leads elsewhere by then (another writer rotated
  // the file), and nothing is held; on a failure `file` stays the caller's.
  virtual int Lock(FileHandle file, const FileFacts& facts, std::string_view name,
                   Deadline deadline, FileHandle* lock, std::unique_ptr<LockedNames>* names) = 0;
  // Releases a lock that Lock took, closes the file it took over, and lets go
  // of what `names` (Lock's) holds open; the caller destroys `names` then.
  virtual void Unlock(FileHandle lock, LockedNames* names) = 0;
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
