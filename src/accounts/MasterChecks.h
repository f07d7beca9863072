#pragma once
// What the account masters share: the refusal a save or delete raises (its box text, title and icon,
// and the box that takes the focus back), the fixed rows the code relies on, and name checks.

#include "platform/Database.h"
#include "platform/Errors.h"

#include <QMessageBox>
#include <QString>

namespace vantrel {

class MasterRefused : public Error {
public:
    MasterRefused(const QString& text, const QString& title = {}, QMessageBox::Icon icon = QMessageBox::Information,
                  const QString& focus = {})
        : Error(0, text), title_(title), icon_(icon), focus_(focus) {}
    QString text() const { return description(); }
    QString title() const { return title_; }
    QMessageBox::Icon icon() const { return icon_; }
    QString focus() const { return focus_; }  // object name of the box to go back to, empty to stay

private:
    QString title_;
    QMessageBox::Icon icon_;
    QString focus_;
};

// Text columns hold at most this many characters.
inline constexpr int kMaxNameLength = 255;

// Accounts and groups that postings, reports and the roll-over address by number.
bool isFixedAccount(qint64 accountId);
bool isFixedGroup(qint64 groupId);

// Refuses a name longer than a text column holds, naming the field in the message.
void checkLength(const QString& value, const QString& field, const QString& focus);

// Reads a typed amount: blank is 0; anything but a plain number (no grouping commas, no letters) is
// refused with "Enter Valid <field>", so "1,00,000.50" is never taken as 1.
double typedAmount(const QString& text, const QString& field, const QString& focus);

// The in-use check: refuses with `message` (title "Can't be Delete", critical icon) when `sql` with
// `params` finds a row.
void refuseWhenUsed(Database& db, const QString& sql, const Params& params, const QString& message,
                    const QString& focus = {});

} // namespace vantrel
