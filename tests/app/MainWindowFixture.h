#pragma once
// A program home with the register, the package database and an open company, the main window's
// message boxes answered, and every screen unloaded afterwards.

#include "TempHome.h"
#include "app/Globals.h"
#include "app/MDIForm1.h"
#include "app/Screens.h"
#include "app/Session.h"
#include "platform/Database.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>
#include <QVBoxLayout>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }
QT_END_NAMESPACE

// Stand-ins for screens that other areas build: a caption, a header label and a kind box.
class FakeScreen : public QWidget {
    Q_OBJECT
public:
    explicit FakeScreen(const QString& name, QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(name);
        setWindowTitle(name);
        auto* v = new QVBoxLayout(this);
        auto* header = new QLabel(this);
        header->setObjectName(QStringLiteral("lblHeader"));
        auto* kind = new QLineEdit(this);
        kind->setObjectName(QStringLiteral("txtTranType"));
        v->addWidget(header);
        v->addWidget(kind);
    }
};

class MainWindowTest : public TempHomeTest {
protected:
    QStringList messages;

    void SetUp() override {
        using namespace vantrel;
        Ui::setMessageHandler([this](Ui::Icon, const QString&, const QString& text) {
            messages << text;
            return 0x400;  // OK
        });
        RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), QStringLiteral("k"), true);
        RegisterDb.execScript(QStringLiteral(
            "CREATE TABLE Path (DefaultPath TEXT, BackupPath TEXT, OT1 TEXT, OD1 TEXT, OM10 TEXT, OM11 TEXT, "
            "OM12 TEXT, OM13 TEXT, OM14 TEXT, OM15 TEXT, ON10 REAL, ON11 REAL);"
            "INSERT INTO Path (DefaultPath) VALUES ('Data');"));
        PackageDb = Database::open(home.file(QStringLiteral("Package.mdb")), QStringLiteral("k"), true);
        PackageDb.execScript(QStringLiteral(
            "CREATE TABLE Develop (Company TEXT, email TEXT, Website TEXT, mobile TEXT, OM2 TEXT, OM3 TEXT, "
            "OT2 TEXT, MainPicture BLOB, SplashPicture BLOB);"
            "INSERT INTO Develop (Company) VALUES ('Maker');"));
        CompanyDb = Database::open(home.file(QStringLiteral("Ravodurevu12.mdb")), QStringLiteral("k"), true);
        CompanyDb.execScript(QStringLiteral(
            "CREATE TABLE Login (LoginNo INTEGER, LoginDateTime TEXT, UserID INTEGER, LogOut TEXT);"
            "CREATE TABLE Voucher (VoucherID INTEGER, EntryDate TEXT, TransactionType TEXT);"
            "CREATE TABLE Account (AccountID INTEGER, AccountName TEXT, DC TEXT, OPBal REAL, AccountsGroupID INTEGER, "
            "AccountsGroupName TEXT, City TEXT, Mobile TEXT);"
            "CREATE TABLE Ledger (AccountID INTEGER, DC TEXT, Amount REAL, VoucherID INTEGER);"
            "CREATE TABLE Company (CompanyName TEXT, OT9 TEXT);"));
        Session = SessionState{};
    }

    void TearDown() override {
        using namespace vantrel;
        Screens::resetForTests();
        delete MDIForm1::existing();
        Ui::setMessageHandler({});
        Ui::setInputHandler({});
        Session = SessionState{};
        RegisterDb.close();
        PackageDb.close();
        CompanyDb.close();
    }

    // Registers a stand-in screen under `name`.
    static void registerFake(const QString& name, bool child = true) {
        vantrel::Screens::registerFactory(name, [name] { return new FakeScreen(name); }, child);
    }

    // A logged-in session on login record `loginNo`.
    void logIn(qint64 loginNo) {
        using namespace vantrel;
        CompanyDb.exec(QStringLiteral("INSERT INTO Login (LoginNo, LoginDateTime, UserID) VALUES (?, ?, 1)"),
                       {loginNo, QStringLiteral("2026-12-13 08:00:00")});
        Session.SessionLoginNo = loginNo;
        Session.loggedIn = true;
        MDIForm1::instance()->enableMenus();
    }

    static QStringList childNames() {
        QStringList names;
        if (auto* main = vantrel::MDIForm1::existing())
            for (QMdiSubWindow* sub : main->mdiArea()->subWindowList(QMdiArea::CreationOrder))
                if (sub->widget()) names << sub->widget()->objectName();
        return names;
    }
};
