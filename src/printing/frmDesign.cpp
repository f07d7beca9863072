/*
 * Runs the screen where report designs are entered, listed, searched and deleted. The constructor
 * builds and wires the widgets and fills the list; a double click loads a design into the boxes
 * and switches to Modify, and a successful save writes the boxes and returns to Add. Two pieces of
 * state join these steps: mode_ decides whether save passes id 0 or the loaded id, and held_
 * carries what was read with the design to a later update or delete. Database work runs inside
 * runGuarded, whose failures end in a message box, and the list is read again after a save or
 * delete.
 */
#include "printing/frmDesign.h"
#include "common/EntryBehaviours.h"
#include "common/SharedRoutinesWidgets.h"
#include "ui/FaceButton.h"
#include "ui/KeyPreview.h"

#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/GuardedAction.h"
#include "platform/Numbers.h"
#include "printing/Designs.h"
#include "printing/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace vantrel {

frmDesign::frmDesign(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmDesign"));
    setWindowTitle(QStringLiteral("REPORT BULIDER TOOL"));
    // Returns a plain QWidget, so each use casts back to the type it has just created; the type in
    // the cast must stay the same as the one after new.
    auto named = [](QWidget* w, const char* name) {
        w->setObjectName(QLatin1String(name));
        return w;
    };
    txtDesignName = static_cast<QLineEdit*>(named(new QLineEdit, "txtDesignName"));
    cboTransactionType = static_cast<QComboBox*>(named(new QComboBox, "cboTransactionType"));
    fillList(cboTransactionType, designKinds());
    txtPath = static_cast<QLineEdit*>(named(new QLineEdit, "txtPath"));
    cmdBrowse = static_cast<FaceButton*>(named(newScreenButton(QStringLiteral("&Browse RPT"), nullptr), "cmdBrowse"));
    chkSetDefault = static_cast<QCheckBox*>(named(new QCheckBox(QStringLiteral("Show this By Default")), "chkSetDefault"));
    // Keeps the id of the current design as text, out of sight. It goes into no layout that would
    // adopt it, so it gets its parent here.
    txtDesignID = static_cast<QLineEdit*>(named(new QLineEdit(this), "txtDesignID"));
    txtDesignID->hide();
    cmdSave = static_cast<FaceButton*>(named(newScreenButton(QStringLiteral("&Save"), nullptr), "cmdSave"));
    cmdClose = static_cast<FaceButton*>(named(newScreenButton(QStringLiteral("X"), nullptr), "cmdClose"));
    cmdDelete = static_cast<FaceButton*>(named(newScreenButton(QStringLiteral("De&lete"), nullptr), "cmdDelete"));
    txtSearch = static_cast<QLineEdit*>(named(new QLineEdit, "txtSearch"));
    txtSearch1 = static_cast<QLineEdit*>(named(new QLineEdit, "txtSearch1"));
    txtSearch3 = static_cast<QLineEdit*>(named(new QLineEdit, "txtSearch3"));
    txtSearch2 = static_cast<QLineEdit*>(named(new QLineEdit, "txtSearch2"));

    Lvw1 = static_cast<QTreeWidget*>(named(new QTreeWidget, "Lvw1"));
    Lvw1->setRootIsDecorated(false);
    Lvw1->setHeaderLabels({QStringLiteral("ReportID"), QStringLiteral("Report"), QStringLiteral("Apply On"), QStringLiteral("Default"),
                           QStringLiteral("Location")});
    // The hidden first column holds the design's id, which loadItem reads back from the row.
    // Moving it means changing Lvwload and loadItem too.
    Lvw1->setColumnHidden(0, true);
    Lvw1->setColumnWidth(1, 267);
    Lvw1->setColumnWidth(2, 133);
    Lvw1->setColumnWidth(3, 67);
    Lvw1->setColumnWidth(4, 413);
    showAllColumns(Lvw1);
    Lvw1->setAlternatingRowColors(true);
    QPalette pal = Lvw1->palette();
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::AlternateBase, QColor(237, 243, 243));
    Lvw1->setPalette(pal);

    auto* header = new QLabel(QStringLiteral("Report Builder Tool"));
    QFont hf = header->font();
    hf.setPointSize(hf.pointSize() + 4);
    hf.setBold(true);
    header->setFont(hf);
    auto* top = new QHBoxLayout;
    top->addWidget(header, 1);
    top->addWidget(cmdClose);

    auto* entry = new QGroupBox(QStringLiteral("Report Builder"));
    auto* grid = new QGridLayout(entry);
    grid->addWidget(new QLabel(QStringLiteral("Title of Report")), 0, 0);
    grid->addWidget(txtDesignName, 0, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Apply On")), 1, 0);
    grid->addWidget(cboTransactionType, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("RPT File Path")), 2, 0);
    grid->addWidget(txtPath, 2, 1);
    grid->addWidget(cmdBrowse, 2, 2);
    grid->addWidget(chkSetDefault, 3, 1);
    grid->addWidget(cmdSave, 3, 2);

    auto* search = new QGroupBox(QStringLiteral("Search"));
    auto* sg = new QGridLayout(search);
    sg->addWidget(new QLabel(QStringLiteral("Title of Report")), 0, 0);
    sg->addWidget(new QLabel(QStringLiteral("Apply On")), 0, 1);
    sg->addWidget(new QLabel(QStringLiteral("Set Default")), 0, 2);
    sg->addWidget(new QLabel(QStringLiteral("RPT File Path")), 0, 3);
    sg->addWidget(txtSearch, 1, 0);
    sg->addWidget(txtSearch1, 1, 1);
    sg->addWidget(txtSearch3, 1, 2);
    sg->addWidget(txtSearch2, 1, 3);
    sg->addWidget(cmdDelete, 1, 4);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(entry);
    layout->addWidget(new QLabel(QStringLiteral("List of All Templates")));
    layout->addWidget(Lvw1, 1);
    layout->addWidget(search);
    resize(900, 560);

    dropListOnFocus(cboTransactionType);
    connect(cmdSave, &QAbstractButton::clicked, this, &frmDesign::save);
    connect(cmdDelete, &QAbstractButton::clicked, this, &frmDesign::deleteSelected);
    connect(cmdBrowse, &QAbstractButton::clicked, this, &frmDesign::browse);
    connect(cmdClose, &QAbstractButton::clicked, this, &QWidget::close);
    connect(Lvw1, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* item) { loadItem(item); });
    // Every change in one of the four search boxes reads the list anew, so it narrows while the
    // user types.
    for (QLineEdit* box : {txtSearch, txtSearch1, txtSearch3, txtSearch2})
        connect(box, &QLineEdit::textChanged, this, &frmDesign::Lvwload);
    (new KeyPreview(this))->setEscape([this] { close(); });

    // Comes last because it reads the search boxes and fills the list, all of which must exist by
    // now.
    Lvwload();
}

void frmDesign::reportError(int number, const QString& description) {
    showMessageBox(QMessageBox::NoIcon, applicationTitle(), errorBoxText(number, description));
}

// Reads the list again with the present search texts. The boxes are not passed in the order of
// their numbers: txtSearch3 (Set Default) goes before txtSearch1 (Apply On). The list is cleared
// first, so after a failed query it does not go on showing old rows.
void frmDesign::Lvwload() {
    Lvw1->clear();
    runGuarded([&] {
        for (const DesignRow& d : listDesigns(RegisterDb, txtSearch->text(), txtSearch3->text(), txtSearch1->text(), txtSearch2->text()))
            Lvw1->addTopLevelItem(new QTreeWidgetItem(
                Lvw1, {QString::number(d.id), d.name, d.kind, d.setDefault, d.path}));
    }, [this](const Failure& f) { reportError(f.number, f.description); });
}

// Empties only the title and the path. The kind and the tick stay as they are for the next entry,
// and so do the id box and held_, so a Delete pressed right after a save still works from the id
// just saved.
void frmDesign::Clean() {
    txtDesignName->clear();
    txtPath->clear();
}

// Sets the mode together with the button's caption, so that the two cannot disagree; use it
// instead of writing mode_ directly. The boxes are not touched.
void frmDesign::setMode(Mode mode) {
    mode_ = mode;
    cmdSave->setText(mode == Mode::Add ? QStringLiteral("&Save") : QStringLiteral("&Update"));
}

// An empty title is turned away before the database is reached. In the guarded block the steps
// after saveDesign run only when it returns: if it throws, the mode and the boxes stay as they
// were and the user can try again.
void frmDesign::save() {
    if (txtDesignName->text().isEmpty()) {
        showMessageBox(QMessageBox::Information, applicationTitle(), QStringLiteral("Fill Up Template Name"));
        Lvwload();
        return;
    }
    runGuarded([&] {
        // A new design gets its id when it is written; an update keeps the loaded one.
        const qint64 id = mode_ == Mode::Add ? 0 : wholeValue(txtDesignID->text());
        const DesignRow d{id, txtDesignName->text(), cboTransactionType->currentText(),
                          chkSetDefault->isChecked() ? QStringLiteral("Y") : QStringLiteral("N"), txtPath->text(), heldForBox(id, held_)};
        // The hidden box takes the id that saveDesign returns, because a new design went in with
        // 0. held_ is passed by address so that the call can bring it up to date for the next
        // change.
        txtDesignID->setText(QString::number(saveDesign(RegisterDb, d, &held_)));
        setMode(Mode::Add);
        showMessageBox(QMessageBox::Information, applicationTitle(), QStringLiteral("New Template has been Added"));
        Clean();
        txtDesignName->setFocus();
    }, [this](const Failure& f) { reportFailure(f); });
    Lvwload();
}

// Used by save and delete, the two actions that pass on held_. Filling the list and loading a
// design go straight to reportError.
void frmDesign::reportFailure(const Failure& f) {
    // A design changed at another desk is refused in its own words, not as an error.
    if (f.refusal) showRefusal(*f.refusal, this);
    else reportError(f.number, f.description);
}

// What goes is the design whose id is in the hidden box, not the row highlighted in the list. A
// row must first be loaded by a double click; a single click on another row changes nothing here.
void frmDesign::deleteSelected() {
    if (!askYesNo(QStringLiteral("Bill Format"), QStringLiteral("Are You Sure To Delete Format"))) return;
    runGuarded([&] {
        // The same words when the box names no saved design and nothing goes.
        deleteDesign(RegisterDb, heldForBox(wholeValue(txtDesignID->text()), held_));
        showMessageBox(QMessageBox::Information, QString(), QStringLiteral("Template Delete"));
    }, [this](const Failure& f) { reportFailure(f); });
    // Runs after a failure too, so a design changed at another desk shows its present state in the
    // list.
    Lvwload();
}

// Takes only the id from the row and reads the design itself from the database, since the row's
// texts do not include the held value that an update or delete passes on.
void frmDesign::loadItem(QTreeWidgetItem* item) {
    if (!item) return;
    setMode(Mode::Modify);
    runGuarded([&] {
        const auto d = loadDesign(RegisterDb, item->text(0).toLongLong());
        if (!d) return;
        txtDesignID->setText(QString::number(d->id));
        // Taken from the same read as the id above. The two must describe the same design, as save
        // and delete hand them on as a pair.
        held_ = d->held;
        txtDesignName->setText(d->name);
        // The box offers only the kinds from designKinds(). For any other text findText gives -1,
        // and setting that index would leave the box with nothing chosen, so the user is told
        // instead.
        const int kind = cboTransactionType->findText(d->kind);
        if (kind < 0) {
            reportError(383, QStringLiteral("%1 is not a document kind of the designs.").arg(d->kind));
            return;
        }
        cboTransactionType->setCurrentIndex(kind);
        chkSetDefault->setChecked(d->setDefault == QLatin1String("Y"));
        txtPath->setText(d->path);
        txtDesignName->setFocus();
    }, [this](const Failure& f) { reportError(f.number, f.description); });
}

// Giving up the dialog yields no value, and the path box keeps its text.
void frmDesign::browse() {
    if (const auto chosen = chooseFile(QStringLiteral("Select File"), QString(), QStringLiteral("Apps (*.rpt);;All files (*.*)")))
        chooseReportFile(*chosen);
}

// An empty name from adoptReportFile means the file was not accepted, and error then holds the
// words to show. The box receives the returned name, not the path that was chosen, and changes
// only on success. Being apart from browse, this step can also run without the dialog.
void frmDesign::chooseReportFile(const QString& path) {
    QString error;
    const QString name = adoptReportFile(path, &error);
    if (name.isEmpty()) {
        showMessageBox(QMessageBox::Information, applicationTitle(), error);
        return;
    }
    txtPath->setText(name);
}

// Enter moves along the entry boxes: title, kind, default tick, then the Browse button. The path
// box is not a stop on this way, as Browse fills it. With the focus elsewhere next stays null and
// the key goes on to QWidget, as other keys do.
void frmDesign::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        QWidget* next = nullptr;
        if (focusWidget() == txtDesignName) next = cboTransactionType;
        else if (focusWidget() == cboTransactionType) next = chkSetDefault;
        else if (focusWidget() == chkSetDefault) next = cmdBrowse;
        if (next) {
            next->setFocus();
            return;
        }
    }
    QWidget::keyPressEvent(e);
}

} // namespace vantrel
