#include "accounts/AccountScreens.h"

#include "accounts/BankEntry.h"
#include "accounts/MasterChecks.h"
#include "accounts/QuickEntry.h"
#include "accounts/VoucherEntry.h"
#include "accounts/frmAccounts.h"
#include "accounts/frmAccountsGroup.h"
#include "accounts/frmAddressBook.h"
#include "accounts/frmBankEntry.h"
#include "accounts/frmBillSundry.h"
#include "accounts/frmOpeningBalances.h"
#include "accounts/frmPayment.h"
#include "accounts/frmQuickPayment.h"
#include "accounts/frmStateList.h"
#include "accounts/frmStdNarration.h"
#include "accounts/frmUpdateMasterBalance.h"
#include "accounts/frmVoucherNumbering.h"
#include "common/Documents.h"
#include "common/MasterRefresh.h"
#include "common/Screens.h"
#include "common/SharedRoutines.h"
#include "ui/FaceButton.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTimer>

#include <algorithm>

namespace vantrel {


bool within(QObject* target, const QWidget* box) {
    auto* t = qobject_cast<QWidget*>(target);
    return t && (t == box || box->isAncestorOf(t));
}

void refreshCaller(const QString& tag, const QStringList& table) {
    if (!table.contains(tag, Qt::CaseSensitive)) return;
    try {
        MasterRefresh::notify(tag);
    } catch (...) {
        // A loader that fails leaves its list as it was; closing goes on.
        logCaught(QStringLiteral("refreshing the lists of '%1'").arg(tag));
    }
}

namespace {

class DropListOnEntry : public QObject {
public:
    DropListOnEntry(QComboBox* box, double widthFactor)
        : QObject(box), box_(box), view_(box->view()), widthFactor_(widthFactor) {
        view_->installEventFilter(this);  // after the list's own filter, so it sees keys first
        box->installEventFilter(this);
        if (box->lineEdit()) box->lineEdit()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        QAbstractItemView* view = view_;
        if (watched == view) return viewKey(view, event);
        if (event->type() == QEvent::FocusIn) {
            const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
            if (why != Qt::PopupFocusReason && why != Qt::ActiveWindowFocusReason) {
                // The first key typed replaces the proposed text, with or without the list open.
                if (box_->lineEdit()) box_->lineEdit()->selectAll();
                QTimer::singleShot(0, box_, [this] { drop(); });
            }
        } else if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
            if (view->isVisible()) box_->hidePopup();
        }
        return false;
    }

private:
    void drop() {
        if (!box_->hasFocus() || view_->isVisible() || box_->count() == 0 || !box_->isEnabled()) return;
        box_->showPopup();
        if (widthFactor_ > 1.0) {
            QWidget* popup = view_->window();
            popup->resize(static_cast<int>(box_->width() * widthFactor_), popup->height());
        }
    }

    // Closes the list and gives the window back its focus (a platform may have made the list the
    // active window).
    void closeList() {
        box_->hidePopup();
        box_->window()->activateWindow();
    }

    bool viewKey(QAbstractItemView* view, QEvent* event) {
        if (event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) return false;
        auto* key = static_cast<QKeyEvent*>(event);
        QWidget* target = box_->lineEdit() ? static_cast<QWidget*>(box_->lineEdit()) : box_;
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && view->isVisible()) {
            if (event->type() == QEvent::KeyPress) return true;
            if (view->currentIndex().isValid()) box_->setCurrentIndex(view->currentIndex().row());
            closeList();
            QCoreApplication::postEvent(target, new QKeyEvent(QEvent::KeyPress, key->key(), key->modifiers()));
            return true;
        }
        // A box that takes typing: the key goes to the text, which the first key replaces (keys that
        // still reach the list while it closes go on to the text).
        const bool typing = !key->text().isEmpty() && key->text().at(0).isPrint() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (box_->lineEdit() && event->type() == QEvent::KeyPress && (typing || key->key() == Qt::Key_Backspace)) {
            const bool first = view->isVisible();
            closeList();
            box_->lineEdit()->setFocus(Qt::PopupFocusReason);
            if (typing && first) box_->lineEdit()->selectAll();
            QKeyEvent copy(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(box_->lineEdit(), &copy);
            return true;
        }
        return false;
    }

    QComboBox* box_;
    QAbstractItemView* view_;
    double widthFactor_;
};

} // namespace

TabSettings::TabSettings(QWidget* screen, const std::vector<Field>& fields, int columns)
    : QGroupBox(QStringLiteral("Tab Settings"), screen) {
    setObjectName(QStringLiteral("fraSettings"));
    auto* grid = new QGridLayout(this);
    int i = 0;
    for (const auto& [caption, field] : fields) {
        auto* box = new QCheckBox(QLatin1String(caption), this);
        box->setObjectName(QStringLiteral("chkTab(%1)").arg(i));
        box->setChecked(true);
        boxes_.emplace_back(box, field);
        grid->addWidget(box, i / columns, i % columns);
        ++i;
    }
    auto* apply = newScreenButton(QStringLiteral("&Apply"), this);
    apply->setObjectName(QStringLiteral("cmdApply"));
    grid->addWidget(apply, (i + columns - 1) / columns, columns - 1);
    connect(apply, &FaceButton::clicked, this, &TabSettings::apply);
    hide();
}

void TabSettings::open() {
    show();
    if (!boxes_.empty()) boxes_.front().first->setFocus();
}

void TabSettings::apply() {
    for (const auto& [box, field] : boxes_)
        if (field) field->setFocusPolicy(box->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
    hide();
}

void dropListOnEntry(QComboBox* box, double widthFactor) { new DropListOnEntry(box, widthFactor); }

void registerAccountScreens() {
    Screens::registerScreen<frmAccounts>();
    Screens::registerScreen<frmAddressBook>();
    Screens::registerScreen<frmAccountsGroup>();
    Screens::registerScreen<frmOpeningBalances>();
    Screens::registerScreen<frmStdNarration>();
    Screens::registerScreen<frmVoucherNumbering>();
    Screens::registerScreen<frmBillSundry>();
    Screens::registerScreen<frmStateList>();
    Screens::registerScreen<frmPayment>();
    Screens::registerScreen<frmBankEntry>();
    Screens::registerScreen<frmQuickPayment>();
    Screens::registerScreen<frmUpdateMasterBalance>();
    for (const QString& kind : generalVoucherKinds())
        Documents::registerOpener(kind, [](qint64 id) { Screens::get<frmPayment>()->LoadJournalVoucherForEdit(id); });
    for (const QString& code : bankEntryCodes())
        Documents::registerOpener(code, [](qint64 id) { Screens::get<frmBankEntry>()->LoadBankEntryForEdit(id); });
    for (const QString& kind : quickEntryKinds())
        Documents::registerOpener(kind, [](qint64 id) { Screens::get<frmQuickPayment>()->LoadQuickPaymentForEdit(id); });
}

} // namespace vantrel
