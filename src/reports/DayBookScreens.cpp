/*
 * Builds the frame that the book and register windows stand on. The constructor makes the heading,
 * the row for dates and buttons and the key handling; a derived window then fills it through
 * addDates, addButtons and addRows. These calls append to the layouts, so their order is the order
 * on screen, and the pointers they set stay null until they run. The two pickers hold the period
 * that fromDate and toDate return, while the text boxes follow them by signal, by a PickerToBox
 * filter or by showDates.
 */
#include "reports/DayBookScreens.h"

#include "accounts/AccountScreens.h"
#include "common/Dialogs.h"
#include "common/EntryBehaviours.h"
#include "common/Globals.h"
#include "common/PeriodBoxes.h"
#include "common/RowsList.h"
#include "common/Screens.h"
#include "common/SharedRoutinesWidgets.h"
#include "messaging/SmsLog.h"
#include "platform/Dates.h"
#include "printing/Staging.h"
#include "printing/frmPrint1.h"
#include "reports/frmBankEntryRegister.h"
#include "reports/frmCashBankBook.h"
#include "reports/frmCashBookSummary.h"
#include "reports/frmDayBook.h"
#include "reports/frmDayBookDetailed.h"
#include "reports/frmLogBookParts.h"
#include "reports/frmMonthlySummary.h"
#include "reports/frmPaymentRegister.h"
#include "reports/frmQuickPaymentRegister.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"
#include "users/DatePickers.h"

#include <QDateEdit>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QCalendarWidget>
#include <QLineEdit>
#include <QProgressBar>
#include <QVBoxLayout>

namespace vantrel {

namespace {

// Writes the picker's date into its box on the picker's own event: its drop-down calendar closing
// (whether or not a day was chosen in it), or the focus leaving the picker for another control (the
// calendar opening is no leaving).
class PickerToBox : public QObject {
public:
    // The box is the filter's parent, so the filter goes with the box and needs no delete; Qt
    // drops a destroyed filter from the object it watched.
    PickerToBox(QDateEdit* picker, QLineEdit* box, QEvent::Type event) : QObject(box), picker_(picker), box_(box), event_(event) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != event_ || (event_ == QEvent::FocusOut && !leavesField(picker_, event))) return false;
        box_->setText(typedDate(picker_->date()));
        return false;
    }

private:
    QDateEdit* picker_;
    QLineEdit* box_;
    QEvent::Type event_;
};

} // namespace

BookScreen::BookScreen(const QString& name, const QString& caption, const QString& header, QWidget* parent)
    : QWidget(parent) {
    setObjectName(name);
    setWindowTitle(caption);
    lblHeader = new HeaderLabel(header, this);
    lblHeader->setObjectName(QStringLiteral("lblHeader"));
    QFont f = lblHeader->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    lblHeader->setFont(f);
    lblHeader->setAlignment(Qt::AlignCenter);
    body = new QVBoxLayout(this);
    body->addWidget(lblHeader);
    top = new QHBoxLayout;
    body->addLayout(top);
    // The lambda calls onKey when a key comes, after construction, so a derived window's override
    // is reached although the preview is made in the base constructor.
    keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e->key()); });
    keys->setEscape([this] { close(); });
    move(0, 0);
    resize(1000, 600);
}

void BookScreen::addDates(const QString& toBox, const TypedDateRules& rules, const std::pair<QString, QString>& captions) {
    const PeriodBoxes period = periodBoxes(this, {.toBox = toBox});
    txtFromDate = period.txtFromDate;
    txtToDate = period.txtToDate;
    dtpFromDate = period.dtpFromDate;
    dtpToDate = period.dtpToDate;
    // The To box's next stop is set after the dates are made (setAfterTo).
    // A To date taken by Enter moves on; one taken as the box is left goes where the desk went.
    typedPeriod(period, nullptr, {.rules = rules, .toAccepted = [this] {
                                      // Both pointers are read when the date is accepted, so
                                      // setAfterTo and addButtons may follow addDates, but one of
                                      // them must have run by then.
                                      if (txtToDate->hasFocus()) (afterTo_ ? afterTo_ : cmdOK)->setFocus(Qt::TabFocusReason);
                                  }});
    for (QLineEdit* b : {txtFromDate, txtToDate}) b->setMaximumWidth(100);
    top->addWidget(new QLabel(captions.first, this));
    top->addWidget(txtFromDate);
    top->addWidget(dtpFromDate);
    top->addWidget(new QLabel(captions.second, this));
    top->addWidget(txtToDate);
    top->addWidget(dtpToDate);
}

void BookScreen::boxesTake(BoxTakes from, BoxTakes to) {
    const std::pair<QDateEdit*, QLineEdit*> pairs[] = {{dtpFromDate, txtFromDate}, {dtpToDate, txtToDate}};
    const BoxTakes ways[] = {from, to};
    for (int i = 0; i < 2; ++i) {
        auto [picker, box] = pairs[i];
        if (ways[i] == BoxTakes::Change) continue;
        // Cuts each dateChanged connection whose receiver is the box; left in place, it would
        // write the box at every step in the picker, before the chosen event. From then on a date
        // set by code reaches the box through showDates.
        QObject::disconnect(picker, &QDateEdit::dateChanged, box, nullptr);
        // Leaving is seen on the picker itself, but a closing calendar shows as the hiding of the
        // popup window around it, so CloseUp needs a picker with its calendar popup switched on.
        if (ways[i] == BoxTakes::LostFocus) picker->installEventFilter(new PickerToBox(picker, box, QEvent::FocusOut));
        else picker->calendarWidget()->window()->installEventFilter(new PickerToBox(picker, box, QEvent::Hide));
    }
}

void BookScreen::showDates() {
    txtFromDate->setText(typedDate(dtpFromDate->date()));
    txtToDate->setText(typedDate(dtpToDate->date()));
}

// Appended like the rest, so without `into` it lies under the list only when addRows has run
// before.
void BookScreen::addProgressBar(QBoxLayout* into) {
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->hide();
    (into ? into : body)->addWidget(ProgressBar1);
}

void BookScreen::addButtons(bool print, bool pictureClose) {
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    top->addWidget(cmdOK);
    if (print) {
        cmdPrint = newScreenButton(QStringLiteral("&Print"), this);
        cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
        top->addWidget(cmdPrint);
    }
    cmdClose = pictureClose ? newPictureButton(ButtonPicture::Close, QStringLiteral("Close"), this)
                            : newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    top->addWidget(cmdClose);
    top->addStretch(1);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
}

RowsList* BookScreen::addRows(const QString& name, std::initializer_list<ListColumn> columns) {
    std::vector<RowsColumn> shown;
    // The right flag wins when a column sets centre too.
    for (const ListColumn& c : columns)
        shown.push_back({QLatin1String(c.header), c.twips, c.right ? Qt::AlignRight : c.centre ? Qt::AlignHCenter : Qt::AlignLeft});
    auto* list = new RowsList(name, shown, this);
    list->setFirstRowCurrent(true);
    body->addWidget(list, 1);
    return list;
}

QDate BookScreen::fromDate() const { return dtpFromDate->date(); }
QDate BookScreen::toDate() const { return dtpToDate->date(); }

void BookScreen::setPeriod(const QDate& from, const QDate& to) {
    setPickerDate(dtpFromDate, from);
    setPickerDate(dtpToDate, to);
}

void BookScreen::setDefaultDates(bool fromAtYearStart) {
    guarded([&] {
        // This comes first because the From date may be taken from the bounds it sets. With a year
        // from 1 April and a latest voucher of 20 June, From becomes 1 April when fromAtYearStart
        // is set and 20 June otherwise; To is 20 June both times.
        datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
        const QDate latest = latestVoucherDayOrToday(CompanyDb);
        setPickerDate(dtpToDate, latest);
        if (fromAtYearStart) setPickerDate(dtpFromDate, dtpFromDate->minimumDate());
        else setPickerDate(dtpFromDate, latest);
    });
    // Runs after a failed read too, so the boxes match whatever the pickers hold; a picker set to
    // the date it already has emits no dateChanged.
    showDates();
}

void BookScreen::showEvent(QShowEvent* event) {
    keys->refresh();
    QWidget::showEvent(event);
}

bool BookScreen::guarded(const std::function<void()>& action, const ErrorBoxStyle& failureBox) {
    return runGuarded(this, action, failureBox);
}

void BookScreen::preview(const QString& file) { previewReport(reportsFile(file)); }

// An override that wants the pickers' Enter walk must call this one; true reports the key as used.
bool BookScreen::onKey(QObject* target, int key) {
    auto* widget = qobject_cast<QWidget*>(target);
    if (!pickersWalk_ || (key != Qt::Key_Return && key != Qt::Key_Enter) || !widget) return false;
    // The key may arrive at the picker's inner line edit, hence the ancestor test. The drop-down
    // calendar is a window of its own, which isAncestorOf does not reach into, so Enter there is
    // left to the calendar.
    for (QDateEdit* picker : {dtpFromDate, dtpToDate})
        if (widget == picker || picker->isAncestorOf(widget)) {
            (picker == dtpFromDate ? static_cast<QWidget*>(dtpToDate) : cmdOK)->setFocus(Qt::TabFocusReason);
            return true;
        }
    return false;
}

void registerDayBookScreens() {
    Screens::registerScreen<frmDayBook>();
    Screens::registerScreen<frmDayBookDetailed>();
    Screens::registerScreen<frmCashBankBook>();
    Screens::registerScreen<frmCashBookSummary>();
    Screens::registerScreen<frmMonthlySummary>();
    Screens::registerScreen<frmPaymentRegister>();
    Screens::registerScreen<frmQuickPaymentRegister>();
    Screens::registerScreen<frmBankEntryRegister>();
}

} // namespace vantrel
