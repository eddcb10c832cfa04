// The Windows system error code that stands for a POSIX errno value.
#pragma once

namespace rtl::posix {

int WindowsErrorFromErrno(int error_number);

}  // namespace rtl::posix
