// The published description of TProtokoll, which the reader of stored
// descriptions uses to apply settings by name.
#include <gtest/gtest.h>

#include <any>
#include <cstdint>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "classes/published.h"
#include "log_test.h"
#include "protokoll/protokoll.h"

namespace protokoll_test {
namespace {

using classes::PropertyInfo;
using classes::PropertyKind;
using classes::PropertyValue;

struct Published {
  std::string name;
  std::string type_name;
  PropertyKind kind;
  bool stored;
  std::optional<std::int64_t> declared_default;
  bool through_writer;  // normalised by a writer routine, or stored unchanged
};

// Declaration order, which is also the order a stored description holds them in.
const std::vector<Published> kExpected = {
    {"About", "String", PropertyKind::kString, false, std::nullopt, false},
    {"Backup", "Boolean", PropertyKind::kBoolean, true, 1, false},
    {"Backupsuffix", "String", PropertyKind::kString, true, std::nullopt, true},
    {"Enabled", "Boolean", PropertyKind::kBoolean, true, 1, false},
    {"Filename", "String", PropertyKind::kString, true, std::nullopt, true},
    {"Count", "Integer", PropertyKind::kInteger, true, std::nullopt, true},
    {"Linelength", "Byte", PropertyKind::kInteger, true, std::nullopt, true},
    {"Path", "String", PropertyKind::kString, true, std::nullopt, true},
    {"Text", "String", PropertyKind::kString, true, std::nullopt, true},
    {"OnError", "TNotifyErrorEvent", PropertyKind::kEvent, true, std::nullopt, false},
};

TEST(PublishedTable, ListsTheTenPropertiesInDeclarationOrder) {
  const classes::ClassInfo& info = TProtokoll::StaticClass();
  EXPECT_EQ(info.name, "TProtokoll");
  EXPECT_EQ(info.parent, &classes::TComponent::StaticClass());
  ASSERT_EQ(info.properties.size(), kExpected.size());
  for (std::size_t i = 0; i < kExpected.size(); ++i) {
    const PropertyInfo& property = info.properties[i];
    const Published& expected = kExpected[i];
    SCOPED_TRACE(expected.name);
    EXPECT_EQ(property.name, expected.name);
    EXPECT_EQ(property.type_name, expected.type_name);
    EXPECT_EQ(property.kind, expected.kind);
    EXPECT_EQ(property.stored, expected.stored);
    EXPECT_EQ(property.declared_default, expected.declared_default);
    EXPECT_EQ(property.writer.starts_with("Set"), expected.through_writer) << property.writer;
  }
}

TEST(PublishedTable, InheritsNameAndTagAndCreatesWithTheOwner) {
  const classes::ClassInfo& info = TProtokoll::StaticClass();
  ASSERT_NE(info.FindProperty("Name"), nullptr);
  ASSERT_NE(info.FindProperty("Tag"), nullptr);

  classes::TComponent owner(nullptr);
  classes::TComponent* made = info.create(&owner);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(&made->Class(), &info);
  EXPECT_EQ(made->Owner(), &owner);
  EXPECT_EQ(static_cast<TProtokoll*>(made)->Count(), 32000);
}

const PropertyInfo& Property(std::string_view name) {
  const PropertyInfo* property = TProtokoll::StaticClass().FindProperty(name);
  if (property == nullptr) throw std::runtime_error("no property " + std::string(name));
  return *property;
}

// A value set by name goes through the same writer as an assignment by code.
struct ByName {
  const char* name;
  const char* property;
  PropertyValue value;
  PropertyValue read_back;

  friend void PrintTo(const ByName& c, std::ostream* os) { *os << c.name; }
};

class SetByName : public ::testing::TestWithParam<ByName> {};

TEST_P(SetByName, GoesThroughTheWriter) {
  const ByName& c = GetParam();
  TProtokoll log(nullptr);
  const PropertyInfo& property = Property(c.property);
  property.set(log, c.value);
  EXPECT_EQ(property.get(log), c.read_back);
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
    [](const auto& info) { return std::string(info.param.name); });

using PublishedOnFiles = LogTest;

TEST_F(PublishedOnFiles, TextSetByNameWritesTheEntry) {
  Property("Text").set(log_, std::string("\tPer Name gesetzt"));
  EXPECT_EQ(ReadBytes(LogPath()), Joined(NewLogLines(kCreated, "Per Name gesetzt")));
  EXPECT_TRUE(codes_.empty());
}

TEST(PublishedTable, OnErrorSetByNameReceivesTheCodes) {
  const PropertyInfo& on_error = Property("OnError");
  TProtokoll log(nullptr);
  EXPECT_FALSE(on_error.event_assigned(log));

  std::vector<std::int32_t> codes;
  on_error.set_event(
      log, std::any(TNotifyErrorEvent([&](std::int32_t code) { codes.push_back(code); })));
  EXPECT_TRUE(on_error.event_assigned(log));
  log.SetText("ausgeschaltet");
  EXPECT_EQ(codes, std::vector<std::int32_t>{TProtokoll::kNotLogging});
}

}  // namespace
}  // namespace protokoll_test
