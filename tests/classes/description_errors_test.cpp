// What the reader raises for a description that it cannot apply: the message
// names the object and the setting (or, for a fault in the text, the line).
#include <gtest/gtest.h>

#include <string>

#include "named_cases.h"
#include "protokoll/classes/description_reader.h"
#include "test_classes.h"

namespace {

using protokoll_test::PrintTo;

using classes_test::TTestForm;

std::string ReadError(classes::TComponent& root, const std::string& description) {
  try {
    classes::ReadComponent(root, description);
  } catch (const classes::EReadError& error) {
    return error.Message();
  }
  return "(read without error)";
}

// One setting placed into one of the three objects of a small form.
struct SettingCase {
  const char* name;
  const char* object;  // Form1, Panel1 or Counter1
  const char* setting;
  const char* message;
};
std::string FormWith(const SettingCase& c) {
  const auto line = [&c](std::string_view object) {
    return object == c.object ? "    " + std::string(c.setting) + "\n" : std::string();
  };
  return "object Form1: TTestForm\n" + line("Form1") + "  object Panel1: TTestControl\n" +
         line("Panel1") +
         "  end\n"
         "  object Counter1: TTestCounter\n" +
         line("Counter1") +
         "  end\n"
         "end\n";
}

class SettingFaults : public ::testing::TestWithParam<SettingCase> {};

TEST_P(SettingFaults, NameTheObjectAndTheSetting) {
  TTestForm form;
  EXPECT_EQ(ReadError(form, FormWith(GetParam())), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, SettingFaults,
    ::testing::Values(
        SettingCase{"UnknownProperty", "Panel1", "Colour = clRed",
                    "Fehler beim Lesen von Panel1.Colour: Eigenschaft Colour existiert nicht"},
        SettingCase{"UnknownPropertyOfAnObjectProperty", "Panel1", "Font.Size = 8",
                    "Fehler beim Lesen von Panel1.Font.Size: Eigenschaft Size existiert nicht"},
        SettingCase{"DotAfterAPlainProperty", "Panel1", "Caption.Size = 8",
                    "Fehler beim Lesen von Panel1.Caption.Size: "
                    "Eigenschaft Caption hat keine Eigenschaften"},
        SettingCase{
            "ValueForAnObjectProperty", "Panel1", "Font = 8",
            "Fehler beim Lesen von Panel1.Font: ung\xFCltiger Wert f\xFCr den Typ TTestFont"},
        SettingCase{"UnknownHandler", "Counter1", "OnOverflow = Counter2Overflow",
                    "Fehler beim Lesen von Counter1.OnOverflow: "
                    "Methode Counter2Overflow existiert nicht"},
        SettingCase{"HandlerOfAnotherEventType", "Counter1", "OnOverflow = FormCreate",
                    "Fehler beim Lesen von Counter1.OnOverflow: "
                    "Methode FormCreate passt nicht zum Typ TTestCountEvent"},
        SettingCase{"HandlerNamedAsAString", "Panel1", "OnClick = 'Panel1Click'",
                    "Fehler beim Lesen von Panel1.OnClick: "
                    "ung\xFCltiger Wert f\xFCr den Typ TTestNotify"},
        SettingCase{
            "StringForABoolean", "Panel1", "Visible = 'False'",
            "Fehler beim Lesen von Panel1.Visible: ung\xFCltiger Wert f\xFCr den Typ Boolean"},
        SettingCase{
            "IntegerForAString", "Form1", "Caption = 12",
            "Fehler beim Lesen von Form1.Caption: ung\xFCltiger Wert f\xFCr den Typ TCaption"},
        SettingCase{
            "BooleanForAnInteger", "Panel1", "Width = True",
            "Fehler beim Lesen von Panel1.Width: ung\xFCltiger Wert f\xFCr den Typ Integer"},
        SettingCase{
            "SetForAnInteger", "Panel1", "Width = []",
            "Fehler beim Lesen von Panel1.Width: ung\xFCltiger Wert f\xFCr den Typ Integer"},
        SettingCase{
            "NameForAString", "Form1", "Caption = clRed",
            "Fehler beim Lesen von Form1.Caption: ung\xFCltiger Wert f\xFCr den Typ TCaption"},
        SettingCase{
            "UnknownNameForAnInteger", "Panel1", "Font.Color = clPurple",
            "Fehler beim Lesen von Panel1.Font.Color: clPurple ist kein Wert des Typs TColor"},
        SettingCase{"ByteAboveItsRange", "Counter1", "Limit = 256",
                    "Fehler beim Lesen von Counter1.Limit: "
                    "256 liegt au\xDF"
                    "erhalb des Bereichs 0..255 des Typs Byte"},
        SettingCase{"ByteBelowItsRange", "Counter1", "Limit = -1",
                    "Fehler beim Lesen von Counter1.Limit: "
                    "-1 liegt au\xDF"
                    "erhalb des Bereichs 0..255 des Typs Byte"},
        SettingCase{"DesignPositionBeyondAWord", "Counter1", "Left = 32768",
                    "Fehler beim Lesen von Counter1.Left: "
                    "32768 liegt au\xDF"
                    "erhalb des Bereichs -32768..32767 des Typs SmallInt"}),
    protokoll_test::CaseName());

// Faults in the objects themselves: their classes, names and references.
struct ObjectCase {
  const char* name;
  const char* description;
  const char* message;
};
class ObjectFaults : public ::testing::TestWithParam<ObjectCase> {};

TEST_P(ObjectFaults, NameTheObject) {
  TTestForm form;
  EXPECT_EQ(ReadError(form, GetParam().description), GetParam().message);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, ObjectFaults,
    ::testing::Values(
        ObjectCase{"RootOfAnotherClass", "object Form1: TBareForm\nend\n",
                   "Fehler beim Lesen von Form1: "
                   "die Beschreibung gilt der Klasse TBareForm, nicht TTestForm"},
        ObjectCase{"UnknownClass", "object Form1: TTestForm\n object Panel1: TPanel\n end\nend\n",
                   "Fehler beim Lesen von Form1.Panel1: Klasse TPanel nicht gefunden"},
        ObjectCase{"ClassThatIsNoComponent",
                   "object Form1: TTestForm\n object Panel1: TTestFont\n end\nend\n",
                   "Fehler beim Lesen von Form1.Panel1: Klasse TTestFont ist keine Komponente"},
        ObjectCase{"NoPublishedReference",
                   "object Form1: TTestForm\n object Panel2: TTestControl\n end\nend\n",
                   "Fehler beim Lesen von Form1.Panel2: Feld Panel2 existiert nicht"},
        ObjectCase{"ReferenceOfAnotherClass",
                   "object Form1: TTestForm\n object Counter1: TTestControl\n end\nend\n",
                   "Fehler beim Lesen von Form1.Counter1: "
                   "Feld Counter1 hat den Typ TTestCounter, nicht TTestControl"},
        ObjectCase{"NameTakenTwice",
                   "object Form1: TTestForm\n object Panel1: TTestControl\n end\n"
                   " object Panel1: TTestControl\n end\nend\n",
                   "Fehler beim Lesen von Form1.Panel1: "
                   "eine Komponente namens Panel1 existiert bereits"}),
    protokoll_test::CaseName());

TEST(Reader, ARootThatHasANameTakesOnlyADescriptionOfThatName) {
  TTestForm form;
  form.SetName("Main");
  EXPECT_EQ(ReadError(form, "object Form1: TTestForm\nend\n"),
            "Fehler beim Lesen von Form1: die Beschreibung gilt nicht Main");
  EXPECT_EQ(ReadError(form, "object Main: TTestForm\nend\n"), "(read without error)");
}

// Faults in the text, found before anything is made or set.
struct TextCase {
  const char* name;
  const char* description;
  const char* message;
};
class TextFaults : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextFaults, NameTheLine) {
  classes_test::Journal().clear();
  TTestForm form;
  EXPECT_EQ(ReadError(form, GetParam().description), GetParam().message);
  EXPECT_TRUE(classes_test::Journal().empty()) << "nothing is set from a faulty text";
  EXPECT_EQ(form.ComponentCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Reader, TextFaults,
    ::testing::Values(
        TextCase{"Empty", "", "Beschreibung, Zeile 1: 'object' erwartet"},
        TextCase{"NoClass", "object Form1\nend\n", "Beschreibung, Zeile 2: ':' erwartet"},
        TextCase{"StringNotClosed", "object Form1: TTestForm\n  Caption = 'offen\nend\n",
                 "Beschreibung, Zeile 2: Zeichenkette nicht abgeschlossen"},
        TextCase{"CharacterCodeAbove255", "object Form1: TTestForm\n  Caption = 'a'#256\nend\n",
                 "Beschreibung, Zeile 2: Zeichencode 256 gr\xF6\xDF"
                 "er als 255"},
        TextCase{"NoEqualsSign", "object Form1: TTestForm\n  Caption 'a'\nend\n",
                 "Beschreibung, Zeile 2: '=' erwartet"},
        TextCase{"NoValue", "object Form1: TTestForm\n  Caption =\nend\n",
                 "Beschreibung, Zeile 3: Wert erwartet"},
        TextCase{"PlusWithoutString", "object Form1: TTestForm\n  Caption = 'a' + 5\nend\n",
                 "Beschreibung, Zeile 2: Zeichenkette nach '+' erwartet"},
        TextCase{"SetWithoutComma",
                 "object Form1: TTestForm\n"
                 "  object Panel1: TTestControl\n    Font.Style = [fsBold fsItalic]\n  end\nend\n",
                 "Beschreibung, Zeile 3: ',' erwartet"},
        TextCase{"NumberTooLarge",
                 "object Form1: TTestForm\n"
                 "  object Panel1: TTestControl\n    Width = 9223372036854775808\n  end\nend\n",
                 "Beschreibung, Zeile 3: Zahl zu gro\xDF"},
        TextCase{"LettersInANumber",
                 "object Form1: TTestForm\n"
                 "  object Panel1: TTestControl\n    Width = 12px\n  end\nend\n",
                 "Beschreibung, Zeile 3: ung\xFCltige Zahl"},
        TextCase{"UnexpectedCharacter", "object Form1: TTestForm\n  Caption = 'a';\nend\n",
                 "Beschreibung, Zeile 2: unerwartetes Zeichen ';'"},
        TextCase{"SettingAfterNestedObject",
                 "object Form1: TTestForm\n  object Panel1: TTestControl\n  end\n"
                 "  Caption = 'x'\nend\n",
                 "Beschreibung, Zeile 4: Einstellung nach einem eingebetteten Objekt"},
        TextCase{"NoEnd", "object Form1: TTestForm\n  Caption = 'a'\n",
                 "Beschreibung, Zeile 3: 'end' erwartet"},
        TextCase{"TextAfterTheEnd", "object Form1: TTestForm\nend\nend\n",
                 "Beschreibung, Zeile 3: Text nach dem abschlie\xDF"
                 "enden 'end'"}),
    protokoll_test::CaseName());

// Objects nested `levels` deep, the root being the first, one per line:
// Panel1 in Panel1 in ... in Form1.
std::string Nested(int levels) {
  std::string text = "object Form1: TTestForm\n";
  for (int level = 2; level <= levels; ++level) text += "object Panel1: TTestControl\n";
  for (int level = 1; level <= levels; ++level) text += "end\n";
  return text;
}

struct DepthCase {
  const char* name;
  int levels;
  const char* message;
  bool text_fault;  // found before anything is made
};
class NestingDepth : public ::testing::TestWithParam<DepthCase> {};

TEST_P(NestingDepth, IsBoundedAt64Levels) {
  classes_test::Journal().clear();
  TTestForm form;
  EXPECT_EQ(ReadError(form, Nested(GetParam().levels)), GetParam().message);
  EXPECT_EQ(classes_test::Journal().empty(), GetParam().text_fault);
}

// 64 levels pass the text and reach the objects, where the second Panel1
// stops them; one more is a fault in the text, and so are levels enough to
// exhaust the stack of an unbounded reader.
INSTANTIATE_TEST_SUITE_P(
    Reader, NestingDepth,
    ::testing::Values(DepthCase{"SixtyFourLevelsAreRead", 64,
                                "Fehler beim Lesen von Form1.Panel1: "
                                "eine Komponente namens Panel1 existiert bereits",
                                false},
                      DepthCase{"SixtyFiveLevelsNameTheLineOfTheDeepest", 65,
                                "Beschreibung, Zeile 65: "
                                "Objekte mehr als 64 Ebenen tief verschachtelt",
                                true},
                      DepthCase{"AHundredThousandLevels", 100000,
                                "Beschreibung, Zeile 65: "
                                "Objekte mehr als 64 Ebenen tief verschachtelt",
                                true}),
    protokoll_test::CaseName());

}  // namespace
