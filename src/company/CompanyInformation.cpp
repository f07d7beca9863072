/*
 * Moves a company's details between its Company table and a CompanyInfo, and carries a save on
 * into the session and the info database. The load puts a stamp of the row into `held`, and the
 * save hands that stamp back, so a save needs a CompanyInfo that came from a load. Many columns
 * hold something other than their name says (DutyType the GST number, Stockist the bank,
 * ExciseType the pin code), so the reading and the writing must keep the same pairing.
 */
#include "company/CompanyInformation.h"

#include "company/CompanyCreation.h"
#include "platform/Numbers.h"

namespace vantrel {

CompanyInfo loadCompanyInfo(Database& db) {
    CompanyInfo info;
    // rowid is asked for by name because SQLite leaves it out of `*`, and the held row is keyed by
    // it.
    Recordset rs = db.query(QStringLiteral("SELECT rowid, * FROM Company ORDER BY rowid"));
    bool any = false;
    // A column the file lacks reads as empty text instead of throwing.
    auto col = [&rs](const char* name) {
        const QString c = QString::fromLatin1(name);
        return rs.hasColumn(c) ? rs.text(c) : QString();
    };
    while (rs.next()) {
        // Taken on the first pass only, while the fields below are overwritten on every pass: with
        // two rows the values come from the second and the stamp from the first.
        if (!any) info.held = heldFrom(rs, kCompanyRow);
        any = true;
        // A row without a name cannot be shown: the load stops at its first value.
        if (!rs.hasColumn(QStringLiteral("CompanyName")) || rs.isNull(QStringLiteral("CompanyName")))
            throw DbError(94, QStringLiteral("Invalid use of Null"));
        info.name = col("CompanyName");
        info.dealsIn = col("DealsIn");
        info.address = col("address");
        info.address2 = col("Address2");
        info.city = col("city");
        info.phone = col("phone");
        info.mobile = col("mobile");
        info.email = col("email");
        info.website = col("Website");
        info.tinNo = col("TINNo");
        info.cstNo = col("CSTNo");
        info.itPan = col("ITPAN");
        info.dlNo1 = col("DlNo1");
        info.dlNo2 = col("DlNo2");
        info.stateCode = col("SubName");
        info.state = col("EnableSED");
        info.gstNo = col("DutyType");
        info.bank = col("Stockist");
        info.mailPassword = col("OT3");
        info.previousYearFolder = col("OM1");
        info.pinCode = col("ExciseType");
        const QString tax = col("Add10");
        info.taxSystem = tax.isEmpty() ? QStringLiteral("GST") : tax;
        info.countryPosition = boundedInt(Val(col("Add3")));
        info.hiddenNumber = rs.hasColumn(QStringLiteral("BEDRate")) ? rs.number(QStringLiteral("BEDRate")) : 0;
    }
    if (!any) throw DbError(3021, QStringLiteral("No current record."));
    return info;
}

int countryCodePart(const QString& entry) { return splitCountryEntry(entry).code; }

HeldRow saveCompanyInfo(Database& db, Database& infoDb, SessionState& session, const CompanyInfo& info,
                        const QString& countryEntry) {
    const QString countryName = countryNamePart(countryEntry);
    const int code = countryCodePart(countryEntry);
    // An empty mail password keeps the stored one (the window never shows it back).
    const QVariant keptMailPassword = info.mailPassword.isEmpty() ? QVariant() : QVariant(info.mailPassword);
    // Stands only until the stored value is read back below.
    QString mailPassword = info.mailPassword;
    HeldRow saved;
    {
        Transaction tx(db);
        // An empty table is reported as having no record before the held row is looked at.
        if (!db.scalar(QStringLiteral("SELECT 1 FROM Company LIMIT 1")).isValid()) throw DbError(3021, QStringLiteral("No current record."));
        // The row the window loaded, unless it went or another desk saved it since.
        saved = restampHeld(db, kCompanyRow, info.held);
        const qint64 row = saved.id;
        // Values are bound by position, so a column added here needs its value at the same place
        // in the list. A null for OT3 makes IFNULL fall back to the column's own value. The
        // country's name and code are each bound twice, for Country and OT8 and again for ADD1 and
        // ADD2.
        db.exec(QStringLiteral(
                    "UPDATE Company SET CompanyName = ?, DealsIn = ?, address = ?, Address2 = ?, city = ?, phone = ?, "
                    "mobile = ?, email = ?, Website = ?, CSTNo = ?, ITPAN = ?, TINNo = ?, DutyType = ?, SubName = ?, "
                    "DlNo1 = ?, DlNo2 = ?, EnableSED = ?, Stockist = ?, OT3 = IFNULL(?, OT3), OM1 = ?, ExciseType = ?, OM3 = ?, "
                    "Country = ?, OT8 = ?, ADD1 = ?, ADD2 = ?, Add3 = ?, Add10 = ?, BEDRate = ? WHERE rowid = ?"),
                {info.name, info.dealsIn, info.address, info.address2, info.city, info.phone, info.mobile, info.email,
                 info.website, info.cstNo, info.itPan, info.tinNo, info.gstNo, info.stateCode, info.dlNo1, info.dlNo2,
                 info.state, info.bank, keptMailPassword, info.previousYearFolder, info.pinCode, countryEntry,
                 countryName, code, countryName, code, info.countryPosition, info.taxSystem, info.hiddenNumber, row});
        // Read inside the transaction, so that after an empty entry the session still gets the
        // password the row kept.
        mailPassword = db.scalar(QStringLiteral("SELECT OT3 FROM Company WHERE rowid = ?"), {row}).toString();
        tx.commit();
    }
    // Set only after the commit, so a refused save leaves the session alone; a failure of the info
    // database below comes too late to hold these three back.
    session.PreviousYearFolder = info.previousYearFolder;
    session.CurrentCompanySubName = info.stateCode;
    session.CurrentCompanyCountry = countryName;
    // Only the sending address goes to the info database: nothing reads a password there. The
    // session takes the mail account only once it is stored there too.
    if (infoDb.isOpen()) infoDb.exec(QStringLiteral("UPDATE Path SET OT2 = ?"), {info.email});
    session.MailSender = info.email;
    session.MailPassword = mailPassword;
    return saved;
}

} // namespace vantrel
