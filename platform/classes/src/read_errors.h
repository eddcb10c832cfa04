// The EReadError messages of the description reader.
#pragma once

#include <cstddef>
#include <string_view>

namespace classes::detail {

// A fault in the text: "Beschreibung, Zeile 3: '=' erwartet".
[[noreturn]] void FailAtLine(std::size_t line, std::string_view reason);

// A fault in what the text asks for, naming the object and the setting:
// "Fehler beim Lesen von Protokoll1.OnError: Methode Fehler existiert nicht".
[[noreturn]] void FailReading(std::string_view object_name, std::string_view setting_name,
                              std::string_view reason);

}  // namespace classes::detail
