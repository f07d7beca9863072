/*
 * Gives Qt's combo boxes an accessible interface that offers the shown entry as value and as
 * read-only text, while the name comes from the general widget rules. Once the factory is
 * registered, Qt calls it with an object's class name, and a null answer lets Qt go on looking.
 * The interface keeps no copy of the box's state: each answer is read from the widget when asked.
 * The child numbers are shared by several methods and have to agree.
 */
#include "ui/PickListAccessible.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QLineEdit>

namespace vantrel {

namespace {

class PickList : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit PickList(QWidget* w) : QAccessibleWidget(w, QAccessible::ComboBox) {}

    QComboBox* list() const { return static_cast<QComboBox*>(widget()); }
    // In an editable box the typed text may match no entry, so the line edit is read instead of
    // the current item.
    QString shown() const { return list()->isEditable() && list()->lineEdit() ? list()->lineEdit()->text() : list()->currentText(); }

    // Qt finds the text methods through this call. The cast matters because the text interface is
    // a second base class at its own address, which a void pointer made from plain `this` would
    // miss.
    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    // The caption names the list (its accessible name, else its tied label); the entry is its value.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return shown();
        return QAccessibleWidget::text(t);
    }

    // The drop-down part, and the typing part of a list that takes typed text.
    int childCount() const override { return list()->isEditable() ? 2 : 1; }
    // Child 0 is the drop-down view and child 1 the line edit. indexOfChild() uses the same
    // numbers, and childCount() counts the second only for an editable box.
    QAccessibleInterface* child(int index) const override {
        if (index == 0 && list()->view()) return QAccessible::queryAccessibleInterface(list()->view());
        if (index == 1 && list()->isEditable()) return QAccessible::queryAccessibleInterface(list()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (list()->view() && child->object() == list()->view()) return 0;
        if (list()->isEditable() && child->object() == list()->lineEdit()) return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        QLineEdit* edit = list()->isEditable() ? list()->lineEdit() : nullptr;
        // The point comes in screen coordinates, so the line edit's rectangle is moved there
        // before the test.
        if (edit && QRect(edit->mapToGlobal(QPoint(0, 0)), edit->size()).contains(x, y)) return child(1);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override { return list()->isEditable() ? child(1) : nullptr; }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->view() && list()->view()->isVisible();
        s.editable = list()->isEditable();
        return s;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString& action) override {
        if (action != showMenuAction() && action != pressAction()) return;
        // Both actions do the same: they close an open drop-down and open a closed one.
        if (list()->view() && list()->view()->isVisible()) list()->hidePopup();
        else list()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    // The shown entry as read-only text.
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override {
        const QString s = shown();
        // An end past the text is simply cut off by mid(): for "Monday", 0 to 3 gives "Mon" and 3
        // to 50 gives "day".
        if (startOffset < 0 || endOffset < startOffset || startOffset > s.size()) return {};
        return s.mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(shown().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    // The whole text is reported as one run without formatting.
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
};

QAccessibleInterface* pickListFactory(const QString& className, QObject* object) {
    // The widget test comes before the cast, which checks nothing itself.
    if (className == QLatin1String("QComboBox") && object && object->isWidgetType()) return new PickList(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void installPickListAccessibility() {
    // The static's initialiser runs on the first call only, so later calls add no second factory.
    static const bool installed = [] {
        QAccessible::installFactory(pickListFactory);
        return true;
    }();
    (void)installed;
}

} // namespace vantrel
