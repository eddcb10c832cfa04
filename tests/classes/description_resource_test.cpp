// Descriptions linked into the program, found under the class's name in
// capitals; the class name as written when there is none.
#include <gtest/gtest.h>

#include "protokoll/classes/description_reader.h"
#include "protokoll/rtl/resources.h"
#include "test_classes.h"

namespace {

TEST(DescriptionResource, IsFoundUnderTheClassNameInCapitals) {
  classes_test::TTestForm form;  // test_form.description, linked in as TTESTFORM
  classes::ReadComponentResource(form);

  EXPECT_EQ(form.Name(), "TestForm1");
  EXPECT_EQ(form.Caption(), "Aus der Ressource");
  ASSERT_NE(form.Counter1, nullptr);
  EXPECT_EQ(form.Counter1->Limit(), 42);
}

TEST(DescriptionResource, MissingRaisesResNotFoundWithTheClassNameAsWritten) {
  // An icon of the name is no description.
  rtl::RegisterResource("TBAREFORM", rtl::ResourceType::kIcon, "icon");
  classes_test::TBareForm form;
  try {
    classes::ReadComponentResource(form);
    FAIL() << "no EResNotFound";
  } catch (const classes::EResNotFound& error) {
    EXPECT_EQ(error.Message(), "Ressource TBareForm nicht gefunden");
    EXPECT_EQ(error.ClassName(), "EResNotFound");
  }
}

// every_byte.bin holds the bytes 0 to 255 in order; it is linked in twice.
TEST(LinkedResource, KeepsEveryByteOfItsFile) {
  const auto data = rtl::FindResource("LINKEDBYTES", rtl::ResourceType::kData);
  ASSERT_TRUE(data.has_value());
  ASSERT_EQ(data->size(), 256u);
  for (std::size_t i = 0; i < data->size(); ++i) {
    EXPECT_EQ(static_cast<unsigned char>((*data)[i]), i) << "at " << i;
  }
  EXPECT_FALSE(rtl::FindResource("LINKEDBYTES", rtl::ResourceType::kIcon).has_value());
  EXPECT_EQ(rtl::FindResource("LINKEDICON", rtl::ResourceType::kIcon), data);
}

}  // namespace
