// The published description of TProtokoll: its properties in declaration
// order, which is also the order in which a stored description holds them.
#include <array>
#include <cstdint>

#include "classes/published_helpers.h"
#include "protokoll/protokoll.h"

namespace {

using classes::PropertyInfo;
using classes::PropertyKind;
using P = TProtokoll;

const std::array kProperties{
    PropertyInfo{.name = "About",
                 .type_name = "String",
                 .kind = PropertyKind::kString,
                 .stored = false,
                 .reader = "FAbout",
                 .writer = "FAbout",
                 .get = &classes::Getter<P, &P::About>,
                 .set = &classes::Setter<P, &P::SetAbout>},
    PropertyInfo{.name = "Backup",
                 .type_name = "Boolean",
                 .kind = PropertyKind::kBoolean,
                 .stored = true,
                 .declared_default = 1,
                 .reader = "FBackup",
                 .writer = "FBackup",
                 .get = &classes::Getter<P, &P::Backup>,
                 .set = &classes::Setter<P, &P::SetBackup>},
    PropertyInfo{.name = "Backupsuffix",
                 .type_name = "String",
                 .kind = PropertyKind::kString,
                 .stored = true,
                 .reader = "FBackupsuffix",
                 .writer = "SetBackupsuffix",
                 .get = &classes::Getter<P, &P::Backupsuffix>,
                 .set = &classes::Setter<P, &P::SetBackupsuffix>},
    PropertyInfo{.name = "Enabled",
                 .type_name = "Boolean",
                 .kind = PropertyKind::kBoolean,
                 .stored = true,
                 .declared_default = 1,
                 .reader = "FEnabled",
                 .writer = "FEnabled",
                 .get = &classes::Getter<P, &P::Enabled>,
                 .set = &classes::Setter<P, &P::SetEnabled>},
    PropertyInfo{.name = "Filename",
                 .type_name = "String",
                 .kind = PropertyKind::kString,
                 .stored = true,
                 .reader = "FFilename",
                 .writer = "SetFilename",
                 .get = &classes::Getter<P, &P::Filename>,
                 .set = &classes::Setter<P, &P::SetFilename>},
    classes::IntegerProperty<P, &P::Count, &P::SetCount>("Count", "FCount", "SetCount"),
    PropertyInfo{.name = "Linelength",
                 .type_name = "Byte",
                 .kind = PropertyKind::kInteger,
                 .stored = true,
                 .reader = "FLinelength",
                 .writer = "SetLinelength",
                 .min_value = 0,
                 .max_value = 255,
                 .get = &classes::Getter<P, &P::Linelength>,
                 .set = &classes::Setter<P, &P::SetLinelength>},
    PropertyInfo{.name = "Path",
                 .type_name = "String",
                 .kind = PropertyKind::kString,
                 .stored = true,
                 .reader = "FPath",
                 .writer = "SetPath",
                 .get = &classes::Getter<P, &P::Path>,
                 .set = &classes::Setter<P, &P::SetPath>},
    PropertyInfo{.name = "Text",
                 .type_name = "String",
                 .kind = PropertyKind::kString,
                 .stored = true,
                 .reader = "FText",
                 .writer = "SetText",
                 .get = &classes::Getter<P, &P::Text>,
                 .set = &classes::Setter<P, &P::SetText>},
    PropertyInfo{.name = "OnError",
                 .type_name = "TNotifyErrorEvent",
                 .kind = PropertyKind::kEvent,
                 .stored = true,
                 .reader = "FOnError",
                 .writer = "FOnError",
                 .event_type = typeid(TNotifyErrorEvent),
                 .set_event = &classes::EventSetter<P, TNotifyErrorEvent, &P::SetOnError>,
                 .event_assigned = &classes::EventAssigned<P, &P::OnError>},
};

}  // namespace

const classes::ClassInfo& TProtokoll::StaticClass() {
  static const classes::ClassInfo info{
      .name = "TProtokoll",
      .parent = &classes::TComponent::StaticClass(),
      .properties = kProperties,
      .create = &classes::Create<P>,
  };
  return info;
}

const classes::ClassInfo& TProtokoll::Class() const {
  return StaticClass();
}
