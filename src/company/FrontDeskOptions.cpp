/*
 * Lays the stored Options columns over preset defaults on reading, and writes the whole struct
 * back on saving, so a caller that changes one setting starts from a struct just read.
 */
#include "company/FrontDeskOptions.h"

#include "platform/Database.h"

namespace vantrel {

FrontDeskOptions readFrontDeskOptions(Database& db) {
    FrontDeskOptions o;
    o.askForBillPrinting = QStringLiteral("Dont Print");
    o.billNoFormat = QStringLiteral("0");
    Recordset rs = db.query(QStringLiteral("SELECT OT5, OT13, ON2, ON30, OT9, AskForBillPrinting FROM Options"));
    // With no row the loop body never runs and the defaults go back as they are.
    while (rs.next()) {
        if (rs.text(QStringLiteral("OT5")) == QLatin1String("Y")) o.disableSideMenuBar = true;
        if (!rs.text(QStringLiteral("OT13")).isEmpty()) o.billNoFormat = rs.text(QStringLiteral("OT13"));
        o.lockOpdNo = rs.integer(QStringLiteral("ON2")) != 0;
        o.optimizeLan = rs.integer(QStringLiteral("ON30")) != 0;
        o.patientIdPrefix = rs.text(QStringLiteral("OT9"));
        const QString ask = rs.text(QStringLiteral("AskForBillPrinting"));
        // NULL and a stored "Y" both keep "Dont Print"; any other text, even an empty one,
        // replaces it.
        if (!rs.isNull(QStringLiteral("AskForBillPrinting")) && ask != QLatin1String("Y")) o.askForBillPrinting = ask;
    }
    return o;
}

bool saveFrontDeskOptions(Database& db, const FrontDeskOptions& o) {
    Transaction tx(db);
    // There is no WHERE, so the count is 0 only when the table is empty.
    const int changed = db.exec(QStringLiteral("UPDATE Options SET OT9 = ?, AskForBillPrinting = ?, OT13 = ?, ON2 = ?, ON30 = ?, OT5 = ?"),
            {o.patientIdPrefix, o.askForBillPrinting, o.billNoFormat, o.lockOpdNo ? 1 : 0, o.optimizeLan ? 1 : 0,
             o.disableSideMenuBar ? QStringLiteral("Y") : QStringLiteral("N")});
    tx.commit();
    return changed > 0;
}

} // namespace vantrel
