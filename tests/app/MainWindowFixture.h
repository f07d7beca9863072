#pragma once
// A program home with the register, the package database and an open company, the main window's
// message boxes answered, and every screen unloaded afterwards.

#include "DialogScript.h"
#include "TempHome.h"
#include "app/MDIForm1.h"
#include "common/Globals.h"
#include "common/Hooks.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "company/SchemaCatalogue.h"
#include "platform/Database.h"

#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStringList>
#include <QVBoxLayout>

#include "QtPrint.h"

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
    DialogScript dialogs;
    // Texts of the message and question boxes shown (input boxes left out).
    QStringList messages() const {
        QStringList texts;
        for (const auto& c : dialogs.shown)
            if (c.kind != vantrel::DialogCall::Kind::Input) texts << c.text;
        return texts;
    }

    void SetUp() override {
        using namespace vantrel;
        // The files are made by the real creation code, as an installation lays them out.
        createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), QStringLiteral("k"), DbKind::Register);
        createDatabase(home.file(QStringLiteral("Package.mdb")), QStringLiteral("k"), DbKind::Package);
        createDatabase(home.file(QStringLiteral("Ravodurevu12.mdb")), QStringLiteral("k"), DbKind::Company);
        RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), QStringLiteral("k"));
        PackageDb = Database::open(home.file(QStringLiteral("Package.mdb")), QStringLiteral("k"));
        CompanyDb = Database::open(home.file(QStringLiteral("Ravodurevu12.mdb")), QStringLiteral("k"));
        Session = SessionState{};
    }

    void TearDown() override {
        using namespace vantrel;
        Screens::resetForTests();
        Hooks::resetForTests();
        delete MDIForm1::existing();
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
