#include "accounts/AccountPickBox.h"

#include "common/EntryBehaviours.h"

#include <QComboBox>
#include <QLineEdit>
#include <QVariant>

namespace vantrel {

namespace {
const char* const kPickedId = "pickedId";
const char* const kPickedAs = "pickedAs";
} // namespace

void holdPick(QLineEdit* idBox, const AccountPick& pick) {
    idBox->setText(QString::number(pick.id));
    idBox->setProperty(kPickedId, pick.id);
    idBox->setProperty(kPickedAs, pick.pickedAs);
}

AccountPick heldPick(const QLineEdit* idBox) {
    AccountPick p{idBox->text().trimmed().toLongLong(), {}};
    // The name belongs to the id it was picked with: an id set since by a load is no pick.
    if (p.id > 0 && idBox->property(kPickedId).toLongLong() == p.id) p.pickedAs = idBox->property(kPickedAs).toString();
    return p;
}

void typedIsNoPick(QLineEdit* typedIn, QLineEdit* idBox) {
    QObject::connect(typedIn, &QLineEdit::textEdited, idBox, [idBox] { idBox->setProperty(kPickedAs, QString()); });
}

AccountPick listPick(const QComboBox* list) {
    const RowPick p = shownPick(list);
    if (!p.picked()) return {};
    return {p.id, p.name};
}

AccountPick boxPick(Database& db, const QComboBox* list, const QLineEdit* idBox, qint64 voucherId) {
    if (const AccountPick p = listPick(list); p.id > 0) return p;
    // Twins' name typed over a pick is no longer that pick.
    return heldAccountPick(db, list->currentText(), typedTwins(list) ? AccountPick{} : heldPick(idBox), voucherId);
}

} // namespace vantrel
