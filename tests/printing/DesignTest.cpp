/*
 * Drives the design window and the functions beneath it against the fixture's register database,
 * from saving, filtering and loading to updating, deleting and choosing a report file. Message
 * boxes are answered Yes by a handler that notes their text in `shown`, so a click runs to its end
 * and the test can read what was said. Results are checked both in the window's list and in the
 * Design table. Other tests call the save and delete functions directly, to play the part of a
 * second desk.
 */
#include "DialogScript.h"
#include "FaceLook.h"
#include "PlantedNames.h"
#include "PrintingFixture.h"
#include "ScreenDriver.h"
#include "printing/Designs.h"
#include "printing/Prompts.h"
#include "printing/frmDesign.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QAbstractButton>
#include <QTemporaryDir>
#include <QPointer>
#include <QTest>
#include <QTreeWidget>

using namespace vantrel;

namespace {

class DesignTest : public PrintingTest {
protected:
    void SetUp() override {
        PrintingTest::SetUp();
        // The handler captures this fixture, so it must not outlive it; the one it replaces is
        // kept for TearDown to put back.
        saved_ = setDialogHandler([this](const DialogCall& c) {
            if (c.kind == DialogCall::Kind::Message) shown << c.text;
            return DialogAnswer{QMessageBox::Yes, std::nullopt};
        });
    }
    void TearDown() override {
        setDialogHandler(saved_);
        PrintingTest::TearDown();
    }
    // Reads column 1, the title, in the order displayed, so callers check sorting as well as
    // filtering.
    QStringList titles(const frmDesign& w) {
        QStringList out;
        for (int i = 0; i < w.Lvw1->topLevelItemCount(); ++i) out << w.Lvw1->topLevelItem(i)->text(1);
        return out;
    }
    QStringList shown;

private:
    DialogHandler saved_;
};

TEST_F(DesignTest, SaveUpdateListAndDelete) {
    frmDesign w;
    w.cmdDelete->click();  // before any save: deletes nothing, with the same words
    // takeLast removes the text it reads, so a later check cannot be satisfied by an earlier
    // message.
    EXPECT_EQ(shown.takeLast(), QStringLiteral("Template Delete"));

    w.cmdSave->click();
    EXPECT_EQ(shown.takeLast(), QStringLiteral("Fill Up Template Name"));
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Design")).toInt(), 0);

    struct Entry {
        const char* title;
        int kind;
        bool byDefault;
    };
    // Two designs share a title under different kinds, so titles need not be unique. The
    // lower-case "bill a4" tests the sorting: by character code it would come last, after "Slip".
    for (const Entry& e : {Entry{"Bill A5", 3, true}, Entry{"bill a4", 3, false}, Entry{"Slip", 0, false}, Entry{"Bill A5", 0, false}}) {
        w.txtDesignName->setText(QString::fromLatin1(e.title));
        w.cboTransactionType->setCurrentIndex(e.kind);
        w.chkSetDefault->setChecked(e.byDefault);
        w.txtPath->setText(QStringLiteral("OPD Bill.rpt"));
        w.cmdSave->click();
        EXPECT_EQ(shown.takeLast(), QStringLiteral("New Template has been Added"));
        EXPECT_TRUE(w.txtDesignName->text().isEmpty());
        EXPECT_EQ(w.cboTransactionType->currentIndex(), e.kind);  // ready for another of the same kind
    }
    // The inner query sorts first, so the ids are joined in key order.
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT group_concat(DesignID) FROM (SELECT DesignID FROM Design ORDER BY DesignID)")).toString(),
              QStringLiteral("1,2,3,4"));
    EXPECT_EQ(titles(w), (QStringList{QStringLiteral("bill a4"), QStringLiteral("Bill A5"), QStringLiteral("Bill A5"), QStringLiteral("Slip")}));

    w.txtSearch->setText(QStringLiteral("BILL"));
    EXPECT_EQ(titles(w).size(), 3);
    // The filters add up. "BILL" leaves three rows, "opd b" drops the one of kind OPD and keeps
    // the two of OPD Billing, and "y" then keeps the one saved as default.
    w.txtSearch1->setText(QStringLiteral("opd b"));
    EXPECT_EQ(titles(w), (QStringList{QStringLiteral("bill a4"), QStringLiteral("Bill A5")}));
    w.txtSearch3->setText(QStringLiteral("y"));
    EXPECT_EQ(titles(w), QStringList{QStringLiteral("Bill A5")});
    // Taken as a plain character: as an SQL wildcard it would still have matched the row that the
    // other two filters leave.
    w.txtSearch->setText(QStringLiteral("%"));
    EXPECT_TRUE(titles(w).isEmpty());
    // Emptying the boxes brings "Slip" back into the list, where the lookup below has to find it.
    for (QLineEdit* box : {w.txtSearch, w.txtSearch1, w.txtSearch3}) box->clear();

    w.show();
    QTemporaryDir shots;
    EXPECT_TRUE(w.grab().save(shots.filePath(QStringLiteral("frmDesign.png"))));

    // Loading and saving again keeps the id.
    QTreeWidgetItem* slip = w.Lvw1->findItems(QStringLiteral("Slip"), Qt::MatchExactly, 1).value(0);
    ASSERT_TRUE(slip);
    w.loadItem(slip);
    EXPECT_TRUE(showsCaption(w.cmdSave, QStringLiteral("&Update")));  // Save will replace the loaded design
    EXPECT_EQ(w.txtDesignID->text(), QStringLiteral("3"));
    w.txtDesignName->setText(QStringLiteral("Visit Slip"));
    w.cmdSave->click();
    EXPECT_TRUE(showsCaption(w.cmdSave, QStringLiteral("&Save")));
    EXPECT_EQ(loadDesign(RegisterDb, 3)->name, QStringLiteral("Visit Slip"));
    // Still four rows, so the rename replaced design 3 and did not add a fifth.
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Design")).toInt(), 4);

    w.cmdDelete->click();  // the id of the design just saved
    EXPECT_EQ(shown.takeLast(), QStringLiteral("Template Delete"));
    EXPECT_FALSE(loadDesign(RegisterDb, 3));
}

TEST_F(DesignTest, KindListOffersEveryKindThatPrintsThroughDesigns) {
    frmDesign w;
    QStringList kinds;
    for (int i = 0; i < w.cboTransactionType->count(); ++i) kinds << w.cboTransactionType->itemText(i);
    // The order matters as well as the names: other tests here choose a kind by its index, such as
    // 3 for OPD Billing.
    EXPECT_EQ(kinds, (QStringList{QStringLiteral("OPD"), QStringLiteral("Patient Entry"), QStringLiteral("OPD Register"),
                                  QStringLiteral("OPD Billing"), QStringLiteral("Discharge Entry"), QStringLiteral("Patient Admission"),
                                  QStringLiteral("Discharge Book"), QStringLiteral("OPD Bill Register"), QStringLiteral("Cheque")}));
    EXPECT_EQ(w.cboTransactionType->currentIndex(), 0);
    EXPECT_FALSE(w.cboTransactionType->isEditable());
    // A cheque layout saved here is the one the quick payment's cheque print offers.
    w.txtDesignName->setText(QStringLiteral("HDFC Cheque"));
    w.cboTransactionType->setCurrentIndex(kinds.indexOf(QStringLiteral("Cheque")));
    w.txtPath->setText(QStringLiteral("Cheque.rpt"));
    w.cmdSave->click();
    // Looked up by the kind's text, so the entry in the list and the name that the cheque print
    // asks for have to match.
    const auto cheques = designsOfKind(RegisterDb, QStringLiteral("Cheque"));
    ASSERT_EQ(cheques.size(), 1u);
    EXPECT_EQ(cheques[0].name, QStringLiteral("HDFC Cheque"));
    // Loaded again, the design shows its kind.
    w.loadItem(w.Lvw1->topLevelItem(0));
    EXPECT_EQ(w.cboTransactionType->currentText(), QStringLiteral("Cheque"));
}

TEST_F(DesignTest, NewDesignsTakeTheirKeyWhenWrittenAndUpdatesStayOnTheRowLoaded) {
    // Two windows saving new designs each get one of their own.
    const qint64 a = saveDesign(RegisterDb, {0, QStringLiteral("One"), QStringLiteral("OPD"), QStringLiteral("N"), QStringLiteral("a.rpt")});
    // An id of 0 marks a new design; the key is given at the write and returned, here 2 after 1.
    const qint64 b = saveDesign(RegisterDb, {0, QStringLiteral("Two"), QStringLiteral("OPD"), QStringLiteral("N"), QStringLiteral("b.rpt")});
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 2);
    EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT group_concat(DesignName) FROM (SELECT DesignName FROM Design ORDER BY DesignID)")).toString(),
              QStringLiteral("One,Two"));

    // An update writes that row only.
    EXPECT_EQ(saveDesign(RegisterDb, {b, QStringLiteral("Two A5"), QStringLiteral("OPD Billing"), QStringLiteral("Y"), QStringLiteral("b.rpt")}), b);
    EXPECT_EQ(loadDesign(RegisterDb, b)->name, QStringLiteral("Two A5"));
    EXPECT_EQ(loadDesign(RegisterDb, a)->name, QStringLiteral("One"));
    // Queries afresh at each call, so every check sees the table as it then stands.
    const auto names = [] {
        return RegisterDb.scalar(QStringLiteral("SELECT group_concat(DesignName) FROM (SELECT DesignName FROM Design ORDER BY DesignID)")).toString();
    };

    // A window's design deleted at another desk, and a new one given its key there: the window's
    // update and delete leave the new one alone.
    DesignRow open = *loadDesign(RegisterDb, b);
    RegisterDb.exec(QStringLiteral("DELETE FROM Design WHERE DesignID = ?"), {b});
    // With row 2 gone the next key is 2 again, so `open` now carries the key of a different
    // design. The checks below mean nothing unless the key really is reused, hence the fatal
    // assertion.
    ASSERT_EQ(saveDesign(RegisterDb, {0, QStringLiteral("Three"), QStringLiteral("OPD"), QStringLiteral("N"), QStringLiteral("c.rpt")}), b);
    open.name = QStringLiteral("Two A4");
    // The key alone would match "Three"; the save is refused because `open` still holds the row as
    // it was loaded.
    EXPECT_THROW(saveDesign(RegisterDb, open), RowChangedElsewhere);
    EXPECT_THROW(deleteDesign(RegisterDb, open.held), RowChangedElsewhere);
    EXPECT_EQ(names(), QStringLiteral("One,Three"));

    // One deleted meanwhile is not written again under its key.
    EXPECT_TRUE(deleteDesign(RegisterDb, HeldRow::asItStands(a)));
    // Deleting a row that is already gone returns false, whereas a held row that has since been
    // replaced throws.
    EXPECT_FALSE(deleteDesign(RegisterDb, HeldRow::asItStands(a)));
    // A key other than 0 asks for an update, so a missing row throws and is not inserted.
    EXPECT_THROW(saveDesign(RegisterDb, {a, QStringLiteral("One again"), QStringLiteral("OPD"), QStringLiteral("N"), QStringLiteral("a.rpt")}),
                 RowChangedElsewhere);
    EXPECT_EQ(names(), QStringLiteral("Three"));
}

TEST_F(DesignTest, EnterWalksTheEntryPanelAndEscapeCloses) {
    // Made with new because WA_DeleteOnClose makes Qt delete the window; one on the stack would be
    // destroyed twice.
    auto* w = new frmDesign;
    w->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<frmDesign> alive(w);
    EXPECT_NE(w->findChild<QLineEdit*>(QStringLiteral("txtDesignID")), nullptr);
    ScreenDriver screen(w);
    ASSERT_TRUE(screen.active());
    ASSERT_TRUE(screen.focus(QStringLiteral("txtDesignName")));
    screen.press(Qt::Key_Return);
    // The kind list drops down as it gets the focus; one Enter there takes the kind, closes it and
    // moves on to the tick box.
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->cboTransactionType->view()->isVisible(); }));
    // The open list is a popup with its own view, so the keys are sent there. Down moves from
    // index 0 to 1, and Return takes it.
    QTest::keyClick(w->cboTransactionType->view(), Qt::Key_Down);
    QTest::keyClick(w->cboTransactionType->view(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([w] { return !w->cboTransactionType->view()->isVisible(); }));
    EXPECT_EQ(w->cboTransactionType->currentIndex(), 1);
    EXPECT_TRUE(screen.waitForFocus(QStringLiteral("chkSetDefault"))) << screen.focused().toStdString();
    screen.press(Qt::Key_Return);
    EXPECT_TRUE(screen.waitForFocus(QStringLiteral("cmdBrowse"))) << screen.focused().toStdString();
    screen.press(Qt::Key_Escape);
    // Closing only schedules the deletion. Deferred deletes are sent by name here, as no event
    // loop runs to carry them out, and the QPointer then turns null. `w` must not be used after
    // this.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(DesignTest, ReportFileChosenOutsideTheHomeIsCopiedIn) {
    QTemporaryDir elsewhere;
    QFile f(elsewhere.filePath(QStringLiteral("Bill A5.rpt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"kind":"document"})");
    // Closed before the choice, so the whole text is on disk when the file is copied.
    f.close();
    frmDesign w;
    {
        // Picked in the browse button's file chooser.
        DialogScript chooser;
        // The answer is set up before the click, because the whole choice takes place inside it.
        chooser.type(f.fileName());
        w.cmdBrowse->click();
        ASSERT_EQ(chooser.shown.size(), 1);
        EXPECT_EQ(chooser.shown[0].text + QLatin1Char('|') + chooser.shown[0].filter, QStringLiteral("Select File|Apps (*.rpt);;All files (*.*)"));
    }
    // The design keeps the bare file name, which designReportPath later resolves against the home.
    EXPECT_EQ(w.txtPath->text(), QStringLiteral("Bill A5.rpt"));
    EXPECT_TRUE(QFileInfo::exists(home.file(QStringLiteral("Bill A5.rpt"))));

    // A different file of the same name is not overwritten.
    QFile g(elsewhere.filePath(QStringLiteral("other/Bill A5.rpt")));
    // Naming the file in `g` touched nothing on disk; its folder has to exist before the open
    // below.
    QDir().mkpath(elsewhere.filePath(QStringLiteral("other")));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("changed");
    g.close();
    // Emptied first, so a box still empty afterwards shows that the refused file's name was not
    // taken.
    w.txtPath->clear();
    w.chooseReportFile(g.fileName());
    EXPECT_TRUE(w.txtPath->text().isEmpty());
    // Counted from the start of the test: the refusal gave one message and the first, successful
    // copy gave none.
    EXPECT_EQ(shown.size(), 1);

    EXPECT_EQ(designReportPath(QStringLiteral("Bill A5.rpt")), home.file(QStringLiteral("Bill A5.rpt")));
    // Just the last part of a path is kept, so neither "../" steps nor an absolute path lead out
    // of the home: "../../etc/passwd" becomes "passwd" in the home.
    EXPECT_EQ(designReportPath(QStringLiteral("../../etc/passwd")), home.file(QStringLiteral("passwd")));
    EXPECT_EQ(designReportPath(QStringLiteral("/etc/passwd")), home.file(QStringLiteral("passwd")));
}

} // namespace

// The home is the desks' group's: a pipe one of them planted at a report file's name there is never
// waited on when a file of that name is chosen; it is a different file, and nothing is copied.
TEST_F(DesignTest, APipeAtTheReportsNameInTheHomeHoldsNoDesk) {
    QTemporaryDir elsewhere;
    const QString chosen = elsewhere.filePath(QStringLiteral("Bill A4.rpt"));
    QFile f(chosen);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(R"({"kind":"document"})");
    f.close();
    planted::Pipe pipe(home.file(QStringLiteral("Bill A4.rpt")));
    ASSERT_TRUE(pipe.made());
    QString error;
    // Opening a pipe to read normally blocks until someone opens it to write, so comparing
    // contents in the ordinary way would hang here.
    EXPECT_EQ(adoptReportFile(chosen, &error), QString());
    EXPECT_EQ(error, QStringLiteral("A different report file named Bill A4.rpt is already in the program folder."));
    // Shows that the refusal came without a reader being held on the pipe, not merely that the
    // call returned.
    EXPECT_FALSE(pipe.heldAReader());
}

TEST_F(DesignTest, SaveFollowsTheModeNotTheCaption) {
    frmDesign w;
    EXPECT_EQ(w.mode(), frmDesign::Mode::Add);
    w.txtDesignName->setText(QStringLiteral("Bill A5"));
    w.txtPath->setText(QStringLiteral("OPD Bill.rpt"));
    w.cmdSave->click();
    ASSERT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Design")).toInt(), 1);

    struct Case {
        frmDesign::Mode mode;
        const char* caption;   // what the mode shows
        const char* tampered;  // a caption that says otherwise
        int designsAfter;
    };
    // In the first pass Modify renames the only design although the button says Save, so the count
    // stays 1. In the second, Add writes a new row although the button says Update, so the count
    // becomes 2.
    for (const Case& c : {Case{frmDesign::Mode::Modify, "&Update", "&Save", 1}, Case{frmDesign::Mode::Add, "&Save", "&Update", 2}}) {
        SCOPED_TRACE(c.caption);
        w.loadItem(w.Lvw1->topLevelItem(0));
        // Comes after loadItem, which itself puts the window into updating, and before the caption
        // is altered, since setting the mode writes the caption too.
        w.setMode(c.mode);
        EXPECT_TRUE(showsCaption(w.cmdSave, QLatin1String(c.caption)));
        w.cmdSave->setText(QLatin1String(c.tampered));
        w.txtDesignName->setText(QStringLiteral("Renamed"));
        w.cmdSave->click();
        EXPECT_EQ(RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Design")).toInt(), c.designsAfter);
        // Either kind of save returns the window to adding and restores the true caption, so the
        // next pass starts from the same state.
        EXPECT_EQ(w.mode(), frmDesign::Mode::Add);
        EXPECT_TRUE(showsCaption(w.cmdSave, QStringLiteral("&Save")));
    }
    EXPECT_EQ(loadDesign(RegisterDb, 1)->name, QStringLiteral("Renamed"));
}
