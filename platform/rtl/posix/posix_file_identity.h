// How the POSIX back end tells whether two names name one file, and moves a
// file to another file system.
#pragma once

#include <string>

namespace rtl::posix {

// The name as the system resolves it: "." parts and repeated slashes gone, the
// directory's symbolic links and ".." resolved where the directory exists.
//   "./A" => "<cwd>/A"    "sub//AB" => "<cwd>/sub/AB"    "/tmp/./x" => "/tmp/x"
std::string ResolvedName(const std::string& path);

// True when both paths name existing files that are one file (same device and
// inode: another spelling, a hard link, a symbolic link), or both name no file
// and resolve to one directory entry.
bool SameFile(const std::string& a, const std::string& b);

// Moves the file `from` to `to` on another file system: copies it to `to`,
// created exclusively, then deletes `from`. On any failure the partial copy
// goes and `from` stays as it was. 0, or the errno of the failure.
int MoveAcrossFileSystems(const std::string& from, const std::string& to);

}  // namespace rtl::posix
