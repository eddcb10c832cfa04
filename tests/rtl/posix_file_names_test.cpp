// DOS-style names as the component forms them, mapped to Linux path names.
#include <gtest/gtest.h>

#include <string>

#include "posix_backend.h"

namespace {

struct NameCase {
  std::string dos;
  std::string posix;
};

void PrintTo(const NameCase& c, std::ostream* out) {
  *out << ::testing::PrintToString(c.dos);
}

class PosixFileNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(PosixFileNames, MapBackslashesAndTheDrivePrefix) {
  EXPECT_EQ(rtl::posix::PosixPathFromDosName(GetParam().dos), GetParam().posix);
}

INSTANTIATE_TEST_SUITE_P(Names, PosixFileNames,
                         ::testing::Values(
                             // The component's own names.
                             NameCase{"C:\\PROTOKOL.TXT", "./PROTOKOL.TXT"},
                             NameCase{"C:BAK", "./BAK"}, NameCase{".\\A", "./A"},
                             NameCase{"/var/log/app\\x.log", "/var/log/app/x.log"},
                             NameCase{"BAK", "BAK"}, NameCase{"C:\\PROTOKOL.B", "./PROTOKOL.B"},
                             // Any drive letter, either case, stands for the current directory.
                             NameCase{"d:\\logs\\app.txt", "./logs/app.txt"}, NameCase{"C:", "."},
                             NameCase{"C:\\", "./"}, NameCase{"C:/x", "./x"},
                             // Only a leading letter and colon is a drive prefix.
                             NameCase{"1:\\x", "1:/x"}, NameCase{"logs\\C:x", "logs/C:x"},
                             NameCase{"\\\\server\\share\\f", "//server/share/f"},
                             // Bytes above 0x7F pass through as they are.
                             NameCase{"C:\\PR\xD6T.TXT", "./PR\xD6T.TXT"}));

}  // namespace
