// What each code of OnError means and what a user does about it, in English:
// the one source of these texts. The command prints them, and a test holds
// the README's table and the manual page to them. The test window keeps its
// German messages of its own.
#pragma once

#include <cstdint>
#include <string_view>

namespace protokoll {

struct ErrorCodeText {
  std::int32_t code;
  std::string_view meaning;
  std::string_view remedy;
};

inline constexpr ErrorCodeText kErrorCodeTexts[] = {
    {0,
     "nothing to write: the entry is empty once the characters the log does not take are "
     "removed",
     "give a text that keeps a character"},
    {1, "the log file could not be created",
     "create the folder; give the writer the right to create files in it"},
    {2, "the size of the log file could not be read", "look at the file system"},
    {3, "the old backup file could not be deleted",
     "make the backup writable, or end what holds it"},
    {4, "the log file could not be renamed to the backup's name",
     "choose a backup suffix (-s) that names a file beside the log"},
    {5, "the entry went into a log file that was renamed away and deleted meanwhile, at every try",
     "end what deletes the log file while it is written"},
    {6, "the log file could not be opened for writing",
     "make the log writable, or end what holds it"},
};

// The texts of `code`; nullptr for a code that the component does not report.
constexpr const ErrorCodeText* ErrorCodeTextOf(std::int32_t code) {
  for (const ErrorCodeText& text : kErrorCodeTexts) {
    if (text.code == code) return &text;
  }
  return nullptr;
}

}  // namespace protokoll
