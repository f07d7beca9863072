#pragma once
// A master window opened from an in-patient screen: the screen's caller tag goes into the master's
// hidden txtEntryFocus, and when that master closes the screen reloads the one list the master
// feeds. The last screen to open a master is the one it refreshes.
//
//   openMasterFor(this, Screens::show("frmBed"), "PatientReg", [this] { LoadAllBedName(); });

#include <QString>

#include <functional>

class QWidget;

namespace vantrel {

// Returns `master` (nullptr when there is none).
QWidget* openMasterFor(QWidget* opener, QWidget* master, const QString& tag, std::function<void()> refresh);

} // namespace vantrel
