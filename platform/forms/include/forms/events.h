// The class library's plain notification event.
#pragma once

#include "classes/component.h"
#include "classes/method.h"

namespace forms {

using TNotifyEvent = classes::TMethod<void(classes::TObject* Sender)>;

}  // namespace forms
