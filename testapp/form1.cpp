#include "form1.h"

#include <string_view>

#include "forms/dialogs.h"
#include "protokoll/classes/published.h"

TForm1* Form1 = nullptr;

namespace {

constexpr std::string_view kStartText = "Testeintrag fuer die PROTOKOL.TXT";

// The message for each code of TProtokoll::ErrorCode; Windows-1252, so \xFC is
// u-umlaut, \xF6 o-umlaut and \xDF sharp s. The two that may mean a
// write-protected file break the line with a single line feed. Any other code
// gives the empty text.
std::string_view ErrorMessage(std::int32_t code) {
  switch (code) {
    case TProtokoll::kNotLogging:
      return "Protokolldatei wird nicht gef\xFChrt!";
    case TProtokoll::kCreateFailed:
      return "Fehler beim Erzeugen der Protokolldatei!";
    case TProtokoll::kSizeFailed:
      return "Fehler beim Ermitteln der Protokolldateigr\xF6\xDF"
             "e!";
    case TProtokoll::kDeleteFailed:
      return "Fehler beim L\xF6schen der Sicherheits-Protokolldatei!\n"
             "Datei moeglicherweise schreibgeschuetzt!";
    case TProtokoll::kRenameFailed:
      return "Fehler beim Umbenennen der Protokolldatei!";
    case TProtokoll::kAppendFailed:
      return "Fehler beim Schreiben in die Protokolldatei!";
    case TProtokoll::kOpenFailed:
      return "Fehler beim Zugriff auf die Protokolldatei!\n"
             "Datei moeglicherweise schreibgeschuetzt!";
    default:
      return {};
  }
}

}  // namespace

TForm1::TForm1(classes::TComponent* owner) : TForm(owner) {
  // The description names the component's class; the class library registers
  // its own controls.
  classes::RegisterClass(TProtokoll::StaticClass());
}

void TForm1::FormCreate(classes::TObject*) {
  // A component read from a description starts switched off.
  Protokoll1->SetEnabled(true);
  Edit1->SetText(kStartText);
}

void TForm1::Button1Click(classes::TObject*) {
  Protokoll1->SetText(Edit1->Text());
}

void TForm1::Button2Click(classes::TObject*) {
  Close();
}

void TForm1::Protokoll1Error(std::int32_t FehlerCode) {
  forms::ShowMessage(ErrorMessage(FehlerCode));
}
