#pragma once
// The cheque date of the bank and quick entries: typed and shown as "dd-MM-yyyy", stored as ISO text.

#include <QDate>
#include <QString>

namespace vantrel {

// The date typed into the cheque date box `focus`: an empty box is no date (a null QDate); a date
// without its year takes `year`; text that is no date is refused with "Date not valid!!!", the
// focus going back to that box.
QDate typedChequeDate(const QString& typed, int year, const QString& focus);

// A stored cheque date as the screens, lists and prints show it; text that is no date (kept by an
// earlier build) is shown as it was stored.
QString shownChequeDate(const QString& stored);

} // namespace vantrel
