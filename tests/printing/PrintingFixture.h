#pragma once
// A program home with the register, company and WhatsApp queue databases holding the tables the
// printing layer reads and writes.

#include "TempHome.h"
#include "app/Globals.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <ostream>

inline QString printingTableSql() {
    QStringList cols;
    auto family = [&](const char* prefix, int n, const char* type) {
        for (int i = 1; i <= n; ++i) cols << QStringLiteral("%1%2 %3").arg(QLatin1String(prefix)).arg(i).arg(QLatin1String(type));
    };
    family("T", 80, "TEXT");
    family("N", 15, "REAL");
    family("M", 17, "TEXT");
    family("C", 12, "TEXT");
    family("OT", 34, "TEXT");
    family("ON", 16, "REAL");
    family("OM", 28, "TEXT");
    cols << QStringLiteral("FromDate TEXT");
    return QStringLiteral("CREATE TABLE Printing (%1)").arg(cols.join(QLatin1Char(',')));
}

class PrintingTest : public TempHomeTest {
protected:
    void SetUp() override {
        using vantrel::Database;
        const QString key = vantrel::commonDbPassword();
        vantrel::RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), key, true);
        vantrel::RegisterDb.execScript(printingTableSql() + QStringLiteral(";"
            "CREATE TABLE Design (DesignID REAL, DesignName TEXT, TransactionType TEXT, SetDefault TEXT, path TEXT);"
            "CREATE TABLE Path (OT7 TEXT, OT11 TEXT, OT12 TEXT, OT13 TEXT);"
            "INSERT INTO Path (OT7) VALUES (NULL);"));
        vantrel::PackageDb = Database::open(home.file(QStringLiteral("Package.mdb")), key, true);
        vantrel::PackageDb.execScript(QStringLiteral(
            "CREATE TABLE Develop (mobile TEXT, Website TEXT, OM1 TEXT, OT3 TEXT, OT4 TEXT, OM3 TEXT);"));
        QDir().mkpath(home.file(QStringLiteral("Data 7")));
        vantrel::CompanyDb = Database::open(home.file(QStringLiteral("Data 7/Ravodurevu12.mdb")), key, true);
        vantrel::CompanyDb.execScript(QStringLiteral(
            "CREATE TABLE Company (CompanyName TEXT, address TEXT, Address2 TEXT, city TEXT, phone TEXT, mobile TEXT,"
            " TINNo TEXT, email TEXT, EnableSED TEXT, DutyType TEXT, ExciseType TEXT, SubName TEXT, ITPAN TEXT,"
            " DlNo1 TEXT, DlNo2 TEXT, Country TEXT, OT3 TEXT);"
            "CREATE TABLE Options (ON13 REAL, YN1 INTEGER, OT15 TEXT);"
            "CREATE TABLE Account (AccountID INTEGER, AccountName TEXT, address TEXT, Address2 TEXT, city TEXT,"
            " OT21 TEXT, OT23 TEXT, OT24 TEXT);"
            "CREATE TABLE Voucher (VoucherID INTEGER, PurchaseBillNo TEXT, EntryDate TEXT, AccountID INTEGER,"
            " PartyID INTEGER, TotalAmount REAL, ValueOfGoods REAL, CGSTAmount REAL, SGSTAmount REAL, IGSTAmount REAL,"
            " AdditionalTaxAmount REAL, EWBSubType TEXT, EWBDocType TEXT, transMode TEXT, Distance TEXT,"
            " EWBTransporter TEXT, TransID TEXT, TransDocNo TEXT, TransDocDate TEXT, EWBVehicle TEXT);"
            "CREATE TABLE Inventory (VoucherID INTEGER, ItemName TEXT, Qty REAL, HSNCode TEXT, TaxableAmt REAL,"
            " SGSTPercentage REAL, CGSTPercentage REAL, IGSTPercentage REAL);"));
        vantrel::CompanyFolder = home.file(QStringLiteral("Data 7"));
        QDir().mkpath(home.file(QStringLiteral("wa")));
        vantrel::WhatsAppDb = Database::open(home.file(QStringLiteral("wa/waDB.mdb")), key, true);
        vantrel::WhatsAppDb.execScript(QStringLiteral("CREATE TABLE wa (t1 TEXT, wanumber TEXT, M1 TEXT, Msg TEXT);"));
    }
    void TearDown() override {
        vantrel::RegisterDb.close();
        vantrel::PackageDb.close();
        vantrel::CompanyDb.close();
        vantrel::WhatsAppDb.close();
    }

    QString writeFile(const QString& relative, const QByteArray& content) {
        QDir().mkpath(QFileInfo(home.file(relative)).absolutePath());
        QFile f(home.file(relative));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return home.file(relative);
    }
};

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
