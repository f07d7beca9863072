#include "admin/frmSystemSetting.h"

#include "admin/SystemShortcuts.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "common/SharedRoutinesWidgets.h"
#include "platform/Desktop.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace vantrel {

frmSystemSetting::frmSystemSetting(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmSystemSetting"));
    setWindowTitle(QStringLiteral("SYSTEM SETTINGS"));
    L1 = new QTableWidget(0, 3, this);
    L1->setObjectName(QStringLiteral("L1"));
    L1->setHorizontalHeaderLabels({QStringLiteral("S.R"), QStringLiteral("Choose your Setting according to need"), QStringLiteral("GO")});
    L1->setColumnWidth(0, 67);
    L1->setColumnWidth(1, 500);
    L1->setColumnWidth(2, 53);
    L1->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    L1->verticalHeader()->hide();
    L1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    L1->setSelectionBehavior(QAbstractItemView::SelectRows);
    cmdClose = newScreenButton(QStringLiteral("&Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(namedLabel(this, QStringLiteral("lblHeader"), QStringLiteral("SYSTEM SETTINGS")));
    outer->addWidget(L1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cmdClose);
    outer->addLayout(buttons);
    connect(cmdClose, &FaceButton::clicked, this, [this] { Screens::close(this); });
    (new KeyPreview(this))->setEscape([this] { Screens::close(this); });
    resize(680, 560);
    move(0, 0);
    B2bload();
}

QString frmSystemSetting::target(int row) const { return row >= 0 && row < targets_.size() ? targets_[row] : QString(); }

void frmSystemSetting::B2bload() {
    runGuarded([this] {
        L1->setRowCount(0);
        targets_.clear();
        const auto rows = systemShortcuts(CompanyFolder, Session.CurrentCompanyName, QDate::currentDate());
        for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
            L1->insertRow(r);
            auto* sr = new QTableWidgetItem(QString::number(r + 1));
            sr->setTextAlignment(Qt::AlignCenter);
            auto* caption = new QTableWidgetItem(rows[r].caption);
            QFont bold = caption->font();
            bold.setBold(true);
            sr->setFont(bold);
            caption->setFont(bold);
            L1->setItem(r, 0, sr);
            L1->setItem(r, 1, caption);
            auto* goButton = new QPushButton(QStringLiteral("GO"), L1);
            goButton->setObjectName(QStringLiteral("GO(%1)").arg(r));
            // Rows without a counterpart on this desktop (drive letters, Control Panel pages) stay off.
            goButton->setEnabled(!rows[r].folder.isEmpty());
            connect(goButton, &QPushButton::clicked, this, [this, r] { go(r); });
            L1->setCellWidget(r, 2, goButton);
            targets_ << rows[r].folder;
        }
    });
}

void frmSystemSetting::go(int row) {
    const QString folder = target(row);
    if (folder.isEmpty()) return;
    // Only a folder that exists is handed to the desktop.
    openExternal(folder, true);
}

} // namespace vantrel
