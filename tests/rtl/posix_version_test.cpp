// The version query answers with the running kernel's release.
#include <sys/utsname.h>

#include <gtest/gtest.h>

#include <cstdio>

#include "protokoll/rtl/version.h"

namespace {

TEST(GetVersion, CarriesTheKernelsMajorAndMinorNumber) {
  utsname name{};
  ASSERT_EQ(uname(&name), 0);
  unsigned major = 0, minor = 0;
  ASSERT_EQ(std::sscanf(name.release, "%u.%u", &major, &minor), 2) << name.release;

  const std::uint32_t version = rtl::GetVersion();
  EXPECT_EQ(version & 0xFF, major) << name.release;
  EXPECT_EQ((version >> 8) & 0xFF, minor) << name.release;
}

}  // namespace
