// A reopened consultation's medicine or service line taken back into its boxes and entered again
// unchanged saves the row it named: its own twin though the list showed the other, and a name whose
// row was deleted since stays that name with no row though a namesake was made.
#include "OnScreenFixture.h"

#include "opd/ConsultationPanels.h"
#include "opd/ConsultationPrescription.h"
#include "opd/frmPatientEntry.h"

#include <QComboBox>
#include <QTreeWidget>

using namespace vantrel;

namespace {

class ConsultationLinesTakenBackTest : public OnScreenFixture {
protected:
    // A copy of a master's row under the next id: an older file's twin of its name.
    qint64 twinOf(const QString& table, const QString& key, qint64 id) {
        const qint64 twin = db().nextNumber(table, key);
        db().exec(QStringLiteral("CREATE TEMP TABLE copied AS SELECT * FROM \"%1\" WHERE %2 = ?").arg(table, key), {id});
        db().exec(QStringLiteral("UPDATE copied SET %1 = ?").arg(key), {twin});
        db().exec(QStringLiteral("INSERT INTO \"%1\" SELECT * FROM copied").arg(table));
        db().exec(QStringLiteral("DROP TABLE copied"));
        return twin;
    }
};

TEST_F(ConsultationLinesTakenBackTest, ALineTakenBackAndEnteredAgainSavesTheRowItNamed) {
    ASSERT_REAL_PLATFORM();
    struct Case {
        const char* what;
        bool medicine;
        bool deleted;  // the row deleted since (its link released) and a namesake made; else a twin made
    };
    const Case cases[] = {
        {"service head's twin", false, false},
        {"service head deleted, namesake made", false, true},
        {"medicine's twin", true, false},
        {"medicine deleted, namesake made", true, true},
    };
    int n = 0;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ++n;
        const QString master = k.medicine ? QStringLiteral("Items") : QStringLiteral("ServiceHead");
        const QString key = k.medicine ? QStringLiteral("ItemID") : QStringLiteral("ServiceHeadID");
        const QString nameColumn = k.medicine ? QStringLiteral("ItemName") : QStringLiteral("ServiceHeadName");
        const QString lines = k.medicine ? QStringLiteral("Inventory") : QStringLiteral("Transaction");
        const QString lineKey = k.medicine ? QStringLiteral("ItemID") : QStringLiteral("ItemId");
        const QString name = k.medicine ? QStringLiteral("Cetirizine 10") : QStringLiteral("Dressing");
        const qint64 first = count(QStringLiteral("SELECT MIN(%1) FROM \"%2\" WHERE %3 = ?").arg(key, master, nameColumn), {name});
        // The line's row: a twin made before the save, or the row the save named.
        const qint64 own = k.deleted ? first : twinOf(master, key, first);
        PaymentSplit paid;
        paid.cash = k.medicine ? 0 : 30;
        Consultation c = consultation(visit(QStringLiteral("Asha"), n), k.medicine ? std::vector<ServiceLine>{} : std::vector<ServiceLine>{{own, name, 30}}, paid);
        c.vchNo = n;
        if (k.medicine) c.prescription = {prescriptionLine(own, name, QStringLiteral("1"), {}, {}, {}, QStringLiteral("2"), {}, {})};
        const qint64 id = saveConsultation(db(), c);
        if (k.deleted) {
            // Deleted since: the line keeps its name with no row; a namesake made under another id.
            db().exec(QStringLiteral("UPDATE \"%1\" SET %2 = 0 WHERE VoucherID = ?").arg(lines, lineKey), {id});
            twinOf(master, key, first);
            db().exec(QStringLiteral("DELETE FROM \"%1\" WHERE %2 = ?").arg(master, key), {first});
        }

        DialogScript dialogs;
        dialogs.answer(QMessageBox::Ok);  // "Patient Entry Saved"
        dialogs.answer(QMessageBox::No);  // "Do you want to Print"
        auto* w = Screens::get<frmPatientEntry>(false);
        RealWindow win(w);
        ASSERT_TRUE(win.active());
        w->LoadPatientEntryForEdit(id);
        QComboBox* box = nullptr;
        QTreeWidget* list = nullptr;
        const char* last = nullptr;
        if (k.medicine) {
            w->cmdMain_Click(1);
            auto* rx = w->findChild<PrescriptionPanel*>();
            ASSERT_NE(rx, nullptr);
            box = rx->cboItemName;
            list = rx->LV1;
            last = "txtMedicineRemarks";
        } else {
            w->cmdMain_Click(2);
            auto* money = w->findChild<ChargesPanel*>();
            ASSERT_NE(money, nullptr);
            box = money->cboServiceName;
            list = money->LvTransaction;
            last = "txtAmount";
        }
        ASSERT_EQ(list->topLevelItemCount(), 1);
        // The list shows the other row of the name when the line is taken back.
        box->setCurrentIndex(box->findData(QVariant::fromValue(k.deleted ? count(QStringLiteral("SELECT MAX(%1) FROM \"%2\"").arg(key, master)) : first)));
        ASSERT_EQ(box->currentText(), name);
        list->setCurrentItem(list->topLevelItem(0));
        emit list->itemDoubleClicked(list->topLevelItem(0), 1);
        ASSERT_EQ(list->topLevelItemCount(), 0);
        EXPECT_EQ(box->currentText(), name);
        // Entered again unchanged, by Enter in the line's last box.
        child(w, last)->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(waitForFocusIn(w, QLatin1String(last)));
        win.key(Qt::Key_Return);
        ASSERT_EQ(list->topLevelItemCount(), 1);
        w->cmdSave_Click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return dialogs.texts().size() == 2; })) << dialogs.texts().join('|').toStdString();
        EXPECT_EQ(dialogs.texts().at(0), QStringLiteral("Patient Entry Saved"));
        EXPECT_EQ(text(QStringLiteral("SELECT IFNULL(%1, 0) || '|' || ItemName FROM \"%2\" WHERE VoucherID = ?").arg(lineKey, lines), {id}),
                  QStringLiteral("%1|%2").arg(k.deleted ? 0 : own).arg(name));
        w->close();
    }
}

} // namespace
