#include "read_errors.h"

#include <string>

#include "protokoll/classes/description_reader.h"

namespace classes::detail {

void FailAtLine(std::size_t line, std::string_view reason) {
  throw EReadError("Beschreibung, Zeile " + std::to_string(line) + ": " + std::string(reason));
}

void FailReading(std::string_view object_name, std::string_view setting_name,
                 std::string_view reason) {
  std::string message = "Fehler beim Lesen von ";
  message += object_name;
  if (!setting_name.empty()) {
    message += '.';
    message += setting_name;
  }
  message += ": ";
  message += reason;
  throw EReadError(std::move(message));
}

}  // namespace classes::detail
