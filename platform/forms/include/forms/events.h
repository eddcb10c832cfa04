// The class library's plain notification event.
#pragma once

#include "protokoll/classes/component.h"
#include "protokoll/classes/method.h"

namespace forms {

using TNotifyEvent = classes::TMethod<void(classes::TObject* Sender)>;

}  // namespace forms
