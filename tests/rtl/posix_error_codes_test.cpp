// The Windows system error code that a failed Linux call is reported as.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "posix_backend.h"

namespace {

struct ErrnoCase {
  int error_number;
  int windows_code;
};

void PrintTo(const ErrnoCase& c, std::ostream* out) {
  *out << c.error_number << " (" << std::strerror(c.error_number) << ")";
}

class PosixErrorCodes : public ::testing::TestWithParam<ErrnoCase> {};

TEST_P(PosixErrorCodes, MapToTheWindowsCode) {
  EXPECT_EQ(rtl::posix::WindowsErrorFromErrno(GetParam().error_number), GetParam().windows_code);
}

INSTANTIATE_TEST_SUITE_P(Table, PosixErrorCodes,
                         ::testing::Values(ErrnoCase{0, 0}, ErrnoCase{ENOENT, 2},
                                           ErrnoCase{ENOTDIR, 3}, ErrnoCase{EMFILE, 4},
                                           ErrnoCase{ENFILE, 4}, ErrnoCase{EACCES, 5},
                                           ErrnoCase{EPERM, 5}, ErrnoCase{EROFS, 5},
                                           ErrnoCase{EISDIR, 5}, ErrnoCase{EBADF, 6},
                                           ErrnoCase{EXDEV, 17}, ErrnoCase{EBUSY, 32},
                                           ErrnoCase{ETXTBSY, 32}, ErrnoCase{EINVAL, 87},
                                           ErrnoCase{ENOSPC, 112}, ErrnoCase{EDQUOT, 112},
                                           ErrnoCase{EEXIST, 183}, ErrnoCase{ENAMETOOLONG, 206}));

// Every other failure is a general failure (31), never success.
INSTANTIATE_TEST_SUITE_P(Fallback, PosixErrorCodes,
                         ::testing::Values(ErrnoCase{EIO, 31}, ErrnoCase{ELOOP, 31},
                                           ErrnoCase{EFBIG, 31}, ErrnoCase{EAGAIN, 31},
                                           ErrnoCase{-1, 31}, ErrnoCase{99999, 31}));

}  // namespace
