// The fixture of the program's tests: a fresh folder for the log, the
// program's arguments with that folder, and the entries a log holds.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "program.h"
#include "temp_dir.h"

namespace protokoll_cli_test {

// The texts of a log's entry lines; the header and the two fixed entries left out.
std::vector<std::string> EntriesIn(const std::filesystem::path& log);
// Takes every write bit from a file: the run-time layer refuses such a file to
// every writer, root included, as Windows does a read-only one.
void WriteProtect(const std::filesystem::path& path);

class CliTest : public ::testing::Test {
 protected:
  std::filesystem::path Log() const { return dir_ / "PROTOKOL.TXT"; }
  // What the program shows for it: the folder, a slash, the name.
  std::string Shown(const std::string& name = "PROTOKOL.TXT") const {
    return dir_.Name() + "/" + name;
  }
  // The program with the log in the test's folder, then `arguments`.
  std::vector<std::string> Command(const std::vector<std::string>& arguments = {}) const;
  // The same arguments for RunProgram().
  std::vector<std::string> InFolder(const std::vector<std::string>& arguments = {}) const;

  protokoll_test::TempDir dir_;
};

}  // namespace protokoll_cli_test
