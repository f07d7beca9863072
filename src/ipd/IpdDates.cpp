#include "ipd/IpdDates.h"

#include "common/SharedRoutinesWidgets.h"
#include "platform/Dates.h"
#include "users/DatePickers.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QToolButton>
#include <QVBoxLayout>

namespace vantrel {

namespace {

class DateKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        // Shortcuts (Ctrl+A, Alt and a button's letter) are no typing.
        if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
        const QString text = key->text();
        if (text.isEmpty() || !text.at(0).isPrint()) return false;  // Backspace, Enter, Escape, arrows
        for (const QChar c : text)
            if (!c.isDigit() && c != QLatin1Char('-') && c != QLatin1Char('.') && c != QLatin1Char('/')) return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

std::optional<QDate> completeIpdDate(const QString& typed, const IpdDateRule& rule, const QDate& earliest, const QDate& latest,
                                     const QDate& current, const QDate& today, bool* moved) {
    if (moved) *moved = false;
    static const QRegularExpression dayAlone(QStringLiteral("^\\d{1,2}$"));
    QString t = typed.trimmed();
    if (rule.dayAlone && dayAlone.match(t).hasMatch()) t += QLatin1Char('-') + today.toString(QStringLiteral("MM"));
    t.replace(QLatin1Char('.'), QLatin1Char('-'));

    const bool bounded = earliest.isValid() && latest.isValid();
    const auto holds = [&](const QDate& d) { return d.isValid() && (!bounded || (d >= earliest && d <= latest)); };
    const int first = bounded ? earliest.year() : today.year();
    const int last = bounded ? latest.year() : today.year();
    // The day and month in the year's first year when that lies in the year, else in its last year.
    const auto byYearRule = [&](int day, int month) -> std::optional<QDate> {
        const QDate a(first, month, day);
        if (holds(a)) return a;
        const QDate b(last, month, day);
        if (holds(b)) return b;
        return std::nullopt;
    };

    if (t.size() <= 5) {
        const QDate d = parseTypedDate(t, 2000);  // a leap year, so that 29-02 reads before the year is chosen
        if (!d.isValid()) return std::nullopt;
        return byYearRule(d.day(), d.month());
    }
    const QDate d = parseTypedDate(t, first);
    if (!d.isValid()) return std::nullopt;
    if (!rule.keepTypedYear) return byYearRule(d.day(), d.month());
    if (holds(d)) return d;
    if (moved) *moved = true;
    // Outside the year: the typed day and month in the picker's year, and where even that is
    // outside (a January typed while the picker holds a December), the year rule.
    const QDate inPickersYear(current.isValid() ? current.year() : first, d.month(), d.day());
    if (holds(inPickersYear)) return inPickersYear;
    return byYearRule(d.day(), d.month());
}

void ipdDateBox(QLineEdit* box) {
    if (!box) return;
    box->installEventFilter(new DateKeys(box));
    selectAllOnFocus(box);
}

bool ipdAcceptDate(QLineEdit* box, QDateEdit* picker, const IpdDateRule& rule, bool* moved) {
    if (!box || !picker) return false;
    const auto d = completeIpdDate(box->text(), rule, picker->minimumDate(), picker->maximumDate(), picker->date(),
                                   QDate::currentDate(), moved);
    if (!d || !setPickerDate(picker, *d)) return false;
    box->setText(typedDate(*d));
    return true;
}

QToolButton* pickerDropButton(QDateEdit* picker, QLineEdit* box, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(picker->objectName() + QStringLiteral("Button"));
    b->setArrowType(Qt::DownArrow);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolTip(QStringLiteral("Calendar"));
    picker->hide();
    QObject::connect(b, &QToolButton::clicked, parent, [picker, box, b] {
        auto* popup = new QWidget(b, Qt::Popup);
        popup->setAttribute(Qt::WA_DeleteOnClose);
        auto* calendar = new QCalendarWidget(popup);
        calendar->setDateRange(picker->minimumDate(), picker->maximumDate());
        calendar->setSelectedDate(picker->date());
        (new QVBoxLayout(popup))->addWidget(calendar);
        QObject::connect(calendar, &QCalendarWidget::clicked, popup, [picker, box, popup](const QDate& d) {
            if (setPickerDate(picker, d) && box) box->setText(typedDate(d));
            popup->close();
        });
        popup->move(b->mapToGlobal(QPoint(0, b->height())));
        popup->show();
    });
    return b;
}

} // namespace vantrel
