#include <algorithm>
#include <climits>

#include "forms/controls.h"
#include "forms/form.h"

namespace forms {

// TabOrder 1, -1, 0 in creation order B1, B2, B3 => B3, B1, B2
std::vector<TControl*> FocusOrder(const TForm& form) {
  std::vector<TControl*> order;
  for (TControl* control : form.Controls()) {
    if (control->CanFocus()) order.push_back(control);
  }
  const auto place = [](const TControl* control) {
    return control->TabOrder() < 0 ? INT_MAX : control->TabOrder();
  };
  std::stable_sort(order.begin(), order.end(),
                   [&place](const TControl* a, const TControl* b) { return place(a) < place(b); });
  return order;
}

}  // namespace forms
