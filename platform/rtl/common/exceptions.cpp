#include "protokoll/rtl/exceptions.h"

#include <string>

namespace rtl {

EInOutError::EInOutError(int error_code)
    : Exception(InOutErrorMessage(error_code)), error_code_(error_code) {}

std::string InOutErrorMessage(int error_code) {
  // Windows-1252: \xFC is u-umlaut, \xF6 o-umlaut, \xE4 a-umlaut.
  switch (error_code) {
    case 2:
      return "Datei nicht gefunden";
    case 3:
      return "Ung\xFCltiger Dateiname";
    case 4:
      return "Zu viele Dateien ge\xF6"
             "ffnet";
    case 5:
      return "Dateizugriff verweigert";
    case 100:
      return "Lesen nach Dateiende (EOF)";
    case 101:
      return "Kapazit\xE4t der Diskette/Festplatte ersch\xF6pft";
    case 106:
      return "Ung\xFCltige numerische Eingabe";
    default:
      return "I/O-Fehler " + std::to_string(error_code);
  }
}

}  // namespace rtl
