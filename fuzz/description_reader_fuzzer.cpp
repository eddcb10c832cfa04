// The reader of stored descriptions on arbitrary bytes, read into the small
// published classes of the reader's tests (every kind of value, nested
// objects, events and references). Besides running clean under the
// sanitizers, the reading keeps its word:
// - it raises nothing but EReadError, whose message names a line or an object;
// - a fault in the text makes nothing and sets nothing;
// - Loaded runs on every object made, in creation order, once the whole text
//   has been read, and not at all when the reading fails.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "protokoll/classes/description_reader.h"
#include "test_classes.h"

namespace {

using classes_test::Journal;

void CheckLoaded(const classes::TComponent& root, bool read) {
  const std::vector<std::string>& journal = Journal();
  const std::size_t made = root.ComponentCount();
  if (read) {
    fuzz::Check(journal.size() >= made, "Loaded runs on every object made");
    for (std::size_t i = 0; i < made; ++i) {
      fuzz::Check(journal[journal.size() - made + i] == root.Components(i)->Name() + " Loaded",
                  "Loaded runs last, in creation order", root.Components(i)->Name());
    }
  } else {
    for (std::size_t i = 0; i < made; ++i) {
      for (const std::string& entry : journal) {
        fuzz::Check(entry != root.Components(i)->Name() + " Loaded",
                    "no Loaded after a failed reading", entry);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  Journal().clear();
  classes_test::TTestForm form;
  bool read = false;
  try {
    classes::ReadComponent(form, text);
    read = true;
  } catch (const classes::EReadError& error) {
    const std::string_view message = error.Message();
    const bool text_fault = message.starts_with("Beschreibung, Zeile ");
    fuzz::Check(text_fault || message.starts_with("Fehler beim Lesen von "),
                "EReadError names the line or the object", message);
    if (text_fault) {
      fuzz::Check(Journal().empty() && form.ComponentCount() == 0,
                  "a fault in the text makes and sets nothing", message);
    }
  }
  CheckLoaded(form, read);
  return 0;
}
