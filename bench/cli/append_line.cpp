// The least a program of this build does to write one log line: open the
// file for appending, write the line, close it. The yardstick for the start
// of protokoll TEXT.
//   append_line FILE TEXT
#include <fstream>

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  std::ofstream file(argv[1], std::ios::app | std::ios::binary);
  file << argv[2] << "\r\n";
  file.close();
  return file ? 0 : 1;
}
