#include "ipd/AdmittedPatientSearch.h"

#include "accounts/AccountScreens.h"
#include "common/Globals.h"
#include "ipd/PatientLists.h"
#include "ipd/Treatment.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>

namespace vantrel {

AdmittedPatientSearch::AdmittedPatientSearch(QWidget* parent, const QString& title) : QFrame(parent) {
    setObjectName(QStringLiteral("fraSearch"));
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    setStyleSheet(QStringLiteral("#fraSearch { background: rgb(255,255,0); }"));
    auto* grid = new QGridLayout(this);
    lblClose = new QLabel(title, this);
    lblClose->setObjectName(QStringLiteral("lblClose"));
    lblClose->installEventFilter(this);
    grid->addWidget(lblClose, 0, 0, 1, 4);
    const char* names[] = {"txtSearch", "txtSearch1", "txtSearch2", "txtSearch3"};
    const QString captions[] = {QStringLiteral("Name"), QStringLiteral("Patient No."), QStringLiteral("Bed No"), QStringLiteral("Mobile")};
    for (int i = 0; i < 4; ++i) {
        txtSearch[i] = new QLineEdit(this);
        txtSearch[i]->setObjectName(QLatin1String(names[i]));
        txtSearch[i]->installEventFilter(this);
        grid->addWidget(new QLabel(captions[i], this), 1, i);
        grid->addWidget(txtSearch[i], 2, i);
        connect(txtSearch[i], &QLineEdit::textChanged, this, &AdmittedPatientSearch::LvLoadSerch);
    }
    LvSearch = new QTreeWidget(this);
    LvSearch->setObjectName(QStringLiteral("LvSearch"));
    LvSearch->setRootIsDecorated(false);
    setListColumns(LvSearch, {{"ID", 0},
                              {"Name", 3200, Qt::AlignLeft, Holds::Name},
                              {"Adm. No.", 1000, Qt::AlignHCenter, Holds::Number},
                              {"Father", 1800},
                              {"City", 0},
                              {"Bed No.", 1000},
                              {"Mobile", 1300, Qt::AlignLeft, Holds::Phone}});
    LvSearch->installEventFilter(this);
    grid->addWidget(LvSearch, 3, 0, 1, 4);
    connect(LvSearch, &QTreeWidget::itemDoubleClicked, this, &AdmittedPatientSearch::pick);
    resize(listWidth(LvSearch) + 24, 300);
    hide();
}

void AdmittedPatientSearch::open() {
    show();
    raise();
    txtSearch[0]->setFocus(Qt::OtherFocusReason);
}

void AdmittedPatientSearch::LvLoadSerch() {
    runGuarded(this, [this] {
        const auto rows = searchAdmittedPatients(CompanyDb, txtSearch[0]->text(), txtSearch[1]->text(), txtSearch[2]->text(),
                                                 txtSearch[3]->text());
        LvSearch->clear();
        for (const PatientSearchRow& r : rows)
            alignRow(new QTreeWidgetItem(LvSearch, {QString::number(r.accountId), r.name, r.regdNo, r.father, r.city, r.bed, r.mobile}));
        if (LvSearch->topLevelItemCount() > 0) LvSearch->setCurrentItem(LvSearch->topLevelItem(0));
    });
}

void AdmittedPatientSearch::pick() {
    const QTreeWidgetItem* item = LvSearch->currentItem();
    if (!item) return;
    std::optional<AdmittedPatient> p;
    runGuarded(this, [&] { p = admittedPatient(CompanyDb, item->text(0).toLongLong()); });
    if (!p) return;
    hide();
    emit picked(p->accountName);
}

bool AdmittedPatientSearch::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lblClose && event->type() == QEvent::MouseButtonRelease) {
        hide();
        return true;
    }
    if (event->type() != QEvent::KeyPress) return QFrame::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (watched == LvSearch && enter) {
        pick();
        return true;
    }
    for (int i = 0; i < 4; ++i) {
        if (watched != txtSearch[i]) continue;
        if (enter) {
            txtSearch[(i + 1) % 4]->setFocus(Qt::TabFocusReason);
            return true;
        }
        if (key == Qt::Key_Down) {
            LvSearch->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return QFrame::eventFilter(watched, event);
}

} // namespace vantrel
