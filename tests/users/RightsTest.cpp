#include "CompanyFixture.h"

#include "common/Refused.h"
#include "users/Positions.h"
#include "users/Rights.h"

#include <QPushButton>

using namespace vantrel;

namespace {

class RightsTest : public CompanyFixture {
protected:
    // Buttons as a screen has them when it opens: all shown, the save button reading "&Save".
    struct Screen {
        QWidget parent;
        QPushButton* save = new QPushButton(QStringLiteral("&Save"), &parent);
        QPushButton* del = new QPushButton(QStringLiteral("&Delete"), &parent);
        QPushButton* print = new QPushButton(QStringLiteral("&Print"), &parent);
        RightButtons buttons() { return {save, del, print}; }
    };
    // "s" shown / "-" hidden for save, delete, print, then the save caption.
    static std::string state(Screen& s) {
        std::string out;
        for (QWidget* w : {static_cast<QWidget*>(s.save), static_cast<QWidget*>(s.del), static_cast<QWidget*>(s.print)})
            out += w->isHidden() ? '-' : 's';
        return out + ' ' + s.save->text().toStdString();
    }
};

TEST_F(RightsTest, ButtonsFollowTheFirstRowOfThePositionInTheArea) {
    addRight(1, QStringLiteral("Front Office"), RightArea::Sales, QStringLiteral("YNYNN"));
    addRight(1, QStringLiteral("Front Office"), RightArea::Purchase, QStringLiteral("NYNNY"));
    addRight(2, QStringLiteral("Nurse"), RightArea::Sales, QStringLiteral("YYNNY"));
    addRight(3, QStringLiteral("Nurse"), RightArea::Sales, QStringLiteral("NNNNN"));  // same name: never looked at
    addRight(4, QStringLiteral("Odd"), RightArea::Sales, QStringLiteral("yYyYy"));    // only "Y" grants
    addRight(5, QStringLiteral("Lab%"), RightArea::Sales, QStringLiteral("NNNNN"));
    addRight(6, QStringLiteral("Врач"), RightArea::Sales, QStringLiteral("NNNNN"));

    struct Case { const char* position; QString area; const char* afterAdd; const char* afterModify; };
    const Case cases[] = {
        {"SUPER USER", RightArea::Sales, "sss &Save", "sss &Save"},     // no rows: unrestricted
        {"Front Office", RightArea::Items, "sss &Save", "sss &Save"},   // no row for the area
        {"Gone", RightArea::Sales, "sss &Save", "sss &Save"},           // a position nobody keeps
        {"", RightArea::Sales, "sss &Save", "sss &Save"},
        {"Front Office", RightArea::Sales, "sss &Save", "-s- &Save"},   // add on, modify off
        {"FRONT OFFICE", RightArea::Sales, "sss &Save", "-s- &Save"},   // letter case ignored
        {"Front Office", RightArea::Purchase, "-ss &Save", "--s &Update"}, // modify on but add off: stays hidden
        {"Nurse", RightArea::Sales, "sss &Save", "s-s &Update"},
        {"Odd", RightArea::Sales, "-ss &Save", "--- &Update"},
        {"Front", RightArea::Sales, "sss &Save", "sss &Save"},          // a whole name, not a prefix
        {"Lab_", RightArea::Sales, "sss &Save", "sss &Save"},           // pattern characters are literal
        {"Lab%", RightArea::Sales, "-ss &Save", "--- &Save"},
        {"ВРАЧ ", RightArea::Sales, "-ss &Save", "--- &Save"},         // one name by the rule: any alphabet's case, blanks around aside
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.position) + " in " + c.area.toStdString());
        const QString position = QString::fromUtf8(c.position);
        Screen s;
        GetUserPositionAdd(db(), c.area, position, s.buttons());
        EXPECT_EQ(state(s), c.afterAdd);
        GetUserPositionModify(db(), c.area, position, s.buttons());
        EXPECT_EQ(state(s), c.afterModify);

        // The actions ask the same rights as the buttons show.
        EXPECT_EQ(mayDo(db(), c.area, position, RightAction::Add), c.afterAdd[0] == 's');
        EXPECT_EQ(mayDo(db(), c.area, position, RightAction::Modify), c.afterModify[0] == 's');
        EXPECT_EQ(mayDo(db(), c.area, position, RightAction::Delete), c.afterModify[1] == 's');
        EXPECT_EQ(mayDo(db(), c.area, position, RightAction::Print), c.afterModify[2] == 's');
    }
}

TEST_F(RightsTest, PositionsAreChangedAndDeletedByTheirWholeName) {
    actAs(QStringLiteral("2"), QStringLiteral("SUPER USER"));
    QHash<QString, AreaRights> none;
    QHash<QString, AreaRights> addOnly;
    addOnly.insert(RightArea::Sales, AreaRights{true, false, false, false, false});
    EXPECT_EQ(addPosition(db(), by, QStringLiteral("Desk"), none), 1);
    EXPECT_EQ(addPosition(db(), by, QStringLiteral("DESK"), none), 2);  // the same name twice
    EXPECT_EQ(addPosition(db(), by, QStringLiteral("Desk%"), none), 3);
    EXPECT_EQ(addPosition(db(), by, QStringLiteral("Front Desk"), addOnly), 4);
    addPlainUser(3, QStringLiteral("Ravi"), QStringLiteral("desk"), QStringLiteral("x"));
    addPlainUser(4, QStringLiteral("Asha"), QStringLiteral("Front Desk"), QStringLiteral("x"));

    // Each number and name with its count of rows, by number.
    auto kept = [&] {
        QStringList out;
        Recordset rs = db().query(QStringLiteral("SELECT PositionID, Position1, COUNT(*) AS N FROM UserProfile"
                                                 " GROUP BY PositionID, Position1 ORDER BY PositionID, MIN(rowid)"));
        while (rs.next())
            out << QStringLiteral("%1 %2 x%3").arg(rs.integer(QStringLiteral("PositionID"))).arg(rs.text(QStringLiteral("Position1")))
                       .arg(rs.integer(QStringLiteral("N")));
        return out;
    };

    // A rename writes the new name under the number in hand; the old name's rows, and so its
    // user's rights, stay; the list shows the number twice.
    updatePosition(db(), by, HeldRow::asItStands(4), QStringLiteral("Reception"), none);
    EXPECT_EQ(kept(), QStringList({"1 Desk x8", "2 DESK x8", "3 Desk% x8", "4 Front Desk x8", "4 Reception x8"}));
    EXPECT_FALSE(mayDo(db(), RightArea::Sales, QStringLiteral("Front Desk"), RightAction::Delete));
    QStringList listed;
    for (const auto& p : listPositions(db(), QString())) listed << QStringLiteral("%1 %2").arg(p.positionId).arg(p.name);
    EXPECT_EQ(listed, QStringList({"1 Desk", "2 DESK", "3 Desk%", "4 Front Desk", "4 Reception"}));
    // Saving a name replaces every row answering to it, whatever its number or letter case.
    updatePosition(db(), by, HeldRow::asItStands(1), QStringLiteral("desk"), addOnly);
    EXPECT_EQ(kept(), QStringList({"1 desk x8", "3 Desk% x8", "4 Front Desk x8", "4 Reception x8"}));
    EXPECT_TRUE(mayDo(db(), RightArea::Sales, QStringLiteral("Desk"), RightAction::Add));
    updatePosition(db(), by, HeldRow(), QStringLiteral("Lab"), none);  // a fresh screen's number
    EXPECT_EQ(kept().first(), QStringLiteral("0 Lab x8"));

    struct Case { const char* name; int deleted; };
    const Case cases[] = {
        {"Des_", 0},         // pattern characters are plain letters
        {"Front", 0},        // a whole name, not a prefix
        {"", 0},
        {"DESK%", 8},
        {"RECEPTION", 8},
        {"Desk", 8},
    };
    for (const Case& c : cases) EXPECT_EQ(deletePosition(db(), by, HeldRow(), QString::fromUtf8(c.name)), c.deleted) << c.name;
    EXPECT_EQ(kept(), QStringList({"0 Lab x8", "4 Front Desk x8"}));
    // Users are left holding the deleted name and are unrestricted now.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT UserPosition FROM Users WHERE UserID = 3")).toString(), QStringLiteral("desk"));
    EXPECT_TRUE(mayDo(db(), RightArea::Sales, QStringLiteral("desk"), RightAction::Delete));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT UserPosition FROM Users WHERE UserID = 4")).toString(), QStringLiteral("Front Desk"));
}

TEST_F(RightsTest, OnlySuperUserKeepsPositions) {
    actAs(QStringLiteral("2"), QStringLiteral("SUPER USER"));
    const qint64 id = addPosition(db(), by, QStringLiteral("Lab"), {});
    for (const char* position : {"super user", "Lab", ""}) {
        SCOPED_TRACE(position);
        actAs(QStringLiteral("3"), QString::fromUtf8(position));
        EXPECT_THROW(addPosition(db(), by, QStringLiteral("Mine"), {}), Refused);
        EXPECT_THROW(updatePosition(db(), by, HeldRow::asItStands(id), QStringLiteral("Lab"), {}), Refused);
        EXPECT_THROW(deletePosition(db(), by, HeldRow::asItStands(id), QStringLiteral("Lab")), Refused);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM UserProfile WHERE Position1 = 'Lab'")).toLongLong(), 8);
}

// The first user's position is no name a position may take; rows an older file keeps under it, in
// any letter case, bind nobody who holds that position as company creation wrote it.
TEST_F(RightsTest, TheFirstUsersPositionIsReservedAndItsOldRowsBindNobody) {
    actAs(QStringLiteral("2"), SuperUserPosition);
    const qint64 lab = addPosition(db(), by, QStringLiteral("Lab"), {});
    for (const char* name : {"SUPER USER", "Super User", "super user"}) {
        SCOPED_TRACE(name);
        try {
            addPosition(db(), by, QString::fromUtf8(name), {});
            ADD_FAILURE() << "taken";
        } catch (const Refused& r) {
            EXPECT_EQ(r.text(), QStringLiteral("SUPER USER is the position of the first user, Enter another Position Name"));
            EXPECT_EQ(r.focus(), QStringLiteral("txtPositionName"));
        }
        EXPECT_THROW(updatePosition(db(), by, HeldRow::asItStands(lab), QString::fromUtf8(name), {}), Refused);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM UserProfile")).toLongLong(), 8);

    // An older file's rows under the name, every right withheld.
    for (const QString& area : rightAreas()) addRight(7, QStringLiteral("Super User"), area, QStringLiteral("NNNNN"));
    for (const QString& area : rightAreas()) {
        SCOPED_TRACE(area.toStdString());
        for (RightAction a : {RightAction::Add, RightAction::Modify, RightAction::Delete, RightAction::Print})
            EXPECT_TRUE(mayDo(db(), area, SuperUserPosition, a));
        Screen s;
        GetUserPositionAdd(db(), area, SuperUserPosition, s.buttons());
        GetUserPositionModify(db(), area, SuperUserPosition, s.buttons());
        EXPECT_EQ(state(s), "sss &Save");
        // A position only spelled like it is another position: its rows bind it.
        EXPECT_FALSE(mayDo(db(), area, QStringLiteral("Super User"), RightAction::Add));
    }
    EXPECT_TRUE(mayDisplayReports(db(), SuperUserPosition));
    EXPECT_FALSE(mayDisplayReports(db(), QStringLiteral("super user")));
}

TEST_F(RightsTest, PositionsAreSavedAsEightRowsAndListedByPrefix) {
    actAs(QStringLiteral("2"), QStringLiteral("SUPER USER"));
    QHash<QString, AreaRights> rights;
    rights.insert(RightArea::AccountReports, AreaRights{true, true, true, false, true});
    rights.insert(RightArea::User, AreaRights{true, false, true, false, true});
    EXPECT_EQ(addPosition(db(), by, QStringLiteral("Front Office"), rights), 1);
    EXPECT_EQ(addPosition(db(), by, QStringLiteral("front desk"), {}), 2);
    addRight(3, QStringLiteral("Super User"), RightArea::Sales, QStringLiteral("NNNNN"));  // an older file's row
    addPosition(db(), by, QStringLiteral("F_x"), {});
    EXPECT_THROW(addPosition(db(), by, QString(), {}), Refused);
    EXPECT_THROW(updatePosition(db(), by, HeldRow::asItStands(1), QString(), {}), Refused);

    Recordset rs = db().query(QStringLiteral("SELECT * FROM UserProfile WHERE PositionID = 1 ORDER BY rowid"));
    QStringList entries;
    while (rs.next()) {
        entries << rs.text(QStringLiteral("Entry"));
        if (rs.text(QStringLiteral("Entry")) == RightArea::AccountReports) {
            EXPECT_EQ(rs.text(QStringLiteral("View1")), QStringLiteral("N"));
            EXPECT_TRUE(rs.isNull(QStringLiteral("ADD1")));
        }
        if (rs.text(QStringLiteral("Entry")) == RightArea::User) {
            EXPECT_EQ(rs.text(QStringLiteral("ADD1")) + rs.text(QStringLiteral("Modify1")) + rs.text(QStringLiteral("Delete1"))
                          + rs.text(QStringLiteral("View1")) + rs.text(QStringLiteral("Print1")),
                      QStringLiteral("YNYNY"));
        }
    }
    EXPECT_EQ(entries, QStringList({"Sales", "Purchase", "User", "Account Vouchers", "Account Reports", "Customer", "Items",
                                    "Discharge"}));

    auto names = [&](const QString& prefix) {
        QStringList out;
        for (const auto& p : listPositions(db(), prefix)) out << p.name;
        return out;
    };
    EXPECT_EQ(names(QString()), QStringList({"F_x", "front desk", "Front Office"}));
    EXPECT_EQ(names(QStringLiteral("FR")), QStringList({"front desk", "Front Office"}));
    EXPECT_EQ(names(QStringLiteral("F_")), QStringList({"F_x"}));
    EXPECT_EQ(names(QStringLiteral("'")), QStringList());
}

} // namespace
