// The published description of TProtokoll: its properties in declaration
// order, which is also the order in which a stored description holds them.
#include <array>

#include "protokoll/classes/published_helpers.h"
#include "protokoll/protokoll.h"

namespace {

using P = TProtokoll;

// A stored description records, in this order: Backup and Enabled only when
// False (their declared default is True), Backupsuffix, Filename, Path and
// Text when not empty, Count and Linelength always (they have no declared
// default), OnError when assigned, by its handler's name. About is never
// recorded. Backupsuffix, Filename, Count, Linelength, Path and Text go
// through writers that normalise the value; About, Backup, Enabled and OnError
// store it unchanged.
constexpr std::array kProperties{
    classes::StringProperty<&P::SetAbout>("About"),
    classes::BooleanProperty<&P::SetBackup>("Backup"),
    classes::StringProperty<&P::SetBackupsuffix>("Backupsuffix"),
    classes::BooleanProperty<&P::SetEnabled>("Enabled"),
    classes::StringProperty<&P::SetFilename>("Filename"),
    classes::IntegerProperty<&P::SetCount>("Count"),
    classes::IntegerProperty<&P::SetLinelength>("Linelength", classes::kByte),
    classes::StringProperty<&P::SetPath>("Path"),
    classes::StringProperty<&P::SetText>("Text"),
    classes::EventProperty<&P::SetOnError>("OnError", "TNotifyErrorEvent"),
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
