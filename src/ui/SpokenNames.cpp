#include "ui/SpokenNames.h"

#include "ui/PickListAccessible.h"
#include "ui/TabStops.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTabBar>
#include <QTextDocumentFragment>
#include <QTextEdit>
#include <QTimer>

namespace vantrel {

namespace {

// The window `w` is shown in: a screen inside the main window is a window of its own.
const QWidget* readersWindowOf(const QWidget* w) {
    const QWidget* p = w->parentWidget();
    while (p && !p->isWindow() && p->windowType() != Qt::SubWindow) p = p->parentWidget();
    return p;
}

// The widgets of `window`, not those of a window inside it.
QList<QWidget*> widgetsOf(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (readersWindowOf(w) == window) out << w;
    return out;
}

// A control that lives inside another one (a list's typing part, a grid's cell editor).
bool insideControl(const QWidget* w, const QWidget* window) {
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QComboBox*>(p) || qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QTextEdit*>(p) ||
            qobject_cast<const QPlainTextEdit*>(p) || qobject_cast<const QAbstractItemView*>(p))
            return true;
        if (qobject_cast<const QAbstractScrollArea*>(p) && !qobject_cast<const QScrollArea*>(p) && !qobject_cast<const QMdiArea*>(p))
            return true;
    }
    return false;
}

// A control that takes a caption: one the desk types into or picks from. A button speaks its own.
bool takesCaption(const QWidget* w) {
    if (qobject_cast<const QLabel*>(w) || qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QGroupBox*>(w) ||
        qobject_cast<const QScrollBar*>(w) || qobject_cast<const QTabBar*>(w) || qobject_cast<const QScrollArea*>(w) ||
        qobject_cast<const QMdiArea*>(w))
        return false;
    return (w->focusPolicy() & Qt::TabFocus) || qobject_cast<const QAbstractScrollArea*>(w);
}

// A list or a sheet the window shows (the desk reads rows in it, it has no caption of its own).
bool isList(const QWidget* w) {
    return qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QTextEdit*>(w) && !qobject_cast<const QPlainTextEdit*>(w) &&
           !qobject_cast<const QScrollArea*>(w) && !qobject_cast<const QMdiArea*>(w);
}

bool isRow(const QLayout* layout) {
    const auto* line = qobject_cast<const QBoxLayout*>(layout);
    return line && (line->direction() == QBoxLayout::LeftToRight || line->direction() == QBoxLayout::RightToLeft);
}

// The first box of a row, when it starts with one; with `alone`, only when no other box is in it (a
// field: a box and its buttons).
QWidget* boxOf(QLayoutItem* item, bool beside);

QWidget* firstBox(QLayout* row, bool alone) {
    QWidget* first = nullptr;
    int boxes = 0;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem* item = row->itemAt(i);
        if (item->spacerItem() || (item->widget() && item->widget()->isHidden())) continue;
        QWidget* box = boxOf(item, true);
        if (!first && !box) return nullptr;
        if (!first) first = box;
        boxes += box != nullptr;
    }
    return alone && boxes > 1 ? nullptr : first;
}

// The control a caption laid before `item` names: the item itself, or the first box of a row laid
// there (a box and its buttons, bare or in a panel without a title). A caption over a row of several
// boxes is a heading, not its first box's caption.
QWidget* boxOf(QLayoutItem* item, bool beside) {
    if (!item) return nullptr;
    if (QLayout* inner = item->layout()) return isRow(inner) ? firstBox(inner, !beside) : nullptr;
    QWidget* w = item->widget();
    if (!w) return nullptr;
    if (takesCaption(w)) return w;
    if (qobject_cast<QGroupBox*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QAbstractButton*>(w)) return nullptr;
    return isRow(w->layout()) ? firstBox(w->layout(), !beside) : nullptr;
}

QString plainWords(QString text, bool markedKey) {
    if (markedKey) text.replace(QLatin1String("&&"), QStringLiteral("\x01")).remove(QLatin1Char('&')).replace(QChar(1), QLatin1Char('&'));
    return text.simplified();
}

// The words of a label as the desk reads them on the window (an access key's mark and markup left out).
QString shownWords(const QLabel* label) {
    const QString text = label->text();
    if (label->textFormat() == Qt::RichText || (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
        return QTextDocumentFragment::fromHtml(text).toPlainText().simplified();
    return plainWords(text, label->buddy());
}

// A label that reads as a caption: words shown as text (not a picture, not a link to press).
bool isCaption(const QLabel* label) {
    if (label->isHidden() || label->buddy()) return false;
    if (label->text().contains(QLatin1String("<a "))) return false;
    return !shownWords(label).isEmpty();
}

// A "&" the label means as itself (not before a letter): tying it would turn it into an access key.
bool hasLiteralAmpersand(const QString& text) {
    for (qsizetype i = text.indexOf(QLatin1Char('&')); i >= 0; i = text.indexOf(QLatin1Char('&'), i + 2))
        if (i + 1 >= text.size() || !text.at(i + 1).isLetterOrNumber()) return true;
    return false;
}

QLabel* tiedLabel(const QWidget* box) {
    if (!box->parentWidget()) return nullptr;
    for (QObject* o : box->parentWidget()->children())
        if (auto* l = qobject_cast<QLabel*>(o); l && l->buddy() == box) return l;
    return nullptr;
}

// What a reader says `control` is, by what the window gave it.
QString nameOf(const QWidget* control) {
    if (!control->accessibleName().isEmpty()) return control->accessibleName().simplified();
    if (const auto* b = qobject_cast<const QAbstractButton*>(control)) return plainWords(b->text(), true);
    if (const QLabel* l = tiedLabel(control)) return shownWords(l);
    return {};
}

// The caption without the colon it ends in on the window, to build another name on.
QString stem(QString caption) {
    while (caption.endsWith(QLatin1Char(':')) || caption.endsWith(QLatin1Char(' '))) caption.chop(1);
    return caption;
}

void tie(QLabel* label, QWidget* box) {
    if (!isCaption(label) || !nameOf(box).isEmpty()) return;
    const QString words = shownWords(label);
    const bool literal = hasLiteralAmpersand(label->text());
    // The tie gives the caption's access key; the reader finds a tied label in the box's own panel.
    if (!literal) label->setBuddy(box);
    // Lists read no label, and a label in another panel is not found: the caption becomes the name.
    if (literal || label->parentWidget() != box->parentWidget() || qobject_cast<QAbstractItemView*>(box)) box->setAccessibleName(words);
}

// A date picker or a button without a caption of its own laid right after (or under) a named box
// is named after that box: "Date picker", "Date Calendar" (the button's tip).
void nameCompanion(QLayoutItem* before, QLayoutItem* item) {
    QWidget* box = before ? before->widget() : nullptr;
    QWidget* w = item ? item->widget() : nullptr;
    if (!box || !w || !takesCaption(box) || !nameOf(w).isEmpty() || nameOf(box).isEmpty()) return;
    QString kind;
    if (qobject_cast<QDateTimeEdit*>(w)) kind = QStringLiteral("picker");
    else if (qobject_cast<QAbstractButton*>(w)) kind = w->toolTip().simplified();
    if (!kind.isEmpty()) w->setAccessibleName(stem(nameOf(box)) + QLatin1Char(' ') + kind);
}

void tieGrid(QGridLayout* grid) {
    for (int i = 0; i < grid->count(); ++i) {
        auto* label = qobject_cast<QLabel*>(grid->itemAt(i)->widget());
        if (!label) continue;
        int row = 0, col = 0, rows = 1, cols = 1;
        grid->getItemPosition(i, &row, &col, &rows, &cols);
        // Beside it (past empty cells and buttons), else below it (a caption over its box).
        QLayoutItem* beside = nullptr;
        for (int c = col + cols; c < grid->columnCount() && !beside; ++c) {
            QLayoutItem* item = grid->itemAtPosition(row, c);
            if (item && !qobject_cast<QAbstractButton*>(item->widget())) beside = item;
        }
        QWidget* box = boxOf(beside, true);
        if (!box) box = boxOf(grid->itemAtPosition(row + rows, col), false);
        if (box) tie(label, box);
    }
}

void tieForm(QFormLayout* form) {
    for (int row = 0; row < form->rowCount(); ++row) {
        QLayoutItem* caption = form->itemAt(row, QFormLayout::LabelRole);
        if (auto* label = caption ? qobject_cast<QLabel*>(caption->widget()) : nullptr)
            if (QWidget* box = boxOf(form->itemAt(row, QFormLayout::FieldRole), true)) tie(label, box);
    }
}

// The item laid from the i-th of a row or column on, passing over room left empty and what is hidden.
QLayoutItem* nextItem(QLayout* line, int i) {
    while (i < line->count() && (line->itemAt(i)->spacerItem() || (line->itemAt(i)->widget() && line->itemAt(i)->widget()->isHidden()))) ++i;
    return i < line->count() ? line->itemAt(i) : nullptr;
}

// A row or a column: a caption names the item laid next after it.
void tieLine(QLayout* line) {
    for (int i = 0; i + 1 < line->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(line->itemAt(i)->widget()))
            if (QWidget* box = boxOf(nextItem(line, i + 1), isRow(line))) tie(label, box);
}

void tieLayout(QLayout* layout) {
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) tieGrid(grid);
    else if (auto* form = qobject_cast<QFormLayout*>(layout)) tieForm(form);
    else if (qobject_cast<QBoxLayout*>(layout)) tieLine(layout);
}

void nameCompanions(QLayout* layout) {
    if (auto* grid = qobject_cast<QGridLayout*>(layout)) {
        for (int row = 0; row < grid->rowCount(); ++row)
            for (int col = 0; col < grid->columnCount(); ++col) {
                QLayoutItem* item = grid->itemAtPosition(row, col);
                if (col > 0 && item != grid->itemAtPosition(row, col - 1)) nameCompanion(grid->itemAtPosition(row, col - 1), item);
                if (row > 0 && item != grid->itemAtPosition(row - 1, col)) nameCompanion(grid->itemAtPosition(row - 1, col), item);
            }
    } else if (isRow(layout)) {
        for (int i = 0; i + 1 < layout->count(); ++i) nameCompanion(layout->itemAt(i), nextItem(layout, i + 1));
    }
}

// Every layout of the window's widgets, the rows and columns laid inside them too.
QList<QLayout*> layoutsOf(const QList<QWidget*>& widgets) {
    QList<QLayout*> out;
    for (QWidget* w : widgets)
        if (w->layout()) out << w->layout();
    for (qsizetype i = 0; i < out.size(); ++i)
        for (int k = 0; k < out[i]->count(); ++k)
            if (QLayout* inner = out[i]->itemAt(k)->layout()) out << inner;
    return out;
}

// A panel placed by hand (no layout): a caption names the box to its right on the same line.
void tieByPlace(const QList<QWidget*>& widgets) {
    for (QWidget* panel : widgets) {
        if (panel->layout()) continue;
        const QObjectList children = panel->children();
        for (QObject* o : children) {
            auto* box = qobject_cast<QWidget*>(o);
            if (!box || !box->isWidgetType() || !takesCaption(box) || !nameOf(box).isEmpty()) continue;
            const QRect at = box->geometry();
            QLabel* nearest = nullptr;
            for (QObject* c : children) {
                auto* label = qobject_cast<QLabel*>(c);
                if (!label || !isCaption(label)) continue;
                const QRect l = label->geometry();
                if (l.top() > at.center().y() || l.bottom() < at.center().y() || l.right() > at.left() + 4) continue;
                if (!nearest || l.right() > nearest->geometry().right()) nearest = label;
            }
            if (nearest) tie(nearest, box);
        }
    }
}

// A label the screen tied itself names a list, or a box in another panel, the same way.
void nameByTiedLabels(const QList<QWidget*>& widgets) {
    for (QWidget* w : widgets) {
        auto* label = qobject_cast<QLabel*>(w);
        QWidget* box = label ? label->buddy() : nullptr;
        if (!box || !box->accessibleName().isEmpty()) continue;
        if (label->parentWidget() != box->parentWidget() || qobject_cast<QAbstractItemView*>(box)) box->setAccessibleName(shownWords(label));
    }
}

// The controls of `window` a desk types into, picks from or presses.
QList<QWidget*> controlsOf(QWidget* window) {
    QList<QWidget*> out;
    for (QWidget* w : widgetsOf(window)) {
        if (insideControl(w, window) || w->focusProxy()) continue;
        if (takesCaption(w) || qobject_cast<QAbstractButton*>(w)) out << w;
    }
    return out;
}

// A box alone in a panel with a title, or its one list, is named by the title (the notes of a panel
// "Notes", the list of "Today Visitor Details").
void nameByPanel(const QList<QWidget*>& controls) {
    QHash<QGroupBox*, QList<QWidget*>> boxes;
    for (QWidget* w : controls) {
        if (!takesCaption(w)) continue;
        QWidget* p = w->parentWidget();
        while (p && !qobject_cast<QGroupBox*>(p)) p = p->parentWidget();
        if (auto* panel = qobject_cast<QGroupBox*>(p); panel && !panel->title().trimmed().isEmpty()) boxes[panel] << w;
    }
    for (auto it = boxes.cbegin(); it != boxes.cend(); ++it) {
        QList<QWidget*> lists;
        for (QWidget* w : *it)
            if (isList(w)) lists << w;
        QWidget* named = it->size() == 1 ? it->first() : lists.size() == 1 ? lists.first() : nullptr;
        if (named && nameOf(named).isEmpty()) named->setAccessibleName(plainWords(it.key()->title(), true));
    }
}

// The one list of a window that no caption names is named by the window's title.
void nameListByWindow(QWidget* window, const QList<QWidget*>& controls) {
    QWidget* only = nullptr;
    for (QWidget* w : controls) {
        if (!isList(w) || !nameOf(w).isEmpty()) continue;
        if (only) return;
        only = w;
    }
    const QString title = window->windowTitle().simplified();
    if (!only || title.isEmpty()) return;
    for (QWidget* w : controls)
        if (stem(nameOf(w)).compare(title, Qt::CaseInsensitive) == 0) return;
    only->setAccessibleName(title);
}

// A button whose caption is a sign (the arrows of a record's steps, a cross, a question mark) speaks
// what it does.
void nameSignButtons(const QList<QWidget*>& controls) {
    static const QHash<QString, QString> kWords{
        {QStringLiteral("|<<"), QStringLiteral("First")},  {QStringLiteral("|<"), QStringLiteral("First")},
        {QStringLiteral("<"), QStringLiteral("Previous")}, {QStringLiteral(">"), QStringLiteral("Next")},
        {QStringLiteral(">>|"), QStringLiteral("Last")},   {QStringLiteral(">|"), QStringLiteral("Last")},
        {QStringLiteral("X"), QStringLiteral("Close")},    {QStringLiteral("?"), QStringLiteral("Help")},
        {QStringLiteral("..."), QStringLiteral("Browse")}, {QStringLiteral("\u25C9"), QStringLiteral("Show password")},
    };
    for (QWidget* w : controls) {
        auto* b = qobject_cast<QAbstractButton*>(w);
        if (!b || !b->accessibleName().isEmpty()) continue;
        const auto word = kWords.constFind(plainWords(b->text(), true).toUpper());
        if (word != kWords.cend()) b->setAccessibleName(*word);
    }
}

// Buttons of one caption (New, Edit beside each list) are told apart by the tip the window shows
// over each.
void tellButtonsApart(const QList<QWidget*>& controls) {
    QHash<QString, QList<QAbstractButton*>> byName;
    for (QWidget* w : controls)
        if (auto* b = qobject_cast<QAbstractButton*>(w)) byName[nameOf(b).toCaseFolded()] << b;
    for (const QList<QAbstractButton*>& same : std::as_const(byName)) {
        if (same.size() < 2) continue;
        QSet<QString> tips;
        for (QAbstractButton* b : same) tips.insert(b->toolTip().simplified().toCaseFolded());
        if (tips.size() != same.size() || tips.contains(QString())) continue;
        for (QAbstractButton* b : same) b->setAccessibleName(b->toolTip().simplified());
    }
}

// The title of the panel `w` sits in, when the panel shows one.
QString panelTitle(const QWidget* w) {
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget())
        if (const auto* panel = qobject_cast<const QGroupBox*>(p); panel && !panel->title().trimmed().isEmpty())
            return plainWords(panel->title(), true);
    return {};
}

// Boxes of one caption in panels of different titles (an entry's box and the search's) are told
// apart by their panels' titles.
void tellBoxesApart(const QList<QWidget*>& controls) {
    QHash<QString, QList<QWidget*>> byName;
    for (QWidget* w : controls)
        if (!qobject_cast<QAbstractButton*>(w) && !nameOf(w).isEmpty()) byName[stem(nameOf(w)).toCaseFolded()] << w;
    for (const QList<QWidget*>& same : std::as_const(byName)) {
        if (same.size() < 2) continue;
        // One of them may stand outside any titled panel and keep its caption alone.
        QSet<QString> titles;
        for (QWidget* w : same) titles.insert(panelTitle(w).toCaseFolded());
        if (titles.size() != same.size()) continue;
        for (QWidget* w : same)
            if (!panelTitle(w).isEmpty()) w->setAccessibleName(stem(nameOf(w)) + QStringLiteral(", ") + panelTitle(w));
    }
}

} // namespace

void nameControls(QWidget* window) {
    installPickListAccessibility();
    const QList<QWidget*> widgets = widgetsOf(window);
    nameByTiedLabels(widgets);
    const QList<QLayout*> layouts = layoutsOf(QList<QWidget*>{window} + widgets);
    for (QLayout* l : layouts) tieLayout(l);
    for (QLayout* l : layouts) nameCompanions(l);
    tieByPlace(QList<QWidget*>{window} + widgets);
    const QList<QWidget*> controls = controlsOf(window);
    nameByPanel(controls);
    nameListByWindow(window, controls);
    nameSignButtons(controls);
    tellButtonsApart(controls);
    tellBoxesApart(controls);
}

void tieCaption(QLabel* caption, QWidget* box) { tie(caption, box); }

void nameSearchPairs(const QList<std::pair<QWidget*, QWidget*>>& pairs) {
    static const char* const kOrdinals[] = {"First", "Second", "Third", "Fourth"};
    for (qsizetype i = 0; i < pairs.size() && i < qsizetype(std::size(kOrdinals)); ++i) {
        const QString which = QLatin1String(kOrdinals[i]);
        pairs[i].first->setAccessibleName(which + QStringLiteral(" search column"));
        pairs[i].second->setAccessibleName(which + QStringLiteral(" search text"));
    }
}

void prepareShown(QWidget* widget) {
    const auto prepare = [](QWidget* window) {
        nameControls(window);
        setTabStops(window);
    };
    if (widget->isWindow() || widget->windowType() == Qt::SubWindow) {
        const Qt::WindowType type = widget->windowType();
        if (type != Qt::Popup && type != Qt::ToolTip && type != Qt::Desktop) prepare(widget);
        return;
    }
    auto* window = const_cast<QWidget*>(readersWindowOf(widget));
    if (!window || !window->isVisible() || insideControl(widget, window)) return;
    // One pass for all the panels a window shows at once.
    static const char* const kPending = "vantrelNamingPending";
    if (window->property(kPending).toBool()) return;
    window->setProperty(kPending, true);
    QTimer::singleShot(0, window, [window, prepare] {
        window->setProperty(kPending, false);
        prepare(window);
    });
}

} // namespace vantrel
