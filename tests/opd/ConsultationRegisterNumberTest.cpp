// The consultation register's "Vch No." cell, listed and staged as the number stands: empty only
// for a consultation without one, "0" for a consultation numbered 0.
#include "ConsultationFixture.h"
#include "DialogScript.h"
#include "ScreenDriver.h"

#include "common/Documents.h"
#include "common/Globals.h"
#include "opd/ConsultationScreens.h"
#include "opd/frmPatientEntryRegister.h"

#include <QTreeWidget>

using namespace vantrel;

namespace consultation_register_number_test {

// The test needs a second database beside the company's, because the register prints by staging
// rows there. SetUp creates that file before opening it as RegisterDb, and TearDown closes it
// before the base fixture's own TearDown.
class ConsultationRegisterNumberTest : public ConsultationFixture {
protected:
    void SetUp() override {
        ConsultationFixture::SetUp();
        createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword(), DbKind::Register);
        RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword());
        Documents::resetForTests();
        registerConsultationScreens();
    }
    void TearDown() override {
        Documents::resetForTests();
        Screens::resetForTests();
        RegisterDb.close();
        ConsultationFixture::TearDown();
    }
};

TEST_F(ConsultationRegisterNumberTest, NumberCellShowsZeroAndLeavesOnlyAMissingNumberEmpty) {
    // An empty QVariant is bound as NULL, which keeps the missing number apart from the number 0.
    const struct {
        const char* patient;
        QVariant vchNo;
        const char* shown;
    } cases[] = {{"Asha Verma", 12, "12"}, {"Ravi Kumar", 0, "0"}, {"Meena Rao", QVariant(), ""}};
    int opdNo = 7;
    for (const auto& c : cases) {
        const qint64 id = saveConsultation(db(), consultation(visit(QString::fromLatin1(c.patient), opdNo, QStringLiteral("P-%1").arg(opdNo))));
        ++opdNo;
        // The number is set after the save, so the column holds exactly the case's value, NULL
        // included.
        db().exec(QStringLiteral("UPDATE Voucher SET VchNo = ? WHERE VoucherID = ?"), {c.vchNo, id});
    }
    DialogScript dialogs;
    auto* r = Screens::get<frmPatientEntryRegister>();
    ScreenDriver d(r);
    ASSERT_TRUE(d.active());
    r->Lv1Load();
    auto* list = r->findChild<QTreeWidget*>(QStringLiteral("LV1"));
    ASSERT_EQ(list->topLevelItemCount(), 3);
    QStringList listed;
    // Patient and number are joined into one entry, such as "Ravi Kumar=0", so a number standing
    // beside the wrong patient fails.
    for (int i = 0; i < 3; ++i) listed << list->topLevelItem(i)->text(3) + QLatin1Char('=') + list->topLevelItem(i)->text(2);
    r->cmdPrint_Click();
    QStringList staged;
    Recordset rs = RegisterDb.query(QStringLiteral("SELECT T2, T3 FROM Printing ORDER BY N1"));
    while (rs.next()) staged << rs.text(QStringLiteral("T3")) + QLatin1Char('=') + rs.text(QStringLiteral("T2"));
    for (const auto& c : cases) {
        // The lists are searched for whole entries, so row order does not matter, and "Meena Rao="
        // is not satisfied by "Meena Rao=0".
        const QString want = QString::fromLatin1(c.patient) + QLatin1Char('=') + QString::fromLatin1(c.shown);
        EXPECT_TRUE(listed.contains(want)) << want.toStdString() << " in " << listed.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(staged.contains(want)) << want.toStdString() << " in " << staged.join(QLatin1Char(' ')).toStdString();
    }
    expectBooksBalanced(db());
}

} // namespace consultation_register_number_test
