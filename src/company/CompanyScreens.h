#pragma once
// What the company screens share: the controls they make by object name. Screens are got through
// common/Screens.h, calls into other areas go through common/Hooks.h.

#include <QString>
#include <QWidget>

class QDateEdit;
class QLabel;
class QLineEdit;

namespace vantrel {

QLabel* namedLabel(QWidget* parent, const QString& name, const QString& text);
QLineEdit* namedBox(QWidget* parent, const QString& name);
QLineEdit* readOnlyBox(QWidget* parent, const QString& name);
// Widens a read-only box so that the whole of its text shows (frame and margins included).
void fitToText(QLineEdit* box);
// A typed date (dd-MM-yyyy) with a calendar to pick from.
QDateEdit* datePicker(QWidget* parent, const QString& name);

} // namespace vantrel
