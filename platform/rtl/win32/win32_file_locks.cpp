// The lock of a log on Windows; docs/writers.md tells when a writer takes it
// and what it guards.
//
// What is locked: one byte of the full log itself, far beyond any end it
// reaches, with LockFileEx, through a second handle of the log that outlives
// the log's own. A lock on the file, not on a name, is one lock for every
// spelling of the name (an 8.3 name, a \\?\ or \\.\ prefix, a second drive
// letter, a UNC path), between sessions and between machines on a share; the
// system drops it with its holder's handles, killed or not, and no other file
// is ever opened, locked or deleted for it. The holder closes the full log
// before it renames it, and a writer that opened the log meanwhile would keep
// it from that rename: so every open of a log tries the byte too, and one that
// finds it locked lets go of the log again and waits as for a log in use.
//
// How the name is checked: the second handle is opened by the log's name and
// must lead to the open log (volume serial number and file index); once the
// byte is locked, the name must still lead there. Else another writer rotated
// the log meanwhile, nothing is held, and the result is 2.
//
// How a wait is bounded: the open of the second handle and the lock itself are
// tried again while another program holds them (32, 33), 1 ms after the first
// try, then twice as long each time up to 16 ms, until the entry's deadline
// (UntilFree); past it the last result stands, 33 for a lock held all along.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <string>

#include "win32_backend.h"

namespace rtl::win32 {
namespace {

// What makes a file that one: its volume and its index there. Every spelling
// of its name leads to the same two.
struct FileIdentity {
  DWORD volume = 0;
  DWORD index_high = 0;
  DWORD index_low = 0;
  bool operator==(const FileIdentity&) const = default;
};

bool IdentityOf(HANDLE file, FileIdentity* identity) {
  BY_HANDLE_FILE_INFORMATION information;
  if (!::GetFileInformationByHandle(file, &information)) return false;
  *identity = {information.dwVolumeSerialNumber, information.nFileIndexHigh,
               information.nFileIndexLow};
  return true;
}

// Whether `name` leads to the file `identity` now. The open asks for the
// attributes only, which no other program's sharing refuses.
bool Leads(const std::string& name, const FileIdentity& identity) {
  const HANDLE named = ::CreateFileA(name.c_str(), FILE_READ_ATTRIBUTES,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                     nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (named == INVALID_HANDLE_VALUE) return false;
  FileIdentity found;
  const bool same = IdentityOf(named, &found) && found == identity;
  ::CloseHandle(named);
  return same;
}

// The byte lies far beyond the end of any log: a lock beyond the end of a file
// is no error, and Windows' byte locks refuse reads and writes of the bytes
// they cover to every other handle, so no reader and no writer of the log ever
// meets it.
constexpr ULONGLONG kLockByte = 0x7FFFFFFF'FFFFFFF0;

OVERLAPPED LockByte() {
  OVERLAPPED at{};
  at.Offset = static_cast<DWORD>(kLockByte);
  at.OffsetHigh = static_cast<DWORD>(kLockByte >> 32);
  return at;
}

// One try for the lock through `handle`, without waiting: 0, 33 while another
// holds it, or the system's error.
int TryLock(HANDLE handle, DWORD flags) {
  OVERLAPPED at = LockByte();
  return ::LockFileEx(handle, flags | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at) ? 0 : LastError();
}

void UnlockByte(HANDLE handle) {
  OVERLAPPED at = LockByte();
  ::UnlockFileEx(handle, 0, 1, 0, &at);
}

}  // namespace

bool IsFileLocked(HANDLE log) {
  // A shared lock on the byte fails while another holds it, and is given back
  // at once.
  const int error = TryLock(log, 0);
  if (error == 0) UnlockByte(log);
  return error == ERROR_LOCK_VIOLATION;
}

int TakeFileLock(HANDLE log, const std::string& path, Deadline deadline, HANDLE* lock) {
  *lock = INVALID_HANDLE_VALUE;
  FileIdentity locked;
  if (!IdentityOf(log, &locked)) return LastError();
  // The second handle shares everything, so that the holder can still rename
  // the log, and others append to it; it is opened by name, the one way to
  // another handle that Wine has too.
  HANDLE handle = INVALID_HANDLE_VALUE;
  if (const int error = UntilFree(deadline, [&] {
        handle = ::CreateFileA(path.c_str(), GENERIC_READ,
                               FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                               OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        return handle == INVALID_HANDLE_VALUE ? LastError() : 0;
      })) {
    // Not found, or a new log that is not published yet: the name leads
    // elsewhere.
    return Leads(path, locked) ? error : kFileNotFound;
  }
  FileIdentity found;
  if (!IdentityOf(handle, &found) || found != locked) {
    ::CloseHandle(handle);
    return kFileNotFound;
  }
  if (const int error =
          UntilFree(deadline, [&] { return TryLock(handle, LOCKFILE_EXCLUSIVE_LOCK); })) {
    ::CloseHandle(handle);
    return error;
  }
  // The writer that held it meanwhile may have rotated the log: then the name
  // leads to its successor, whose lock this is not.
  if (!Leads(path, locked)) {
    UnlockByte(handle);
    ::CloseHandle(handle);
    return kFileNotFound;
  }
  *lock = handle;
  return 0;
}

void ReleaseFileLock(HANDLE lock) {
  // Unlocked at once rather than whenever the system gets to it on close.
  UnlockByte(lock);
  ::CloseHandle(lock);
}

}  // namespace rtl::win32
