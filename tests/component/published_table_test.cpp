// The published description of TProtokoll, which the reader of stored
// descriptions uses to apply settings by name.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "log_test.h"
#include "named_cases.h"
#include "protokoll/classes/published.h"
#include "protokoll/protokoll.h"

namespace protokoll_test {
namespace {

using protokoll_test::PrintTo;

using classes::PropertyInfo;
using classes::PropertyKind;
using classes::PropertyValue;

// One row of the expected table, compared field by field with the PropertyInfo at the same index,
// so a property that changes place fails as surely as a renamed one.
struct Published {
  std::string name;
  std::string type_name;
  // Held apart from type_name because the two need not agree in wording: Linelength is published
  // as "Byte" yet its kind is kInteger.
  PropertyKind kind;
};

// Declaration order, which is also the order a stored description holds them
// in. Which of them it records, and their declared defaults, stand by the table.
const std::vector<Published> kExpected = {
    {"About", "String", PropertyKind::kString},
    {"Backup", "Boolean", PropertyKind::kBoolean},
    {"Backupsuffix", "String", PropertyKind::kString},
    {"Enabled", "Boolean", PropertyKind::kBoolean},
    {"Filename", "String", PropertyKind::kString},
    {"Count", "Integer", PropertyKind::kInteger},
    {"Linelength", "Byte", PropertyKind::kInteger},
    {"Path", "String", PropertyKind::kString},
    {"Text", "String", PropertyKind::kString},
    {"OnError", "TNotifyErrorEvent", PropertyKind::kEvent},
};

TEST(PublishedTable, ListsTheTenPropertiesInDeclarationOrder) {
  const classes::ClassInfo& info = TProtokoll::StaticClass();
  EXPECT_EQ(info.name, "TProtokoll");
  // Compares addresses, so it relies on StaticClass() handing out the same object at each call.
  EXPECT_EQ(info.parent, &classes::TComponent::StaticClass());
  // ASSERT rather than EXPECT: with fewer published properties than rows, the loop below would
  // index past the end of info.properties.
  ASSERT_EQ(info.properties.size(), kExpected.size());
  for (std::size_t i = 0; i < kExpected.size(); ++i) {
    const PropertyInfo& property = info.properties[i];
    const Published& expected = kExpected[i];
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(property.name, expected.name);
    EXPECT_EQ(property.type_name, expected.type_name);
    EXPECT_EQ(property.kind, expected.kind);
  }
}

// Neither Name nor Tag is among the ten properties of the class's own list, so FindProperty has to
// look beyond that list to find them.
TEST(PublishedTable, InheritsNameAndTagAndCreatesWithTheOwner) {
  const classes::ClassInfo& info = TProtokoll::StaticClass();
  ASSERT_NE(info.FindProperty("Name"), nullptr);
  ASSERT_NE(info.FindProperty("Tag"), nullptr);

  classes::TComponent owner(nullptr);
  classes::TComponent* made = info.create(&owner);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(&made->Class(), &info);
  EXPECT_EQ(made->Owner(), &owner);
  // The cast is unchecked and relies on create having made a TProtokoll, as the comparison of
  // Class() with info expects.
  EXPECT_EQ(static_cast<TProtokoll*>(made)->Count(), 32000);
}

// Throws instead of returning null, so that a misspelt name fails the calling test with that name
// in the message.
const PropertyInfo& Property(std::string_view name) {
  const PropertyInfo* property = TProtokoll::StaticClass().FindProperty(name);
  if (property == nullptr) throw std::runtime_error("no property " + std::string(name));
  return *property;
}

// The value a property holds, through the component's own reader.
PropertyValue ReadBack(const TProtokoll& log, std::string_view property) {
  // Integers are widened to std::int64_t, the type the table rows use, so that both sides of the
  // comparison hold the same type.
  if (property == "Count") return std::int64_t{log.Count()};
  if (property == "Linelength") return std::int64_t{log.Linelength()};
  if (property == "Enabled") return log.Enabled();
  if (property == "Backup") return log.Backup();
  if (property == "Path") return log.Path();
  if (property == "Filename") return log.Filename();
  if (property == "Backupsuffix") return log.Backupsuffix();
  if (property == "Text") return log.Text();
  if (property == "About") return log.About();
  // A new row in the table needs a branch above, or its test ends here. OnError has none, as it is
  // set through set_event and has a test of its own.
  throw std::runtime_error("no reader for " + std::string(property));
}

// A value set by name goes through the same writer as an assignment by code.
struct ByName {
  const char* name;
  const char* property;
  PropertyValue value;
  // Differs from value where the writer corrects its input: Count set to 5 reads back as 1024.
  PropertyValue read_back;
};

class SetByName : public ::testing::TestWithParam<ByName> {};

TEST_P(SetByName, GoesThroughTheWriter) {
  const ByName& c = GetParam();
  TProtokoll log(nullptr);
  const PropertyInfo& property = Property(c.property);
  // A newly made log is not logging, so the Text row changes the property without writing a file.
  property.set(log, c.value);
  EXPECT_EQ(ReadBack(log, c.property), c.read_back);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, SetByName,
    ::testing::Values(
        ByName{"Count_5_Gives1024", "Count", std::int64_t{5}, std::int64_t{1024}},
        ByName{"Count_Largest_Kept", "Count", std::int64_t{INT32_MAX}, std::int64_t{INT32_MAX}},
        ByName{"Linelength_3_Gives20", "Linelength", std::int64_t{3}, std::int64_t{20}},
        ByName{"Path_TrailingBackslash_Removed", "Path", std::string("C:\\"), std::string("C:")},
        ByName{"Filename_TooLong_GivesDefault", "Filename", std::string("ABCDEFGHIJ.TXT"),
               std::string("PROTOKOL.TXT")},
        ByName{"Backupsuffix_TooLong_GivesBAK", "Backupsuffix", std::string("ALT1"),
               std::string("BAK")},
        ByName{"Text_Filtered", "Text", std::string("ein\tWort"), std::string("einWort")},
        ByName{"Enabled_Stored", "Enabled", true, true},
        ByName{"Backup_Stored", "Backup", false, false},
        ByName{"About_Stored", "About", std::string("\x80 2026"), std::string("\x80 2026")}),
    protokoll_test::CaseName());

using PublishedOnFiles = LogTest;

TEST_F(PublishedOnFiles, TextSetByNameWritesTheEntry) {
  // The leading tab is filtered out before the entry is written, so the expected line starts
  // directly with "Per".
  Property("Text").set(log_, std::string("\tPer Name gesetzt"));
  EXPECT_EQ(ReadBytes(LogPath()), Joined(NewLogLines(kCreated, "Per Name gesetzt")));
  EXPECT_TRUE(codes_.empty());
}

TEST(PublishedTable, OnErrorSetByNameReceivesTheCodes) {
  const PropertyInfo& on_error = Property("OnError");
  TProtokoll log(nullptr);
  EXPECT_FALSE(log.OnError());

  std::vector<std::int32_t> codes;
  // std::any keeps the exact type put into it, so the lambda is wrapped in TNotifyErrorEvent
  // first; bare, it would be held under its own closure type.
  on_error.set_event(
      log, std::any(TNotifyErrorEvent([&](std::int32_t code) { codes.push_back(code); })));
  EXPECT_TRUE(log.OnError());
  // Logging is still off here, so this one assignment reports kNotLogging once and codes ends up
  // with a single element.
  log.SetText("ausgeschaltet");
  EXPECT_EQ(codes, std::vector<std::int32_t>{TProtokoll::kNotLogging});
}

}  // namespace
}  // namespace protokoll_test
