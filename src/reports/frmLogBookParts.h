#pragma once
// Pieces the account book's frames are built from (frmLogBook.cpp, frmLogBookViews.cpp).
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class QLineEdit;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

namespace vantrel::logbook {

// A striped report list; a width of 0 hides its column.
QTreeWidget* reportList(QWidget* parent, const QString& name, const QStringList& captions, const std::vector<int>& widths);
// Labelled read-only boxes in a row under a list: (box, (object name, caption)).
void boxRow(QVBoxLayout* layout, QWidget* parent, const std::vector<std::pair<QLineEdit**, std::pair<const char*, const char*>>>& boxes);

} // namespace vantrel::logbook
