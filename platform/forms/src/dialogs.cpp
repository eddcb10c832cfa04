#include "forms/dialogs.h"

#include "forms/application.h"
#include "forms/toolkit.h"

namespace forms {

void ShowMessage(std::string_view text) {
  const std::string title = Application != nullptr ? Application->Title() : std::string();
  CurrentToolkit().MessageBox(title, text, MessageBoxKind::kMessage);
}

}  // namespace forms
