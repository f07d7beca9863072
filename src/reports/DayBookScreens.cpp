#include "reports/DayBookScreens.h"

#include "accounts/AccountScreens.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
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
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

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
    keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* e) { return onKey(target, e->key()); });
    keys->setEscape([this] { close(); });
    move(0, 0);
    resize(1000, 600);
}

void BookScreen::addDates(const QString& toBox) {
    txtFromDate = namedBox(this, QStringLiteral("txtFromDate"));
    txtToDate = namedBox(this, toBox);
    dtpFromDate = datePicker(this, QStringLiteral("dtpFromDate"));
    dtpToDate = datePicker(this, QStringLiteral("dtpToDate"));
    for (QLineEdit* b : {txtFromDate, txtToDate}) {
        selectAllOnFocus(b);
        logbook::dateKeysOnly(b);
        b->setMaximumWidth(100);
    }
    top->addWidget(new QLabel(QStringLiteral("From Date"), this));
    top->addWidget(txtFromDate);
    top->addWidget(dtpFromDate);
    top->addWidget(new QLabel(QStringLiteral("To Date"), this));
    top->addWidget(txtToDate);
    top->addWidget(dtpToDate);
    connect(dtpFromDate, &QDateEdit::dateChanged, this, [this](const QDate& d) { txtFromDate->setText(typedDate(d)); });
    connect(dtpToDate, &QDateEdit::dateChanged, this, [this](const QDate& d) { txtToDate->setText(typedDate(d)); });
}

void BookScreen::addButtons(bool print) {
    cmdOK = newScreenButton(QStringLiteral("&OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    top->addWidget(cmdOK);
    if (print) {
        cmdPrint = newScreenButton(QStringLiteral("&Print"), this);
        cmdPrint->setObjectName(QStringLiteral("cmdPrint"));
        top->addWidget(cmdPrint);
    }
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    top->addWidget(cmdClose);
    top->addStretch(1);
    connect(cmdClose, &FaceButton::clicked, this, &QWidget::close);
}

QTreeWidget* BookScreen::addList(const QString& name, std::initializer_list<ListColumn> columns) {
    auto* list = new QTreeWidget(this);
    list->setObjectName(name);
    list->setRootIsDecorated(false);
    list->setUniformRowHeights(true);
    list->setAllColumnsShowFocus(true);
    QStringList headers;
    for (const ListColumn& c : columns) headers << QLatin1String(c.header);
    list->setHeaderLabels(headers);
    int i = 0;
    std::vector<int> widths;
    for (const ListColumn& c : columns) {
        widths.push_back(c.twips / 15);
        if (c.right) list->headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        list->setProperty(QStringLiteral("right%1").arg(i).toLatin1().constData(), c.right);
        ++i;
    }
    logbook::fitColumnsToView(list, widths);
    SetListViewStripes(list, 16777215, kListStripeColour);
    body->addWidget(list, 1);
    return list;
}

void fillList(QTreeWidget* list, const std::vector<QStringList>& rows) {
    list->clear();
    const int n = list->columnCount();
    std::vector<bool> right(n);
    for (int i = 0; i < n; ++i) right[i] = list->property(QStringLiteral("right%1").arg(i).toLatin1().constData()).toBool();
    QList<QTreeWidgetItem*> items;
    items.reserve(static_cast<int>(rows.size()));
    for (const QStringList& r : rows) {
        auto* item = new QTreeWidgetItem(r);
        for (int i = 0; i < n; ++i)
            if (right[i]) item->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
        items << item;
    }
    list->addTopLevelItems(items);
    if (!items.isEmpty()) list->setCurrentItem(items.first());
}

qint64 selectedVoucher(QTreeWidget* list) {
    const QTreeWidgetItem* item = list->currentItem();
    return item ? item->text(0).toLongLong() : 0;
}

QDate BookScreen::fromDate() const { return dtpFromDate->date(); }
QDate BookScreen::toDate() const { return dtpToDate->date(); }

void BookScreen::setPeriod(const QDate& from, const QDate& to) {
    setPickerDate(dtpFromDate, from);
    setPickerDate(dtpToDate, to);
}

void BookScreen::setDefaultDates(bool fromAtYearStart) {
    guarded([&] {
        datepickaa(CompanyDb, {dtpFromDate, dtpToDate});
        const QDate latest = latestVoucherDate(CompanyDb);
        setPickerDate(dtpToDate, latest);
        if (fromAtYearStart) setPickerDate(dtpFromDate, dtpFromDate->minimumDate());
        else setPickerDate(dtpFromDate, latest);
    });
    txtFromDate->setText(typedDate(dtpFromDate->date()));
    txtToDate->setText(typedDate(dtpToDate->date()));
}

void BookScreen::showEvent(QShowEvent* event) {
    keys->refresh();
    QWidget::showEvent(event);
}

bool BookScreen::guarded(const std::function<void()>& action) { return runMasterAction(this, action); }

void BookScreen::preview(const QString& file) { previewReport(reportsFile(file)); }

bool BookScreen::onKey(QObject* target, int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
    if (target != txtFromDate && target != txtToDate) return false;
    auto* box = static_cast<QLineEdit*>(target);
    if (logbook::completeTypedDate(box, box == txtFromDate ? dtpFromDate : dtpToDate) == logbook::TypedDate::NotADate) return true;
    QWidget* next = box == txtFromDate ? static_cast<QWidget*>(txtToDate) : (afterTo_ ? afterTo_ : cmdOK);
    if (next) next->setFocus(Qt::TabFocusReason);
    return true;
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
