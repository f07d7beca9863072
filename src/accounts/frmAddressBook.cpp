/*
 * Lists accounts for look-up and passes the chosen one to the account master. The window's
 * construction ends with a first LoadList, and each change of the account or group text runs it
 * again, so the rows are read anew from the company database instead of being filtered in memory.
 * The account id travels in column 0 of each row, and a double-click reads it back from there to
 * open that account for editing. Starting a new account goes to the same master and closes this
 * window.
 */
#include "accounts/frmAddressBook.h"

#include "accounts/AccountMaster.h"
#include "accounts/AccountScreens.h"
#include "accounts/frmAccounts.h"
#include "common/ColumnWidths.h"
#include "common/Globals.h"
#include "platform/Numbers.h"
#include "common/EntryBehaviours.h"
#include "common/Screens.h"
#include "common/SharedRoutinesWidgets.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

frmAddressBook::frmAddressBook(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmAddressBook"));
    setWindowTitle(QStringLiteral("ADDRESS BOOK"));

    auto* filters = new QHBoxLayout;
    // Labels and boxes join the row in the order of the calls. The stretch of 1 goes to the boxes
    // alone, so they share the spare width evenly while the labels keep their own size.
    auto named = [&](const char* name, const char* label) {
        auto* b = new QLineEdit(this);
        b->setObjectName(QLatin1String(name));
        filters->addWidget(new QLabel(QLatin1String(label), this));
        filters->addWidget(b, 1);
        return b;
    };
    txtSearch = named("txtSearch", "Account");
    txtSearch1 = named("txtSearch1", "Group");
    txtSearch2 = named("txtSearch2", "Mobile ");

    LV1 = new QTreeWidget(this);
    LV1->setObjectName(QStringLiteral("LV1"));
    LV1->setRootIsDecorated(false);
    LV1->setUniformRowHeights(true);
    LV1->setSelectionBehavior(QAbstractItemView::SelectRows);
    LV1->setHeaderLabels({QStringLiteral("ID"), QStringLiteral("Account"), QStringLiteral("Group"), QStringLiteral("Op. Balance"),
                          QStringLiteral("City"), QStringLiteral("Moble")});
    setDesignedWidths(LV1, {0, 5000, 3000, 2000, 2000, 2200});
    // Column 3 holds the opening balance; its heading is right-aligned to stand over the figures
    // that LoadList aligns the same way.
    LV1->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    SetListViewStripes(LV1, 16777215, kListStripeColour);

    cmdNew = newScreenButton(QStringLiteral("&New"), this);
    cmdNew->setObjectName(QStringLiteral("cmdNew"));
    cmdPrint = newScreenButton(QStringLiteral("Print"), this);
    cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
    cmdclose = newPictureButton(ButtonPicture::Close, QStringLiteral("Close"), this);
    cmdclose->setObjectName(QStringLiteral("cmdclose"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (FaceButton* b : {cmdNew, cmdPrint, cmdclose}) buttons->addWidget(b);

    auto* outer = new QVBoxLayout(this);
    outer->addWidget(headerLabel(this, QStringLiteral("ADDRESS BOOK")));
    outer->addLayout(filters);
    outer->addWidget(LV1, 1);
    outer->addLayout(buttons);

    connect(txtSearch, &QLineEdit::textChanged, this, &frmAddressBook::LoadList);
    connect(txtSearch1, &QLineEdit::textChanged, this, &frmAddressBook::LoadList);
    connect(LV1, &QTreeWidget::itemDoubleClicked, this, &frmAddressBook::LV1_DblClick);
    connect(cmdNew, &FaceButton::clicked, this, &frmAddressBook::cmdNew_Click);
    connect(cmdclose, &FaceButton::clicked, this, &QWidget::close);
    (new KeyPreview(this))->setEscape([this] { close(); });

    showAllColumns(LV1);
    resize(1000, 520);
    move(0, 0);
    LoadList();
}

void frmAddressBook::LoadList() {
    // Declared outside the guarded call so that the old rows are cleared only once the new ones
    // have been read.
    std::vector<AccountRow> rows;
    // A failing filter leaves the list as it was.
    if (!runGuarded(this, [&] { rows = addressBookRows(CompanyDb, txtSearch->text(), txtSearch1->text()); })) return;
    LV1->clear();
    for (const AccountRow& r : rows) {
        // The cells must follow the order of the header labels, with the id first as plain digits,
        // because LV1_DblClick turns that text back into the number.
        auto* item = new QTreeWidgetItem({QString::number(r.accountId), r.name, r.groupName, numberText(r.opBal), r.city, r.phone});
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        LV1->addTopLevelItem(item);
    }
    showAllColumns(LV1);
}

void frmAddressBook::LV1_DblClick() {
    // There is no current item in an empty list, so nothing is opened then.
    QTreeWidgetItem* item = LV1->currentItem();
    if (!item) return;
    Screens::get<frmAccounts>()->LoadAccountForEdit(item->text(0).toLongLong());
}

void frmAddressBook::cmdNew_Click() {
    // The window closes whether or not a master was handed back to start the account in.
    if (auto* master = masterForNew<frmAccounts>()) master->StartNewAccount();
    close();
}

} // namespace vantrel
