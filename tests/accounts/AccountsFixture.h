#pragma once
// A company database made by the real catalogue (the template's groups and fixed accounts), opened
// as CompanyDb, with helpers that write ledger lines and accounts the way postings leave them.
#include "Refusal.h"
#include "TempHome.h"

#include "accounts/AccountScreens.h"
#include "books/MasterChecks.h"
#include "common/Documents.h"
#include "common/Globals.h"
#include "common/MasterRefresh.h"
#include "common/Session.h"
#include "common/Screens.h"
#include "company/SchemaCatalogue.h"
#include "platform/Database.h"
#include "ui/EditGrid.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QDate>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QString>
#include <QTreeWidget>

#include <functional>
#include <string>
#include <vector>
#include <ostream>

#include "QtPrint.h"
#include "WindowFit.h"

// Whether the focus is in the named control: the control itself, its text box or its dropped list.
inline bool focusIn(QWidget* screen, const char* name) {
    QWidget* c = screen->findChild<QWidget*>(QLatin1String(name));
    QWidget* f = QApplication::focusWidget();
    if (!c || !f) return false;
    if (f == c || c->isAncestorOf(f)) return true;
    auto* box = qobject_cast<QComboBox*>(c);
    return box && (f == box->view() || box->view()->isAncestorOf(f));
}

inline std::string focusName() {
    QWidget* f = QApplication::focusWidget();
    if (!f) return "nothing";
    return (f->objectName().isEmpty() && f->parentWidget() ? f->parentWidget()->objectName() : f->objectName()).toStdString();
}

// The text a named box or label shows.
inline QString shownText(QWidget* screen, const char* name) {
    QWidget* c = screen->findChild<QWidget*>(QLatin1String(name));
    if (auto* e = qobject_cast<QLineEdit*>(c)) return e->text();
    if (auto* b = qobject_cast<QComboBox*>(c)) return b->currentText();
    if (auto* l = qobject_cast<QLabel*>(c)) return l->text();
    return {};
}

// One row of an Enter walk: in `box` type `keys` and press Enter; the focus goes to `next`, and then
// the control `shows` holds `text` (when given).
struct KeyStep {
    const char* box;
    QString keys;
    const char* next;
    const char* shows = nullptr;
    QString text = {};
};

// Walks the rows in an active window with keys only: each row starts where the last one left the focus.
inline void walkByKeys(QWidget* w, const std::vector<KeyStep>& steps) {
    for (const KeyStep& st : steps) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return focusIn(w, st.box); })) << "the focus is not in " << st.box << " but in " << focusName();
        if (!st.keys.isEmpty()) QTest::keyClicks(QApplication::focusWidget(), st.keys);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_TRUE(QTest::qWaitFor([&] { return focusIn(w, st.next); }))
            << "Enter in " << st.box << " went to " << focusName() << ", not " << st.next;
        if (st.shows) {
            EXPECT_EQ(shownText(w, st.shows), st.text) << "after Enter in " << st.box;
        }
    }
}

class AccountsFixture : public TempHomeTest {
protected:
    void SetUp() override {
        using namespace vantrel;
        resetSession();
        MasterRefresh::resetForTests();
        const QString path = home.file(QStringLiteral("Ravodurevu12.mdb"));
        createDatabase(path, QStringLiteral("k"), DbKind::Company);
        CompanyDb = Database::open(path, QStringLiteral("k"));
        CompanyDb.exec(QStringLiteral("INSERT INTO FinancialYear (StartDate, EndDate) VALUES ('2025-04-01', '2026-03-31')"));
    }
    void TearDown() override {
        using namespace vantrel;
        Screens::resetForTests();
        MasterRefresh::resetForTests();
        CompanyDb.close();
        CompanyDb = vantrel::Database();
        resetSession();
    }

    vantrel::Database& db() { return vantrel::CompanyDb; }

    // A posting line: signed amount, book flag (null for an empty ON5).
    void line(qint64 voucher, qint64 account, const QString& date, double signedAmount, const QVariant& on5 = 0) {
        db().exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, AccountID, Amount, DC, Amount1, ON5)"
                                 " VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  {voucher, date, account, qAbs(signedAmount), signedAmount >= 0 ? "D" : "C", signedAmount, on5});
    }
    void account(qint64 id, const QString& name, qint64 group, const QVariant& opBal, const QVariant& dc,
                 const QVariant& opBal1, const QVariant& myOpBal1 = {}) {
        db().exec(QStringLiteral("INSERT INTO Account (AccountID, AccountName, AccountsGroupID, AccountsGroupName, OpBal, DC,"
                                 " OpBal1, MyOpBal1) VALUES (?, ?, ?, (SELECT AccountsGroupName FROM AccountsGroup"
                                 " WHERE AccountsGroupID = ?), ?, ?, ?, ?)"),
                  {id, name, group, group, opBal, dc, opBal1, myOpBal1});
    }
    double number(const QString& sql, const vantrel::Params& p = {}) { return db().scalar(sql, p).toDouble(); }
    QString text(const QString& sql, const vantrel::Params& p = {}) { return db().scalar(sql, p).toString(); }
    qint64 count(const QString& sql, const vantrel::Params& p = {}) { return db().scalar(sql, p).toLongLong(); }
};

// The account screens registered with the dispatcher, the desk logged in as the super user, and a bank.
class AccountScreensFixture : public AccountsFixture {
protected:
    void SetUp() override {
        using namespace vantrel;
        AccountsFixture::SetUp();
        Documents::resetForTests();
        registerAccountScreens();
        account(100, QStringLiteral("State Bank"), 12, 0, QStringLiteral("D"), 0);
        Session.LoginUserName = QStringLiteral("admin");
        Session.LoginUserID = QStringLiteral("1");
        Session.LoginUserPosition = QStringLiteral("SUPER USER");
    }
    void TearDown() override {
        vantrel::Documents::resetForTests();
        AccountsFixture::TearDown();
    }
};
