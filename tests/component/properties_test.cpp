// Construction and the six normalising writers: what a property holds after
// every assignment, and that setting a property writes nothing.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>

#include "fault_file_system.h"
#include "log_test.h"
#include "named_cases.h"
#include "protokoll/classes/component.h"
#include "protokoll/log_file_names.h"
#include "protokoll/protokoll.h"
#include "protokoll/protokoll_limits.h"
#include "temp_dir.h"
#include "test_clock.h"

namespace protokoll_test {
namespace {

using protokoll_test::PrintTo;

TEST(Construction, SetsTheDefaultsAndTouchesNoFile) {
  TempDir dir;
  ScopedCurrentDir in_dir(dir.Path());  // where the default C:\PROTOKOL.TXT would land
  FaultFileSystem files;
  ScopedFileSystem installed_files(&files);
  FakeClock clock(kReading);
  ScopedClock installed_clock(&clock);

  const TProtokoll log(nullptr);

  EXPECT_TRUE(log.Backup());
  EXPECT_EQ(log.Backupsuffix(), "BAK");
  EXPECT_FALSE(log.Enabled());
  EXPECT_EQ(log.Filename(), "PROTOKOL.TXT");
  EXPECT_EQ(log.Count(), 32000);
  EXPECT_EQ(log.Linelength(), 57);
  EXPECT_EQ(log.Path(), "C:");
  EXPECT_EQ(log.Text(), "");
  EXPECT_EQ(log.About(), "");
  EXPECT_FALSE(log.OnError());
  EXPECT_TRUE(files.Log().empty());
  EXPECT_EQ(clock.Reads(), 0u);
  EXPECT_EQ(ListDirectory(dir.Path()), "");
}

TEST(Construction, TheOwnerHoldsAndDestroysTheComponent) {
  classes::TComponent owner(nullptr);
  auto* log = new TProtokoll(&owner);  // the owner deletes it
  log->SetName("Protokoll1");
  EXPECT_EQ(log->Owner(), &owner);
  EXPECT_EQ(owner.FindComponent("Protokoll1"), log);
}

// --- The string writers ---------------------------------------------------

struct StringRule {
  const char* name;
  void (TProtokoll::*set)(std::string);
  const std::string& (TProtokoll::*get)() const;
  std::string value;
  std::string held;
};

class StringWriter : public ::testing::TestWithParam<StringRule> {};

TEST_P(StringWriter, StoresTheNormalisedValue) {
  const StringRule& rule = GetParam();
  TProtokoll log(nullptr);
  (log.*rule.set)(rule.value);
  EXPECT_EQ((log.*rule.get)(), rule.held);
}

constexpr auto kSuffix = &TProtokoll::SetBackupsuffix;
constexpr auto kFilename = &TProtokoll::SetFilename;
constexpr auto kPath = &TProtokoll::SetPath;

INSTANTIATE_TEST_SUITE_P(
    Rules, StringWriter,
    ::testing::Values(
        StringRule{"Backupsuffix_Empty_GivesBAK", kSuffix, &TProtokoll::Backupsuffix, "", "BAK"},
        StringRule{"Backupsuffix_FourCharacters_GivesBAK", kSuffix, &TProtokoll::Backupsuffix,
                   "SAVE", "BAK"},
        StringRule{"Backupsuffix_Long_GivesBAK", kSuffix, &TProtokoll::Backupsuffix, "SICHERUNG",
                   "BAK"},
        StringRule{"Backupsuffix_OneCharacter_Kept", kSuffix, &TProtokoll::Backupsuffix, "B", "B"},
        StringRule{"Backupsuffix_LowerCase_Kept", kSuffix, &TProtokoll::Backupsuffix, "old", "old"},
        StringRule{"Backupsuffix_AnyCharacter_Kept", kSuffix, &TProtokoll::Backupsuffix, "\\ \xE4",
                   "\\ \xE4"},
        StringRule{"Filename_Empty_GivesDefault", kFilename, &TProtokoll::Filename, "",
                   "PROTOKOL.TXT"},
        StringRule{"Filename_TwelveCharacters_Kept", kFilename, &TProtokoll::Filename,
                   "ABCDEFGH.TXT", "ABCDEFGH.TXT"},
        StringRule{"Filename_ThirteenCharacters_GivesDefault", kFilename, &TProtokoll::Filename,
                   "ABCDEFGHI.TXT", "PROTOKOL.TXT"},
        StringRule{"Filename_OneCharacter_Kept", kFilename, &TProtokoll::Filename, "A", "A"},
        StringRule{"Filename_BackslashInside_Kept", kFilename, &TProtokoll::Filename, "LOG\\A.TXT",
                   "LOG\\A.TXT"},
        // The bounds that protokoll_limits.h publishes.
        StringRule{"Filename_PublishedShortest_Kept", kFilename, &TProtokoll::Filename,
                   std::string(protokoll::kMinFilename, 'A'),
                   std::string(protokoll::kMinFilename, 'A')},
        StringRule{"Filename_PublishedLongest_Kept", kFilename, &TProtokoll::Filename,
                   std::string(protokoll::kMaxFilename, 'A'),
                   std::string(protokoll::kMaxFilename, 'A')},
        StringRule{"Filename_PastThePublishedLongest_GivesThePublishedDefault", kFilename,
                   &TProtokoll::Filename, std::string(protokoll::kMaxFilename + 1, 'A'),
                   std::string(protokoll::kDefaultFilename)},
        StringRule{"Backupsuffix_PublishedShortest_Kept", kSuffix, &TProtokoll::Backupsuffix,
                   std::string(protokoll::kMinSuffix, 'B'),
                   std::string(protokoll::kMinSuffix, 'B')},
        StringRule{"Backupsuffix_PublishedLongest_Kept", kSuffix, &TProtokoll::Backupsuffix,
                   std::string(protokoll::kMaxSuffix, 'B'),
                   std::string(protokoll::kMaxSuffix, 'B')},
        StringRule{"Backupsuffix_PastThePublishedLongest_GivesThePublishedDefault", kSuffix,
                   &TProtokoll::Backupsuffix, std::string(protokoll::kMaxSuffix + 1, 'B'),
                   std::string(protokoll::kDefaultSuffix)},
        StringRule{"Path_DriveAndBackslash_LosesTheBackslash", kPath, &TProtokoll::Path, "C:\\",
                   "C:"},
        StringRule{"Path_LoneBackslash_GivesDot", kPath, &TProtokoll::Path, "\\", "."},
        StringRule{"Path_Empty_GivesDot", kPath, &TProtokoll::Path, "", "."},
        StringRule{"Path_TwoTrailingBackslashes_KeepsOne", kPath, &TProtokoll::Path, "C:\\LOG\\\\",
                   "C:\\LOG\\"},
        StringRule{"Path_TrailingSlash_Kept", kPath, &TProtokoll::Path, "/var/log/", "/var/log/"},
        StringRule{"Path_MissingDirectory_Kept", kPath, &TProtokoll::Path, "D:\\GIBTS\\NICHT",
                   "D:\\GIBTS\\NICHT"}),
    protokoll_test::CaseName());

// --- Count and Linelength -------------------------------------------------

struct NumberRule {
  const char* name;
  std::int64_t value;
  std::int64_t held;
};

class CountWriter : public ::testing::TestWithParam<NumberRule> {};

TEST_P(CountWriter, StoresTheBoundedValue) {
  TProtokoll log(nullptr);
  log.SetCount(static_cast<std::int32_t>(GetParam().value));
  EXPECT_EQ(log.Count(), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, CountWriter,
    ::testing::Values(
        NumberRule{"Smallest", INT32_MIN, 1024}, NumberRule{"MinusOne", -1, 1024},
        NumberRule{"Zero", 0, 1024}, NumberRule{"JustBelowTheBound", 1023, 1024},
        NumberRule{"TheBound", 1024, 1024}, NumberRule{"Between", 5000, 5000},
        NumberRule{"TheDefault", 32000, 32000}, NumberRule{"AboveTheDefault", 32001, 32001},
        NumberRule{"Largest", INT32_MAX, INT32_MAX},
        // The bounds that protokoll_limits.h publishes.
        NumberRule{"BelowThePublishedFloor", protokoll::kMinCount - 1, protokoll::kMinCount},
        NumberRule{"ThePublishedFloor", protokoll::kMinCount, protokoll::kMinCount},
        NumberRule{"ThePublishedCeiling", protokoll::kMaxCount, protokoll::kMaxCount}),
    protokoll_test::CaseName());

class LinelengthWriter : public ::testing::TestWithParam<NumberRule> {};

TEST_P(LinelengthWriter, StoresTheBoundedValue) {
  TProtokoll log(nullptr);
  log.SetLinelength(static_cast<std::uint8_t>(GetParam().value));
  EXPECT_EQ(log.Linelength(), GetParam().held);
}

INSTANTIATE_TEST_SUITE_P(
    Rules, LinelengthWriter,
    ::testing::Values(
        NumberRule{"Zero", 0, 20}, NumberRule{"JustBelowTheBound", 19, 20},
        NumberRule{"TheBound", 20, 20}, NumberRule{"TheDefault", 57, 57},
        NumberRule{"Largest", 255, 255},
        // The bounds that protokoll_limits.h publishes.
        NumberRule{"BelowThePublishedFloor", protokoll::kMinLinelength - 1,
                   protokoll::kMinLinelength},
        NumberRule{"ThePublishedFloor", protokoll::kMinLinelength, protokoll::kMinLinelength},
        NumberRule{"ThePublishedCeiling", protokoll::kMaxLinelength, protokoll::kMaxLinelength}),
    protokoll_test::CaseName());

// --- The bounds that programs check a value by ----------------------------

// A program that checks a value by protokoll_limits.h before it assigns it, or
// tells its users the rule, says what the component keeps.
TEST(PublishedBounds, AreTheDefaultsOfANewComponent) {
  const TProtokoll log(nullptr);
  EXPECT_EQ(log.Count(), protokoll::kDefaultCount);
  EXPECT_EQ(log.Linelength(), protokoll::kDefaultLinelength);
  EXPECT_EQ(log.Filename(), protokoll::kDefaultFilename);
  EXPECT_EQ(log.Backupsuffix(), protokoll::kDefaultSuffix);
}

TEST(PublishedBounds, TrimmedPathIsWhatPathKeeps) {
  TProtokoll log(nullptr);
  for (const std::string value : {"C:\\", "C:", "\\", "", "C:\\LOG\\\\", ".\\", "/var/log/"}) {
    log.SetPath(value);
    const std::string_view trimmed = protokoll::TrimmedPath(value);
    EXPECT_EQ(log.Path(), trimmed.empty() ? "." : trimmed) << value;
  }
}

// --- Text: filter, then cut -----------------------------------------------

struct TextRule {
  const char* name;
  std::uint8_t linelength;
  std::string value;
  std::string held;
};

class TextWriter : public ::testing::TestWithParam<TextRule> {};

TEST_P(TextWriter, FiltersThenCutsThenStores) {
  const TextRule& rule = GetParam();
  TProtokoll log(nullptr);  // switched off: the entry itself is not the point here
  log.SetLinelength(rule.linelength);
  log.SetText(rule.value);
  EXPECT_EQ(log.Text(), rule.held);
}

const std::string k57(57, 'x');

INSTANTIATE_TEST_SUITE_P(
    Rules, TextWriter,
    ::testing::Values(
        TextRule{"TabReturnAndLineFeedVanish", 57, "Erste\t\r\nZweite", "ErsteZweite"},
        TextRule{"UmlautAndSharpSVanish", 57,
                 "Gr\xFC\xDF"
                 "e",
                 "Gre"},
        TextRule{"Bytes7FAnd80Remain", 57, "a\x7F\x80z", "a\x7F\x80z"},
        TextRule{"Bytes81AndUpVanish", 57, "a\x81\xA0\xFFz", "az"},
        TextRule{"SpaceRemainsBelowItVanishes", 57, "\x1F \x01", " "},
        TextRule{"OnlyControlCharacters_GiveEmpty", 57, "\t\r\n\x01\x1B", ""},
        TextRule{"LongerThanLinelength_Cut", 57, k57 + "yyy", k57},
        TextRule{"CutCountsOnlyKeptCharacters", 20, "\t\t\t\t\tabcdefghijklmnopqrst",
                 "abcdefghijklmnopqrst"},
        TextRule{"FilteredFirstThenCut", 20,
                 "\xFC"
                 "abcdefghij\n\nklmnopqrstuvwxyz",
                 "abcdefghijklmnopqrst"},
        TextRule{"LongestLinelength", 255, std::string(300, 'a'), std::string(255, 'a')}),
    protokoll_test::CaseName());

// --- Writing a property writes nothing ------------------------------------

using Properties = LogTest;

TEST_F(Properties, LoweringLinelengthCutsTextAndWritesNothing) {
  log_.SetEnabled(false);
  log_.SetText(std::string(57, 'x'));
  EXPECT_EQ(TakeCodes(), std::vector<std::int32_t>{TProtokoll::kNotLogging});
  log_.SetEnabled(true);

  log_.SetLinelength(30);
  EXPECT_EQ(log_.Text(), std::string(30, 'x'));
  log_.SetLinelength(57);
  EXPECT_EQ(log_.Text(), std::string(30, 'x'));  // what was cut stays cut

  EXPECT_TRUE(codes_.empty());
  EXPECT_FALSE(std::filesystem::exists(LogPath()));
}

TEST_F(Properties, TheUnchangedPropertiesWriteNothing) {
  log_.SetEnabled(false);
  log_.SetEnabled(true);
  log_.SetBackup(false);
  log_.SetAbout("Protokoll der Testreihe");
  log_.SetCount(1024);
  log_.SetPath(dir_.Name());
  EXPECT_TRUE(codes_.empty());
  EXPECT_EQ(ListDirectory(dir_.Path()), "");
  EXPECT_EQ(clock_.Reads(), 0u);
}

// Code 0: switched off, or nothing left to write. The text is still stored,
// and neither a missing nor an existing log file is touched.
struct NotLoggingCase {
  const char* name;
  bool enabled;
  std::string text;
  std::string held;
  bool log_exists;
};

class NotLogging : public LogTest, public ::testing::WithParamInterface<NotLoggingCase> {};

TEST_P(NotLogging, ReportsCode0AndTouchesNoFile) {
  const NotLoggingCase& c = GetParam();
  if (c.log_exists) WriteBytes(LogPath(), "vorher\r\n");
  log_.SetEnabled(c.enabled);

  log_.SetText(c.text);

  EXPECT_EQ(TakeCodes(), std::vector<std::int32_t>{TProtokoll::kNotLogging});
  EXPECT_EQ(log_.Text(), c.held);
  EXPECT_EQ(ListDirectory(dir_.Path()), c.log_exists ? "PROTOKOL.TXT" : "");
  if (c.log_exists) {
    EXPECT_EQ(ReadBytes(LogPath()), "vorher\r\n");
  }
  EXPECT_EQ(clock_.Reads(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NotLogging,
    ::testing::Values(
        NotLoggingCase{"Disabled", false, "Eintrag", "Eintrag", false},
        NotLoggingCase{"DisabledStillFiltersAndCuts", false, "\t" + std::string(60, 'a') + "\xE4",
                       std::string(57, 'a'), false},
        NotLoggingCase{"DisabledWithAnExistingLog", false, "Eintrag", "Eintrag", true},
        NotLoggingCase{"EmptyText", true, "", "", false},
        NotLoggingCase{"OnlyControlCharacters", true, "\r\n\t", "", false},
        NotLoggingCase{"OnlyRemovedCharactersWithAnExistingLog", true, "\xFC\xDF", "", true}),
    protokoll_test::CaseName());

}  // namespace
}  // namespace protokoll_test
