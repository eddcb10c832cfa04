// The toolkit in use. Production code and tests go through the same pointer;
// nullptr stands for the windowing system's own back end.
#include "forms/toolkit.h"

#include <cstdlib>

#include "forms/form.h"

namespace forms {
namespace {

Toolkit* installed_toolkit = nullptr;

}  // namespace

Toolkit& CurrentToolkit() {
  return installed_toolkit ? *installed_toolkit : SystemToolkit();
}

Toolkit* SetToolkit(Toolkit* toolkit) {
  Toolkit* before = installed_toolkit;
  installed_toolkit = toolkit;
  return before;
}

int Toolkit::TextHeight(const TFont& font) {
  const int height = font.Height();
  return height < 0 ? (-height * 13 + 5) / 11 : height;
}

}  // namespace forms
