#include "CompanyFixture.h"
#include "DialogScript.h"

#include "users/LoginMenus.h"

#include <QMainWindow>
#include <QMenuBar>

using namespace vantrel;

namespace {

// A main window carrying the menus a login switches, logged out: only the Company menu usable.
struct MainWindow : QMainWindow {
    QMenu* add(const char* name, const char* caption) {
        QMenu* m = menuBar()->addMenu(QString::fromUtf8(caption));
        m->setObjectName(QString::fromLatin1(name));
        m->menuAction()->setEnabled(false);
        return m;
    }
    MainWindow() {
        QMenu* file = add("File", "&Company");
        file->menuAction()->setEnabled(true);
        file->addAction(QStringLiteral("Delete Company"))->setObjectName(QStringLiteral("mnudelcompany"));
        QMenu* masters = add("mnuAdministration", "M&asters");
        masters->addAction(QStringLiteral("User"))->setObjectName(QStringLiteral("mnuuser"));
        masters->addAction(QStringLiteral("User Profile"))->setObjectName(QStringLiteral("mnuPosition"));
        add("mnuTransaction", "&Entries");
        add("Reportmenu", "&Display");
        add("mnuUtilities", "&Utilities");
        add("mnuhelp", "&Help");
    }
    QAction* act(const char* name) { return findMenuAction(this, QString::fromLatin1(name)); }
};

class LoginMenusTest : public CompanyFixture {
protected:
    // For each menu: h hidden, else E enabled / d disabled.
    static std::string state(MainWindow& w) {
        std::string out;
        for (const char* n : {"File", "mnudelcompany", "mnuAdministration", "mnuPosition", "mnuTransaction", "Reportmenu",
                              "mnuUtilities", "mnuhelp"}) {
            QAction* a = w.act(n);
            if (!a) return std::string("missing ") + n;
            out += !a->isVisible() ? 'h' : a->isEnabled() ? 'E' : 'd';
            out += ' ';
        }
        out.pop_back();
        return out;
    }
};

TEST_F(LoginMenusTest, LoginSwitchesMenusByPosition) {
    addRight(1, QStringLiteral("Front Office"), QStringLiteral("Account Reports"), QStringLiteral("NNNNN"));
    addRight(2, QStringLiteral("Nurse"), QStringLiteral("Account Reports"), QStringLiteral("NNNYN"));
    db().exec(QStringLiteral("UPDATE Options SET OM1 = 'http://sms.test/?', SMSPart2 = 'to=', OT10 = '&m='"));

    struct Case { const char* position; const char* menus; };
    // Company, Delete Company, Masters, User Profile, Entries, Display, Utilities, Help
    const Case cases[] = {
        {"SUPER USER", "h d E E E E E E"},
        {"super user", "h d E h E E E E"},    // only the exact spelling gets User Profile
        {"FRONT OFFICE", "h d E h E h E E"},  // its Account Reports row says "N"
        {"Nurse", "h d E h E E E E"},         // a later login shows Display again
        {"Lab", "h d E h E E E E"},           // no row: Display stays
    };
    MainWindow w;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        applyLoginToMainWindow(&w, db(), {QString(), QString(), QString::fromUtf8(c.position)}, QStringLiteral("title"));
        EXPECT_EQ(state(w), c.menus);
    }
    EXPECT_EQ(w.windowTitle(), QStringLiteral("title"));
    EXPECT_EQ(Session.SmsUrlPart1 + Session.SmsUrlPart2 + Session.SmsUrlPart3, QStringLiteral("http://sms.test/?to=&m="));

    // No options row keeps the gateway pieces; a broken table is passed over without a message.
    db().exec(QStringLiteral("DELETE FROM Options"));
    db().exec(QStringLiteral("DROP TABLE UserProfile"));
    DialogScript boxes;
    EXPECT_NO_THROW(ApplyLoginSettings(&w, db(), {QString(), QString(), QStringLiteral("Nurse")}));
    EXPECT_EQ(Session.SmsUrlPart1, QStringLiteral("http://sms.test/?"));
    EXPECT_EQ(boxes.shown.size(), 0);
    EXPECT_EQ(state(w), "h d E h E E E E");
}

TEST_F(LoginMenusTest, ShortMenuNamesAreFoundToo) {
    QMainWindow w;
    QMenu* masters = w.menuBar()->addMenu(QStringLiteral("M&asters"));
    masters->setObjectName(QStringLiteral("mnuMasters"));
    masters->menuAction()->setEnabled(false);
    QMenu* company = w.menuBar()->addMenu(QStringLiteral("&Company"));
    company->setObjectName(QStringLiteral("mnuCompany"));
    ENAY(&w);
    hideCompanyMenu(&w);
    EXPECT_TRUE(masters->menuAction()->isEnabled());
    EXPECT_FALSE(company->menuAction()->isVisible());
}

} // namespace
