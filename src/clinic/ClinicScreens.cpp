/*
 * Gives the clinic master screens their common base, along with helpers for opening the account
 * master and reading a list's selection, and registers the screens. An opener puts its tag into a
 * screen's hidden box with setEntryFocus; the box holds it while the screen is open, and
 * closeEvent hands it to refreshCaller together with the tags the screen was made with. The widget
 * makers tie what they create to the screen and name it.
 */
#include "clinic/ClinicScreens.h"

#include "accounts/AccountScreens.h"
#include "accounts/frmAccounts.h"
#include "clinic/frmAdditional.h"
#include "clinic/frmDoctor.h"
#include "clinic/frmDoctorList.h"
#include "clinic/frmDoctorRateSetting.h"
#include "clinic/frmItems.h"
#include "clinic/frmNameMasters.h"
#include "clinic/frmSeries.h"
#include "clinic/frmServicesHead.h"
#include "clinic/frmShortCodes.h"
#include "clinic/frmTest.h"
#include "clinic/frmWardReport.h"
#include "common/ColumnWidths.h"
#include "common/EntryBehaviours.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "common/SharedRoutinesWidgets.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeWidget>

namespace vantrel {

ClinicMasterScreen::ClinicMasterScreen(const QString& name, const QString& caption, const QStringList& tags, QWidget* parent)
    : QWidget(parent), tags_(tags) {
    setObjectName(name);
    setWindowTitle(caption);
    // Created here so that setEntryFocus, entryFocus and closeEvent, which use the pointer
    // unchecked, find it in place.
    txtEntryFocus = hiddenBox(QStringLiteral("txtEntryFocus"));
}

void ClinicMasterScreen::setEntryFocus(const QString& tag) { txtEntryFocus->setText(tag); }
QString ClinicMasterScreen::entryFocus() const { return txtEntryFocus->text(); }

void ClinicMasterScreen::closeEvent(QCloseEvent* e) {
    // The caller is refreshed first, while the screen and its tag box are still intact, and the
    // base class then handles the close.
    refreshCaller(this, txtEntryFocus->text(), tags_);
    QWidget::closeEvent(e);
}

FaceButton* ClinicMasterScreen::button(const QString& name, const QString& caption) {
    FaceButton* b = newScreenButton(caption, this);
    b->setObjectName(name);
    return b;
}

FaceButton* ClinicMasterScreen::pictureButton(const QString& name, ButtonPicture picture, const QString& spoken) {
    FaceButton* b = newPictureButton(picture, spoken, this);
    b->setObjectName(name);
    return b;
}

QLineEdit* ClinicMasterScreen::box(const QString& name) { return namedBox(this, name); }

QLineEdit* ClinicMasterScreen::hiddenBox(const QString& name) {
    QLineEdit* b = namedBox(this, name);
    b->hide();
    return b;
}

QTreeWidget* ClinicMasterScreen::reportList(const QString& name, const QStringList& headers, const QList<int>& widths) {
    auto* l = new QTreeWidget(this);
    l->setObjectName(name);
    // Drops the space for expand arrows, so the tree reads as a flat table.
    l->setRootIsDecorated(false);
    l->setHeaderLabels(headers);
    setDesignedWidths(l, std::vector<int>(widths.begin(), widths.end()));
    SetListViewStripes(l, 16777215, kListStripeColour);
    showAllColumns(l);
    return l;
}

ErrorBoxStyle deleteErrorBox() { return {ErrorBoxStyle::Text::Standard, QMessageBox::Information, applicationTitle()}; }

frmAccounts* openAccountMaster(const QString& tag, const QString& group) {
    // Without a group of that name the master keeps the group it shows.
    frmAccounts* master = masterForNew<frmAccounts>([&group](frmAccounts* m) {
        // MatchFixedString compares the whole text and ignores letter case, so "doctors" finds
        // "Doctors" but "Doc" does not; findText gives -1 for no match.
        if (!group.isEmpty())
            if (auto* groups = m->findChild<QComboBox*>(QStringLiteral("cboAccountsGroupName")))
                if (const int i = groups->findText(group, Qt::MatchFixedString); i >= 0) groups->setCurrentIndex(i);
    });
    // masterForNew can give no screen; the tag is then not set and nullptr goes back to the
    // opener.
    if (master) master->setEntryFocus(tag);
    return master;
}

qint64 selectedKey(QTreeWidget* list) {
    QTreeWidgetItem* item = list->currentItem();
    // A first column that is empty or not a number also gives 0, so 0 means no usable row.
    return item ? item->text(0).toLongLong() : 0;
}

void registerClinicScreens() {
    Screens::registerScreen<frmWard>();
    Screens::registerScreen<frmBed>();
    Screens::registerScreen<frmItemCompany>();
    Screens::registerScreen<frmSeries>();
    Screens::registerScreen<frmDoctor>();
    Screens::registerScreen<frmDoctorList>();
    Screens::registerScreen<frmDoctorRateSetting>();
    Screens::registerScreen<frmServicesHead>();
    Screens::registerScreen<frmItems>();
    Screens::registerScreen<frmTest>();
    Screens::registerScreen<frmShortCodes>();
    Screens::registerScreen<frmAdditional>();
    Screens::registerScreen<frmWardReport>();
}

} // namespace vantrel
