#include "common/EntryBehaviours.h"

#include "common/Dialogs.h"
#include "common/GuardedAction.h"
#include "common/NumberProposal.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Money.h"
#include "platform/Names.h"
#include "platform/TextLength.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QTextDocument>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

#include <algorithm>
#include <utility>

namespace vantrel {

namespace {

// The helper object of type T that a behaviour left on `owner` (not any other child it has).
template <class T>
T* helperOf(QObject* owner) {
    for (QObject* c : owner->children())
        if (auto* t = dynamic_cast<T*>(c)) return t;
    return nullptr;
}

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }
bool isModifierKey(int key) {
    return key == Qt::Key_Alt || key == Qt::Key_Control || key == Qt::Key_Shift || key == Qt::Key_Meta || key == Qt::Key_AltGr;
}

// The first item, in list order, that begins with `text` by the names rule; -1 for none, and for no
// text.
int firstItemBeginning(const QComboBox* list, const QString& text) {
    if (text.isEmpty()) return -1;
    int first = -1;
    for (int i = 0; i < list->count() && first < 0; ++i)
        if (nameBeginning(list->itemText(i), text) >= 0) first = i;
    if (first < 0) return -1;
    // An older file's twins ("RAVI KUMAR", "Ravi Kumar", "Ravi Kumar ") are each reached by typing
    // them: of the first entry and its twins, the one spelt as typed, else the first begun as typed.
    const QString name = list->itemText(first);
    int begun = -1;
    for (int i = first; i < list->count(); ++i) {
        const QString item = list->itemText(i);
        if (!sameName(item, name)) continue;
        if (item == text) return i;
        if (begun < 0 && item.startsWith(text)) begun = i;
    }
    return begun >= 0 ? begun : first;
}

// The widgets a field's key and focus events arrive at: the field, and the edit of a combo.
QList<QWidget*> eventTargets(QWidget* field) {
    QList<QWidget*> out{field};
    if (auto* c = qobject_cast<QComboBox*>(field); c && c->lineEdit()) out << c->lineEdit();
    return out;
}

void paintBack(QWidget* field, const QColor& colour) {
    QPalette p = field->palette();
    p.setColor(QPalette::Base, colour);
    p.setColor(QPalette::Button, colour);
    field->setPalette(p);
}

class FieldColours : public QObject {
public:
    FieldColours(QWidget* field, const QColor& focus, const QColor& resting)
        : QObject(field), field_(field), focus_(focus), resting_(resting) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) paintBack(field_, focus_);
        else if (leavesField(field_, event)) paintBack(field_, resting_);
        return false;
    }

private:
    QWidget* field_;
    QColor focus_, resting_;
};

class DropListOnFocus : public QObject {
public:
    // The list's view is made here, before the filter watches the combo that makes it, so the filter
    // sees the list's keys before the list's own handling does.
    DropListOnFocus(QComboBox* list, double widthFactor)
        : QObject(list), list_(list), view_(list->view()), widthFactor_(widthFactor) {
        // What is typed only edits the box; the list's highlight follows it.
        if (QLineEdit* edit = list->lineEdit())
            connect(edit, &QLineEdit::textEdited, this, [this] {
                typed_ = true;
                if (view_->isVisible()) follow();
            });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == view_) return listEvent(event);
        if (event->type() != QEvent::FocusIn && event->type() != QEvent::FocusOut) return false;
        // The focus going to the list and coming back from it, or leaving and coming back with its
        // window, is no new entry; a window that opens with the focus in the combo is one.
        const Qt::FocusReason why = static_cast<QFocusEvent*>(event)->reason();
        const bool passing = why == Qt::PopupFocusReason || why == Qt::ActiveWindowFocusReason;
        if (event->type() == QEvent::FocusOut) {
            if (why != Qt::ActiveWindowFocusReason && leavesField(list_, event)) entered_ = false;
            return false;
        }
        if (passing && entered_) return false;
        entered_ = true;
        typed_ = false;
        // The first key typed replaces the text, with or without the list open.
        if (list_->lineEdit()) list_->lineEdit()->selectAll();
        QTimer::singleShot(0, this, [this] { drop(); });
        return false;
    }

private:
    void drop() {
        if (!list_->hasFocus() || view_->isVisible() || list_->count() == 0 || !list_->isEnabled() || !list_->isVisible()) return;
        list_->showPopup();
        if (widthFactor_ > 1.0) {
            QWidget* popup = view_->window();
            popup->resize(qRound(list_->width() * widthFactor_), popup->height());
        }
        // Again once the list is open: opening it may have moved the selection. Letters typed
        // before it opened stay.
        if (list_->lineEdit() && !typed_) list_->lineEdit()->selectAll();
    }

    QWidget* box() const { return list_->lineEdit() ? static_cast<QWidget*>(list_->lineEdit()) : list_; }

    bool listEvent(QEvent* event) {
        if (event->type() == QEvent::Show) {
            chosen_ = false;
            // Letters typed before the list opened are followed once it shows.
            if (typed_) QTimer::singleShot(0, this, [this] {
                if (view_->isVisible()) follow();
            });
        }
        if (event->type() == QEvent::ShortcutOverride) {
            auto* e = static_cast<QKeyEvent*>(event);
            // An Alt key closes the list first, so the window's own Alt keys (its buttons' letters)
            // answer it: a window's shortcuts are not tried while a list of it is open.
            if (closesListForWindow(e)) {
                list_->hidePopup();
                return false;
            }
            // Enter and Escape come here as keys, not as the list's own shortcuts.
            if (isEnter(e) || e->key() == Qt::Key_Escape) {
                e->accept();
                return true;
            }
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        auto* e = static_cast<QKeyEvent*>(event);
        const int key = e->key();
        // A modifier pressed alone waits for its key.
        if (key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta || key == Qt::Key_AltGr) return false;
        const bool plain = !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
            chosen_ = chosen_ || plain;
            return false;
        }
        const bool printable = plain && !e->text().isEmpty() && e->text().at(0).isPrint();
        if (list_->lineEdit()) {
            // What is typed edits the text; the list stays open.
            const bool edits = printable || key == Qt::Key_Backspace || key == Qt::Key_Delete || key == Qt::Key_Left ||
                               key == Qt::Key_Right || key == Qt::Key_Home || key == Qt::Key_End;
            if (edits) {
                QCoreApplication::sendEvent(list_->lineEdit(), e);
                return true;
            }
        } else if (printable || key == Qt::Key_Home || key == Qt::Key_End) {
            chosen_ = chosen_ || plain;
            return false;  // the list's own search by letters, and its ends
        }
        // Any other key is the box's, as if no list were open: the list closes and the key reaches
        // the box and the screen (Enter moves on, F3 opens the master, Escape does what it does
        // there). Enter first takes the entry highlighted; Tab and Shift+Tab take the one the desk
        // chose, as the platform's closed list keeps letters typed into it.
        if (isEnter(e) || ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && chosen_)) take();
        list_->hidePopup();
        QKeyEvent copy(QEvent::KeyPress, key, e->modifiers(), e->text(), e->isAutoRepeat(), e->count());
        QCoreApplication::sendEvent(box(), &copy);
        return true;
    }

    static bool closesListForWindow(const QKeyEvent* e) {
        // Alt with Up or Down opens and closes the list itself.
        const int key = e->key();
        return (e->modifiers() & Qt::AltModifier) && key != Qt::Key_Alt && key != Qt::Key_Up && key != Qt::Key_Down;
    }

    // Highlights the first entry that begins with the box's text, none when no entry does; the box's
    // text stays as typed until Enter takes the entry.
    void follow() {
        const int row = firstItemBeginning(list_, list_->lineEdit()->text());
        chosen_ = row >= 0;
        if (!chosen_) {
            view_->selectionModel()->clear();
            return;
        }
        const QModelIndex at = list_->model()->index(row, list_->modelColumn(), list_->rootModelIndex());
        view_->setCurrentIndex(at);
        view_->scrollTo(at);
    }

    // A typed list keeps its text unless the arrows or the typed text chose an entry. An entry the
    // desk chose is picked, as the platform's own list says of a click: Enter through the list
    // without choosing picks nothing.
    void take() {
        const QModelIndex at = view_->currentIndex();
        if (!at.isValid() || (list_->lineEdit() && !chosen_)) return;
        list_->setCurrentIndex(at.row());
        if (list_->lineEdit()) list_->setEditText(list_->itemText(at.row()));
        if (chosen_) {
            Q_EMIT list_->activated(at.row());
            Q_EMIT list_->textActivated(list_->itemText(at.row()));
        }
    }

    QComboBox* list_;
    QAbstractItemView* view_;
    double widthFactor_;
    bool entered_ = false;  // the combo has had the focus since it was last left
    bool typed_ = false;    // the box's text was typed since the combo was entered
    bool chosen_ = false;   // the arrows, letters or the typed text highlighted the entry, since the list opened
};

// A typed list completes what is typed to the first item, in list order, that begins with it (letter
// case ignored), written as in the list, the completed part selected; deleting never completes.
class TypedCompletion : public QObject {
public:
    explicit TypedCompletion(QComboBox* list) : QObject(list), list_(list) {
        connect(list->lineEdit(), &QLineEdit::textEdited, this, &TypedCompletion::complete);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // The text before the key lands: what stays of it unselected.
        if (event->type() == QEvent::KeyPress) {
            const QLineEdit* e = list_->lineEdit();
            kept_ = e->hasSelectedText() ? e->selectionStart() : int(e->text().size());
        }
        return false;
    }

private:
    void complete(const QString& text) {
        const bool added = text.size() > kept_;
        kept_ = int(text.size());
        const int row = added ? firstItemBeginning(list_, text) : -1;
        if (row < 0) return;
        const QString item = list_->itemText(row);
        const int covered = int(nameBeginning(item, text));
        list_->lineEdit()->setText(item);
        list_->lineEdit()->setSelection(covered, int(item.size()) - covered);
    }

    QComboBox* list_;
    int kept_ = 0;
};

// A keyed typed list's text the desk typed, as against an entry chosen from its list (arrows, a
// click) or shown by the program: typing over twins' name must not pick whichever twin the box matches.
const char* const kTypedName = "typedName";

class TypedOrChosen : public QObject {
public:
    explicit TypedOrChosen(QComboBox* list) : QObject(list), list_(list) {
        connect(list->lineEdit(), &QLineEdit::textEdited, this, [this] {
            list_->setProperty(kTypedName, true);
            chose_ = false;
        });
        connect(list, &QComboBox::activated, this, [this] {
            if (std::exchange(chose_, false)) list_->setProperty(kTypedName, false);
        });
        // The view first: asking for it makes the list's own handling, which must see the click after us.
        list->view()->installEventFilter(this);
        list->view()->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonRelease && watched == list_->view()->viewport())
            chose_ = list_->view()->indexAt(static_cast<QMouseEvent*>(event)->position().toPoint()).isValid();
        else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown) chose_ = true;
        }
        return false;
    }

private:
    QComboBox* list_;
    bool chose_ = false;  // the arrows or a click chose the entry since the desk last typed
};

// Whether the window of a field is still whole: a window being destroyed takes the focus from its
// fields as it goes, which is no leaving (its own handlers are gone by then; a helper's are not).
class WholeWindow {
public:
    void entered(const QWidget* field) { type_ = field->window()->metaObject(); }
    bool whole(const QWidget* field) const { return !type_ || field->window()->metaObject() == type_; }

private:
    const QMetaObject* type_ = nullptr;  // the window's type, read while it was whole
};

// A click on another box while a list stands dropped moves the focus from the list's view, never
// from the box: the box is left all the same.
bool leftFromOwnList(const QWidget* field, const QWidget* old, const QWidget* now) {
    const auto* list = qobject_cast<const QComboBox*>(field);
    if (!list || !old || !now) return false;
    const bool fromView = old == list->view() || list->view()->isAncestorOf(old);
    return fromView && now != field && !field->isAncestorOf(now) && now->window() == field->window();
}

// A field's leaving work: run once each time the field is left, however it is left.
class LeaveWork : public QObject {
public:
    LeaveWork(QWidget* field, std::function<void()> work) : QObject(field), field_(field), work_(std::move(work)) {
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (!leftFromOwnList(field_, old, now) || !window_.whole(field_)) return;
            if (!done()) work_();
            ran_ = false;
        });
    }

    void runNow() {
        work_();
        ran_ = true;
        ranWith_ = shown();
    }
    // A button acting by its access key: the box is left as far as the button goes, and leaving it
    // afterwards repeats nothing unless the desk works in it again.
    void runPending() {
        if (!done()) runNow();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) {
            ran_ = false;
            window_.entered(field_);
        }
        // Tab runs the work before the toolkit looks for the next box, so that a frame the work
        // shows is where Tab goes.
        else if (event->type() == QEvent::KeyPress) {
            const auto* e = static_cast<QKeyEvent*>(event);
            const bool tab = (e->key() == Qt::Key_Tab || e->key() == Qt::Key_Backtab) && !(e->modifiers() & Qt::ControlModifier);
            if (tab && !done()) runNow();
            else if (!tab && !isModifierKey(e->key())) ran_ = false;
        }
        // The window losing the keyboard to a message box or another window is no leaving.
        else if (leavesField(field_, event) && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
                 window_.whole(field_)) {
            if (!done()) work_();
            ran_ = false;
        }
        return false;
    }

private:
    // What the field shows: the mouse alone (a wheel over a list) changes it without a key.
    QVariant shown() const { return field_->metaObject()->userProperty().read(field_); }
    // The work ran on this visit for what the field shows now.
    bool done() const { return ran_ && shown() == ranWith_; }

    QWidget* field_;
    std::function<void()> work_;
    bool ran_ = false;  // Enter ran the work on this visit already
    QVariant ranWith_;  // what the field showed then
    WholeWindow window_;
};

class AmountBox : public QObject {
public:
    explicit AmountBox(QLineEdit* box) : QObject(box), box_(box) {}

    void roundNow() {
        static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)$"));
        const QString t = box_->text().trimmed();
        if (!plain.match(t).hasMatch()) return;
        const double typed = t.toDouble();
        const double rounded = money::round(typed);
        if (rounded != typed) box_->setText(money::text(rounded));
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut || (event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent*>(event))))
            roundNow();
        return false;
    }

private:
    QLineEdit* box_;
};

// How a typed date is taken: by Enter, which then moves on; by leaving the box; at a button's act.
enum class DateTaking { Enter, Leaving, Acting };

class DateBoxKeys : public QObject {
public:
    DateBoxKeys(QLineEdit* box, QDateEdit* picker, DateBox options)
        : QObject(box), box_(box), picker_(picker), options_(std::move(options)) {
        connect(box, &QLineEdit::textEdited, this, [this] { told_ = false; });
    }

    // The box holds text the desk typed that no Enter, leaving or act has taken yet: the box's own
    // mark of typing, which text set by the program clears.
    bool typed() const { return box_->isModified(); }

    bool complete(DateTaking how = DateTaking::Enter) {
        if (how != DateTaking::Enter && options_.emptyMovesOn && box_->text().trimmed().isEmpty()) {
            box_->setModified(false);
            return true;
        }
        const TypedDateOutcome out = outcome();
        // Left without Enter, a date the bounds hold none of is refused, not swapped silently for
        // the picker's: the save would store a day the desk never saw.
        if (!out.valid || (how != DateTaking::Enter && !out.taken)) {
            box_->setText(out.text);
            // Text that is no date stays untaken: a later leaving or save refuses it again.
            box_->setModified(!out.valid);
            told_ = true;
            showMessageBox(QMessageBox::Information, options_.messageTitle, QStringLiteral("Date not valid!!!"));
            box_->setFocus();
            return false;
        }
        picker_->setDate(out.date);
        // The box shows the date the picker took (or kept): the one a save reads.
        box_->setText(typedDate(picker_->date()));
        if (how == DateTaking::Enter && options_.next) options_.next->setFocus(Qt::TabFocusReason);
        if (options_.weekday && (out.inYear || !options_.weekdayOnlyInYear))
            options_.weekday->setText(QLatin1Char('(') + QLocale::c().toString(picker_->date(), QStringLiteral("ddd")) + QLatin1Char(')'));
        if (options_.accepted) options_.accepted();
        return true;
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusOut) {
            leave(static_cast<QFocusEvent*>(event)->reason());
            return false;
        }
        if (event->type() != QEvent::KeyPress) return false;
        auto* e = static_cast<QKeyEvent*>(event);
        if (isEnter(e)) {
            if (options_.emptyMovesOn && box_->text().trimmed().isEmpty()) {
                if (options_.next) options_.next->setFocus(Qt::TabFocusReason);
                return true;
            }
            complete();
            return true;
        }
        // Ctrl keys (copy, paste, select all) are the box's own.
        if (e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) return false;
        const QString typed = e->text();
        // Letters, blanks and other signs never reach the box.
        return !typed.isEmpty() && typed.at(0).isPrint() && !isTypedDateCharacter(typed.at(0));
    }

private:
    TypedDateOutcome outcome() const {
        TypedDateContext c;
        c.startYear = Session.FYStartYear.toInt();
        c.endYear = Session.FYEndYear.toInt();
        c.earliest = picker_->minimumDate();
        c.latest = picker_->maximumDate();
        c.current = picker_->date();
        if (c.startYear == 0 || c.endYear == 0) {
            // Before a login: the years the picker is bounded to, else this year.
            const bool bounded = c.earliest.year() > 1900 && c.latest.year() < 9999;
            c.startYear = bounded ? c.earliest.year() : c.today.year();
            c.endYear = bounded ? c.latest.year() : c.today.year();
        }
        TypedDateRules rules = options_.rules;
        if (options_.variant) options_.variant(rules, c);
        return completeTypedDate(box_->text(), rules, c);
    }

    // Leaving the box takes the typed date as Enter does, the focus going where the desk sent it. A
    // text that is no date says so once the move is over (a press on a button has then ended) and
    // takes the focus back, unless the desk went to another screen or the window is going.
    void leave(Qt::FocusReason why) {
        if (!typed() || why == Qt::PopupFocusReason || why == Qt::ActiveWindowFocusReason || why == Qt::MenuBarFocusReason) return;
        const TypedDateOutcome out = outcome();
        if (out.valid && out.taken) {
            complete(DateTaking::Leaving);
            return;
        }
        if (options_.emptyMovesOn && box_->text().trimmed().isEmpty()) return;
        told_ = false;
        QTimer::singleShot(0, this, [this, text = box_->text()] {
            if (!typed() || told_ || box_->text() != text || box_->hasFocus() || !box_->isVisible()) return;
            if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) return;
            QWidget* now = QApplication::focusWidget();
            if (now && screenOf(now) != screenOf(box_)) return;
            complete(DateTaking::Leaving);
        });
    }

    QLineEdit* box_;
    QDateEdit* picker_;
    DateBox options_;
    bool told_ = false;   // refused in words since it was last typed or left
};

// ---- what a window shows ----
const char* const kEntryLines = "vantrel.entryLines";
const char* const kTagBox = "txtEntryFocus";

// What a window showed when it loaded or started its entry, control by control.
class ShownState : public QObject {
public:
    using QObject::QObject;
    QHash<const QObject*, QString> values;
};

bool explicitlyHidden(const QWidget* w) { return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide); }

QString linesOf(const QWidget* list) {
    QStringList cells;
    if (const auto* grid = qobject_cast<const EditGrid*>(list)) {
        for (int r = 0; r < grid->Rows(); ++r)
            for (int c = 0; c < grid->Cols(); ++c) cells << grid->CellText(r, c);
        return cells.join(QChar(0x1F));
    }
    if (const auto* view = qobject_cast<const QAbstractItemView*>(list); view && view->model()) {
        const QAbstractItemModel* m = view->model();
        // Rows in a tree are read to their depth: a line's own lines count too.
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int r = 0; r < m->rowCount(parent); ++r) {
                for (int c = 0; c < m->columnCount(parent); ++c) cells << m->index(r, c, parent).data().toString();
                walk(m->index(r, 0, parent));
            }
        };
        walk({});
    }
    return cells.join(QChar(0x1F));
}

// Every control of `window` that shows what the desk types or picks, with what it shows. Not the
// caller tag a master's opener writes, not a box hidden by itself or one nobody can type into, and
// not the screens of a main window: each holds its own.
QHash<const QObject*, QString> shownValues(const QWidget* window) {
    QHash<const QObject*, QString> out;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (screenOf(w) != window || explicitlyHidden(w)) continue;
        if (w->property(kEntryLines).toBool()) {
            out.insert(w, linesOf(w));
        } else if (auto* box = qobject_cast<QLineEdit*>(w)) {
            // A combo's or a date's own box stands for its owner.
            if (box->isReadOnly() || box->objectName() == QLatin1String(kTagBox) || qobject_cast<QComboBox*>(box->parentWidget()) ||
                qobject_cast<QAbstractSpinBox*>(box->parentWidget()))
                continue;
            out.insert(w, box->text());
        } else if (auto* list = qobject_cast<QComboBox*>(w)) {
            out.insert(w, list->currentText());
        } else if (auto* date = qobject_cast<QDateTimeEdit*>(w)) {
            out.insert(w, date->dateTime().toString(Qt::ISODateWithMs));
        } else if (auto* note = qobject_cast<QPlainTextEdit*>(w)) {
            if (!note->isReadOnly()) out.insert(w, note->toPlainText());
        } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
            if (!rich->isReadOnly()) out.insert(w, rich->toPlainText());
        } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
            out.insert(w, static_cast<QAbstractButton*>(w)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
        }
    }
    return out;
}

// What one control shows, as shownValues reads it.
QString shownValue(const QWidget* w) {
    if (auto* list = qobject_cast<const QComboBox*>(w)) return list->currentText();
    if (auto* date = qobject_cast<const QDateTimeEdit*>(w)) return date->dateTime().toString(Qt::ISODateWithMs);
    if (auto* box = qobject_cast<const QLineEdit*>(w)) return box->text();
    return {};
}

// A figure worked out from a source box, and what the source showed when the figure was last
// worked out or the window loaded.
class FigureFrom : public QObject {
public:
    FigureFrom(QWidget* source, QLineEdit* figure, std::function<void()> work)
        : QObject(source), source_(source), figure_(figure), work_(std::move(work)), basis_(shownValue(source)) {
        QObject::connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            if (leftFromOwnList(source_, old, now) && window_.whole(source_)) workIfChanged();
        });
    }

    void rebase() { basis_ = shownValue(source_); }
    void workIfChanged() {
        const QString now = shownValue(source_);
        if (now == basis_ && !figure_->text().trimmed().isEmpty()) return;
        basis_ = now;
        work_();
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::FocusIn) window_.entered(source_);
        else if (leavesField(source_, event) && static_cast<QFocusEvent*>(event)->reason() != Qt::ActiveWindowFocusReason &&
                 window_.whole(source_))
            workIfChanged();
        return false;
    }

private:
    WholeWindow window_;
    QWidget* source_;
    QLineEdit* figure_;
    std::function<void()> work_;
    QString basis_;
};

// A number the screen proposed in a box is the screen's, not the desk's.
bool showsProposal(const QObject* control) {
    const auto* box = qobject_cast<const QLineEdit*>(control);
    if (!box) return false;
    const QVariant proposed = box->property(NumberProposal::kProposedProperty);
    return proposed.isValid() && !box->text().isEmpty() && box->text() == proposed.toString();
}

// ---- rows a master added ----
// The row a master added and the caller tag it stood under then.
class AddedRow : public QObject {
public:
    using QObject::QObject;
    QString tag;
    ListRow row;
};

QString tagOf(const QWidget* master) {
    const auto* box = master->findChild<QLineEdit*>(QLatin1String(kTagBox));
    return box ? box->text() : QString();
}

void forgetAddedRow(QWidget* master) { delete helperOf<AddedRow>(master); }

// The list that asked a master for a row, and the row, while the opener's refresh runs.
struct AskedRow {
    QPointer<const QObject> list;
    ListRow row;
};
std::vector<AskedRow>& askedRows() {
    static std::vector<AskedRow> rows;
    return rows;
}
// Refreshes running because a master closed (lists another list's change refills are not among them).
int masterRefreshes = 0;

int rowOfKey(const QComboBox* list, const QVariant& key) {
    for (int i = 0; i < list->count(); ++i)
        if (const QVariant k = list->itemData(i); k.isValid() && k == key) return i;
    return -1;
}
int rowOfText(const QComboBox* list, const QString& text) {
    return text.isEmpty() ? -1 : list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}
// The entry of `text` that names no row (no key, or 0 as a list's "N.A."): a keyed namesake is another row.
int rowOfNoRow(const QComboBox* list, const QString& text) {
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i) == text && list->itemData(i).toLongLong() == 0) return i;
    return -1;
}
// The first entry spelt `text` that is a row's (an entry with no row, as a name a deleted row's link
// kept, is none), and how many are.
std::pair<int, int> rowsSpelt(const QComboBox* list, const QString& text) {
    int first = -1, same = 0;
    for (int i = 0; i < list->count() && same < 2; ++i)
        if (list->itemText(i) == text && list->itemData(i).toLongLong() != 0) {
            if (same++ == 0) first = i;
        }
    return {first, same};
}

// Runs the opener's refresh once when the master closes still holding the opener's tag.
class MasterWatch : public QObject {
public:
    MasterWatch(QWidget* master, QObject* opener, QString tag, std::function<void()> refresh)
        : QObject(master), master_(master), opener_(opener), tag_(std::move(tag)), refresh_(std::move(refresh)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::Close) return false;
        auto* box = master_->findChild<QLineEdit*>(QLatin1String(kTagBox));
        if (opener_ && box && box->text() == tag_) {
            try {
                refreshAfterMaster(opener_, rowAddedFor(master_, tag_), refresh_);
            } catch (...) {
                // A list that cannot be loaded stays as it was; the master closes in any case.
                logCaught(QStringLiteral("refreshing the list behind '%1'").arg(tag_));
            }
        }
        master_->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    QWidget* master_;
    QPointer<QObject> opener_;
    QString tag_;
    std::function<void()> refresh_;
};

class MasterKey : public QObject {
public:
    MasterKey(QWidget* field, QString master, QString tag, std::function<void()> refresh, std::function<void(QWidget*)> preset)
        : QObject(field), field_(field), master_(std::move(master)), tag_(std::move(tag)), refresh_(std::move(refresh)),
          preset_(std::move(preset)) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F3) return false;
        openMaster(field_, master_, tag_, refresh_, preset_);
        return true;
    }

private:
    QWidget* field_;
    QString master_, tag_;
    std::function<void()> refresh_;
    std::function<void(QWidget*)> preset_;
};

} // namespace

void fieldColours(QWidget* field, const QColor& focus, const QColor& resting) {
    if (!field) return;
    auto* f = new FieldColours(field, focus, resting);
    for (QWidget* w : eventTargets(field)) w->installEventFilter(f);
    paintBack(field, field->hasFocus() ? focus : resting);
}

void fieldColours(std::initializer_list<QWidget*> fields, const QColor& focus, const QColor& resting) {
    for (QWidget* f : fields) fieldColours(f, focus, resting);
}

bool leavesField(const QObject* field, const QEvent* event) {
    if (!field || !event || event->type() != QEvent::FocusOut) return false;
    if (static_cast<const QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) return false;
    // The combo itself, or the combo whose edit the field is: its own list open (or opening, as the
    // list takes the focus) keeps the user in it.
    auto* list = qobject_cast<const QComboBox*>(field);
    if (!list) list = qobject_cast<const QComboBox*>(field->parent());
    return !(list && list->view()->isVisible());
}

void onLeave(QWidget* field, std::function<void()> work) {
    if (!field || !work) return;
    field->installEventFilter(new LeaveWork(field, std::move(work)));
}

void figureFrom(QWidget* source, QLineEdit* figure, std::function<void()> work) {
    if (!source || !figure || !work) return;
    source->installEventFilter(new FigureFrom(source, figure, std::move(work)));
}

void figureSourceLeft(QWidget* source) {
    if (auto* f = source ? helperOf<FigureFrom>(source) : nullptr) f->workIfChanged();
}

void leaveField(QWidget* field) {
    if (auto* w = field ? helperOf<LeaveWork>(field) : nullptr) w->runNow();
}

void dropListOnFocus(QComboBox* list, double widthFactor) {
    if (!list || helperOf<DropListOnFocus>(list)) return;
    auto* f = new DropListOnFocus(list, widthFactor);
    list->view()->installEventFilter(f);
    for (QWidget* w : eventTargets(list)) w->installEventFilter(f);
}

QComboBox* pickOnlyList(QWidget* parent, const char* name, const QStringList& items, int selected) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setCurrentIndex(items.isEmpty() ? -1 : selected);
    return c;
}

QComboBox* typedList(QWidget* parent, const char* name, const QStringList& items) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(true);
    c->setInsertPolicy(QComboBox::NoInsert);
    c->addItems(items);
    c->setCurrentIndex(-1);
    c->setCompleter(nullptr);
    selectAllOnFocus(c);
    return c;
}

void completeFromList(QComboBox* typed) {
    if (!typed || !typed->lineEdit()) return;
    auto* completion = new TypedCompletion(typed);
    typed->installEventFilter(completion);
    typed->lineEdit()->installEventFilter(completion);
}

void fillList(QComboBox* list, const std::vector<ListRow>& rows, ListStart start) {
    if (!list) return;
    const int index = list->currentIndex();
    const QString text = list->currentText();
    const QVariant key = index >= 0 ? list->itemData(index) : QVariant();
    // What the list shows: one of its entries, text typed into it, or nothing (a list filled the
    // first time, a typed list left empty; a pick-only list showing none of its entries holds that).
    const bool entryShown = index >= 0 && list->itemText(index) == text;
    const bool typed = !entryShown && list->isEditable() && !text.isEmpty();
    const bool nothingShown = text.isEmpty() && (list->count() == 0 || list->isEditable());
    const bool keyed = std::any_of(rows.begin(), rows.end(), [](const ListRow& r) { return r.key.isValid(); });
    const ListRow* added = nullptr;
    for (const AskedRow& a : askedRows())
        if (a.list == list) added = &a.row;
    if (keyed && list->lineEdit() && !helperOf<TypedOrChosen>(list)) new TypedOrChosen(list);
    {
        const QSignalBlocker quiet(list);
        list->clear();
        for (const ListRow& r : rows) list->addItem(r.name, r.key);
        int at = -1;
        bool gone = false;
        // The added row by its key among keyed rows, by its name in a list of texts.
        if (added) at = keyed ? rowOfKey(list, added->key) : rowOfText(list, added->name);
        if (at < 0 && entryShown) {
            at = key.isValid() ? rowOfKey(list, key) : text.isEmpty() ? -1 : rowOfNoRow(list, text);
            // A name a loaded row stored with no row (no key) stays beside the keyed rows, though one of
            // them bears it (another row); so does an entry another desk deleted while a master stood
            // open, with its key, so that a save refuses it by that key rather than taking a namesake of
            // the name shown.
            if (at < 0 && !text.isEmpty() && ((!key.isValid() && keyed) || masterRefreshes > 0)) {
                list->addItem(text, key);
                at = list->count() - 1;
            }
            gone = at < 0;
        }
        if (at >= 0 && added) list->setProperty(kTypedName, false);
        if (at < 0 && typed) at = rowOfText(list, text);
        if (at < 0 && (nothingShown || gone) && start == ListStart::First && list->count() > 0) at = 0;
        list->setCurrentIndex(at);
        // A typed list keeps the text typed into it when no entry stands for it.
        if (at < 0 && list->isEditable()) list->setEditText(typed ? text : QString());
    }
    const int refreshing = std::exchange(masterRefreshes, 0);
    const auto restore = qScopeGuard([refreshing] { masterRefreshes = refreshing; });
    if (list->currentIndex() != index || list->currentText() != text || list->currentData() != key)
        emit list->currentIndexChanged(list->currentIndex());
    if (list->currentText() != text) {
        emit list->currentTextChanged(list->currentText());
        if (list->isEditable()) emit list->editTextChanged(list->currentText());
    }
}

void fillList(QComboBox* list, const QStringList& names, ListStart start) {
    std::vector<ListRow> rows;
    rows.reserve(names.size());
    for (const QString& n : names) rows.push_back({n, {}});
    fillList(list, rows, start);
}

void selectOrAdd(QComboBox* list, const QString& text) {
    int i = list->findText(text);
    if (i < 0 && !text.isEmpty()) {
        list->addItem(text);
        i = list->count() - 1;
    }
    list->setCurrentIndex(i);
}

bool typedTwins(const QComboBox* list) {
    if (!list || !list->property(kTypedName).toBool()) return false;
    return rowsSpelt(list, list->currentText()).second > 1;
}

RowPick shownPick(const QComboBox* list) {
    if (!list) return {};
    const QString shown = list->currentText();
    const int at = list->currentIndex();
    if (at >= 0 && list->itemText(at) == shown) {
        const QVariant key = list->itemData(at);
        // Typed twins' name is no pick of the twin the box matched: the save asks which one.
        if (key.isValid() && key.toLongLong() != 0 && !typedTwins(list)) return {key.toLongLong(), shown};
        // The desk typing the name an entry with no row shows means the one row of that name.
        if (key.toLongLong() == 0 && list->property(kTypedName).toBool())
            if (const auto [row, same] = rowsSpelt(list, shown); same == 1) return {list->itemData(row).toLongLong(), shown};
    }
    return {0, shown};
}

void showPick(QComboBox* list, const RowPick& pick) {
    if (!list) return;
    list->setProperty(kTypedName, false);
    if (pick.id != 0) {
        const int at = list->findData(QVariant::fromValue(pick.id));
        if (at >= 0) {
            list->setCurrentIndex(at);
            return;
        }
        // Not offered (gone, or out of the list's rows): shown with its own key, never a namesake's,
        // so that the save refuses it by that key.
        if (!pick.name.isEmpty()) {
            list->addItem(pick.name, QVariant::fromValue(pick.id));
            list->setCurrentIndex(list->count() - 1);
            return;
        }
    }
    // A name with no row (a link released by the row's delete) is never a namesake's keyed entry.
    int at = rowOfNoRow(list, pick.name);
    if (at < 0 && !pick.name.isEmpty()) {
        list->addItem(pick.name);
        at = list->count() - 1;
    }
    list->setCurrentIndex(at);
}

bool showsNoRow(const QComboBox* list) {
    if (!list || list->property(kTypedName).toBool()) return false;
    const int at = list->currentIndex();
    return at >= 0 && list->itemText(at) == list->currentText() && list->itemData(at).toLongLong() == 0 && !list->currentText().isEmpty();
}

bool pickText(QComboBox* list, const QString& text) {
    if (!list) return false;
    if (list->isEditable()) {
        list->setCurrentText(text);
        return true;
    }
    // A value never stored (an older or imported row) shows no item rather than refusing the row.
    if (text.isEmpty()) {
        list->setCurrentIndex(-1);
        return true;
    }
    int at = list->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (at < 0) at = list->findText(text, Qt::MatchFixedString);
    if (at < 0) return false;
    list->setCurrentIndex(at);
    return true;
}

QString properCase(const QString& text) {
    QString out = text;
    bool wordStart = true;
    for (QChar& c : out) {
        if (c.isSpace()) {
            wordStart = true;
            continue;
        }
        c = wordStart ? c.toUpper() : c.toLower();
        wordStart = false;
    }
    return out;
}

void emptyFields(std::initializer_list<QWidget*> fields) {
    for (QWidget* f : fields) {
        if (auto* box = qobject_cast<QLineEdit*>(f)) box->clear();
        else if (auto* list = qobject_cast<QComboBox*>(f); list && list->isEditable()) list->setCurrentText(QString());
        else if (list) list->setCurrentIndex(-1);
    }
}

namespace {
// A text the program puts in the box (it has no edits to undo) is taken whole even past the limit:
// a name stored before the limit counted characters is shown and saved as it is. The desk may then
// shorten it but never make it longer than it was put. Refused, not merely unacceptable, past that:
// the box's own check stops guarding edits once it holds a text it calls invalid.
class VisibleLengthLimit : public QValidator {
public:
    VisibleLengthLimit(int characters, QLineEdit* box) : QValidator(box), box_(box), characters_(characters) {}
    State validate(QString& input, int&) const override {
        const qsizetype length = visibleLength(input);
        if (!box_->isUndoAvailable()) put_ = length;
        if (length <= characters_) return Acceptable;
        return length <= put_ ? Intermediate : Invalid;
    }

private:
    QLineEdit* box_;
    int characters_;
    mutable qsizetype put_ = 0;
};
} // namespace

void limitLength(QLineEdit* box, int characters) { box->setValidator(new VisibleLengthLimit(characters, box)); }

void amountBox(QLineEdit* box) {
    if (!box || helperOf<AmountBox>(box)) return;
    box->installEventFilter(new AmountBox(box));
}

void typedDateBox(QLineEdit* box, QDateEdit* picker, const DateBox& options) {
    if (!box || !picker) return;
    box->installEventFilter(new DateBoxKeys(box, picker, options));
    selectAllOnFocus(box);
}

bool completeDateBox(QLineEdit* box) {
    auto* keys = box ? helperOf<DateBoxKeys>(box) : nullptr;
    return keys && keys->complete();
}

bool takeWhatIsTyped(QWidget* screen) {
    if (!screen) return true;
    // Only the screen's own boxes (not those of the screens inside a main window), and only those it
    // shows: a frame the current choice hides holds nothing a save uses.
    const auto own = [screen](QWidget* w) { return screenOf(w) == screen && w->isVisibleTo(screen); };
    for (QLineEdit* box : screen->findChildren<QLineEdit*>()) {
        auto* keys = helperOf<DateBoxKeys>(box);
        if (keys && keys->typed() && own(box) && !keys->complete(DateTaking::Acting)) return false;
    }
    for (EditGrid* grid : screen->findChildren<EditGrid*>())
        if (grid->EditPending() && own(grid) && !grid->UpdateCell(false)) return false;
    // A button that acts without taking the focus (an access key) finds the box's leaving work done.
    for (QWidget* f = QApplication::focusWidget(); f && own(f); f = f->parentWidget())
        if (auto* w = helperOf<LeaveWork>(f)) {
            w->runPending();
            break;
        }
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
        // The calendar offers only days within the picker's bounds.
        calendar->setDateRange(picker->minimumDate(), picker->maximumDate());
        calendar->setSelectedDate(picker->date());
        (new QVBoxLayout(popup))->addWidget(calendar);
        QObject::connect(calendar, &QCalendarWidget::clicked, popup, [picker, box, popup](const QDate& d) {
            picker->setDate(d);
            if (box) box->setText(typedDate(picker->date()));
            popup->close();
        });
        popup->move(b->mapToGlobal(QPoint(0, b->height())));
        popup->show();
    });
    return b;
}

QWidget* boxWithDropButton(QLineEdit* box, QToolButton* button) {
    auto* w = new QWidget(box->parentWidget());
    auto* row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(box, 1);
    row->addWidget(button);
    row->addStretch();  // a box of fixed width keeps its button beside it
    return w;
}

bool readyNewEntry(QWidget* master, bool wasOpen) {
    // "Add new" adds: a master left open on a row for editing would otherwise save over that row.
    auto* n = dynamic_cast<NewEntryMaster*>(master);
    if (!n) return true;
    if (!wasOpen) {
        shownAsLoaded(master);
        return true;
    }
    if (holdsTyping(master) && !askYesNo(QString(), QStringLiteral("Do You Want to Cancel Entry?"))) return false;
    n->startNewEntry();
    forgetAddedRow(master);
    shownAsLoaded(master);
    return true;
}

void shownAsLoaded(QWidget* window) {
    if (!window) return;
    auto* state = helperOf<ShownState>(window);
    if (!state) state = new ShownState(window);
    state->values = shownValues(window);
    // A number proposed for the entry left behind is none of this one's.
    for (QLineEdit* box : window->findChildren<QLineEdit*>())
        if (screenOf(box) == window && box->property(NumberProposal::kProposedProperty).isValid() && !showsProposal(box))
            box->setProperty(NumberProposal::kProposedProperty, QVariant());
    // A loaded or new entry's figures stand as shown until the desk changes their sources.
    for (QObject* o : window->findChildren<QObject*>())
        if (auto* f = dynamic_cast<FigureFrom*>(o); f && screenOf(static_cast<QWidget*>(f->parent())) == window) f->rebase();
}

void entryLines(QWidget* list) {
    if (list) list->setProperty(kEntryLines, true);
}

bool holdsTyping(const QWidget* window) {
    if (!window) return false;
    const ShownState* state = helperOf<ShownState>(const_cast<QWidget*>(window));
    const QHash<const QObject*, QString> now = shownValues(window);
    for (auto it = now.cbegin(); it != now.cend(); ++it) {
        // A control made since shows typing only when it holds something.
        const QString then = state ? state->values.value(it.key()) : QString();
        const bool known = state && state->values.contains(it.key());
        if (it.value() == then || showsProposal(it.key())) continue;
        if (!known && (it.value().isEmpty() || it.value() == QLatin1String("0"))) continue;
        return true;
    }
    return false;
}

void masterAddedRow(QWidget* master, const QVariant& key, const QString& name) {
    if (!master) return;
    auto* added = helperOf<AddedRow>(master);
    if (!added) added = new AddedRow(master);
    added->tag = tagOf(master);
    added->row = {name, key};
}

ListRow rowAddedFor(const QWidget* master, const QString& tag) {
    const AddedRow* added = master ? helperOf<AddedRow>(const_cast<QWidget*>(master)) : nullptr;
    if (!added || tag.isEmpty() || added->tag != tag) return {};
    return added->row;
}

void refreshAfterMaster(const QObject* list, const ListRow& added, const std::function<void()>& refresh) {
    if (!refresh) return;
    const bool asked = list && (added.key.isValid() || !added.name.isEmpty());
    if (asked) askedRows().push_back({list, added});
    // The row is the asking list's for this refresh only, however the loader ends.
    struct Done {
        bool asked;
        ~Done() {
            if (asked) askedRows().pop_back();
            --masterRefreshes;
        }
    } done{asked};
    ++masterRefreshes;
    refresh();
}

QWidget* openMaster(QWidget* opener, const QString& master, const QString& tag, std::function<void()> refresh,
                    std::function<void(QWidget*)> preset) {
    const bool wasOpen = Screens::find(master) != nullptr;
    QWidget* m = Screens::show(master);
    if (!m) return nullptr;
    if (!readyNewEntry(m, wasOpen)) return m;  // kept as it stands: its own entry is not touched
    if (preset) {
        preset(m);
        shownAsLoaded(m);
    }
    return openMaster(opener, m, tag, std::move(refresh));
}

QWidget* openMaster(QWidget* opener, QWidget* m, const QString& tag, std::function<void()> refresh) {
    if (!m) return nullptr;
    if (auto* box = m->findChild<QLineEdit*>(QLatin1String(kTagBox))) box->setText(tag);
    // The last opener's tag counts: earlier refreshes waiting on this master are dropped.
    while (MasterWatch* old = helperOf<MasterWatch>(m)) {
        m->removeEventFilter(old);
        delete old;
    }
    if (refresh) m->installEventFilter(new MasterWatch(m, opener, tag, std::move(refresh)));
    return m;
}

void masterOnF3(QWidget* field, const QString& master, const QString& tag, std::function<void()> refresh,
                std::function<void(QWidget*)> preset) {
    if (!field) return;
    auto* k = new MasterKey(field, master, tag, std::move(refresh), std::move(preset));
    for (QWidget* w : eventTargets(field)) w->installEventFilter(k);
}

} // namespace vantrel
