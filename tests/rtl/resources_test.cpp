// Resources linked into the program, found by name.
#include <gtest/gtest.h>

#include <string_view>

#include "protokoll/rtl/resources.h"

namespace {

using rtl::ResourceType;

TEST(LinkedResources, AreFoundByNameWithoutRegardToCase) {
  static constexpr std::string_view kForm = "object Form1: TForm1\r\nend\r\n";
  rtl::RegisterResource("TFORMTEST", ResourceType::kData, kForm);

  for (const std::string_view name : {"TFORMTEST", "tformtest", "TFormTest"}) {
    const auto found = rtl::FindResource(name, ResourceType::kData);
    ASSERT_TRUE(found.has_value()) << name;
    EXPECT_EQ(*found, kForm);
  }
}

TEST(LinkedResources, AMissingNameOrTypeGivesNothing) {
  static constexpr std::string_view kIcon("\x00\x00\x01\x00", 4);
  rtl::RegisterResource("ICONTEST", ResourceType::kIcon, kIcon);

  EXPECT_FALSE(rtl::FindResource("ICONTEST", ResourceType::kData).has_value());
  EXPECT_FALSE(rtl::FindResource("ICONTES", ResourceType::kIcon).has_value());
  EXPECT_FALSE(rtl::FindResource("ICONTESTS", ResourceType::kIcon).has_value());
  EXPECT_FALSE(rtl::FindResource("NOSUCHNAME", ResourceType::kIcon).has_value());
  EXPECT_EQ(rtl::FindResource("icontest", ResourceType::kIcon), kIcon);
}

}  // namespace
