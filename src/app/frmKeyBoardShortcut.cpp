/*
 * Shows a static help page in two columns, keys in bold on the left and their meaning on the
 * right. The constructor turns the table of pairs into labels row by row, and Escape closes the
 * window. The table is display text only: no key is bound from it, so editing a row changes the
 * page and not what a key does.
 */
#include "app/frmKeyBoardShortcut.h"

#include "common/Screens.h"
#include "ui/KeyPreview.h"

#include <QGridLayout>
#include <QLabel>
#include <QMdiSubWindow>

namespace vantrel {

namespace {
const char* const kPairs[][2] = {
    {"CTRL + P", "Purchase Book Data Entry Form"},
    {"CTRL + S", "Sales Book Data Entry Form"},
    {"CTRL + I", "Internet Connection Sale Entry"},
    {"CTRL + B", "Backup Database File"},
    {"CTRL + R", "Restore Database File"},
    {"CTRL + F", "Find Customer Record"},
    {"CTRL + D", "Reminder of the Day"},
    {"F5", "Save Sales book or Purchase Book Entry"},
    {"ALT + A", "Add New Item in to Invoice"},
    {"ALT + S", "Save Items in to Invoice"},
    {"ALT + D", "Delete Item from Invoice"},
    {"ALT + M", "Modify Items From Invoice"},
    {"ALT + C", "Cancel Updates made in Invoice"},
    {"CTRL + Q", "Close the System"},
    {"                   CTRL + W",
     "Press CTRL + W Keys while you are in Invoice Number Field it Will Create Without Bill Number For that Transaction"},
    {"ESC", "Close any of the opened Form."},
};
} // namespace

frmKeyBoardShortcut::frmKeyBoardShortcut(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmKeyBoardShortcut"));
    setWindowTitle(QStringLiteral("Keyboard Help"));
    auto* grid = new QGridLayout(this);
    int index = 0;
    int row = 0;
    for (const auto& pair : kPairs) {
        for (int col = 0; col < 2; ++col) {
            auto* l = new QLabel(QString::fromUtf8(pair[col]), this);
            // The number runs on across both columns: the first pair makes Label1(0) and
            // Label1(1), the second Label1(2) and Label1(3). A pair inserted in the middle
            // renumbers the labels after it.
            l->setObjectName(QStringLiteral("Label1(%1)").arg(index++));
            if (col == 0) {
                QFont f = l->font();
                f.setBold(true);
                l->setFont(f);
            } else {
                // Lets a long description break into several lines and not force the window wide.
                l->setWordWrap(true);
            }
            grid->addWidget(l, row, col);
        }
        ++row;
    }
    grid->setColumnStretch(1, 1);
    resize(620, 480);
    (new KeyPreview(this))->setEscape([this] { Screens::close(this); });
}

// In an MDI area the surrounding frame has to be moved; moving the widget would only shift it
// inside that frame.
void frmKeyBoardShortcut::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Stands at the top-left corner.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) frame->move(0, 0);
    else move(0, 0);
}

} // namespace vantrel
