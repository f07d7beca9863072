#pragma once
// A program home with a register and one open company, named as a user might name it, plus the
// helpers the backup tests share: the books check, reading a database back out of an archive.
#include "TempHome.h"

#include "common/Globals.h"
#include "common/Hooks.h"
#include "common/Screens.h"
#include "common/Session.h"
#include "company/CompanyFiles.h"
#include "company/SchemaCatalogue.h"
#include "platform/Database.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QString>
#include <zip.h>

class AdminFixture : public TempHomeTest {
protected:
    void SetUp() override {
        using namespace vantrel;
        resetSession();
        createDatabase(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword(), DbKind::Register);
        RegisterDb = Database::open(home.file(QStringLiteral("Rirurizur12.mdb")), commonDbPassword());
        // The main window, made with the first child screen, reads its pictures from here.
        createDatabase(home.file(QStringLiteral("Package.mdb")), commonDbPassword(), DbKind::Package);
        PackageDb = Database::open(home.file(QStringLiteral("Package.mdb")), commonDbPassword());
        CompanyFolder = home.file(QStringLiteral("Data/Data 1"));
        QDir().mkpath(CompanyFolder);
        createDatabase(companyDatabaseFile(CompanyFolder), commonDbPassword(), DbKind::Company);
        CompanyDb = Database::open(companyDatabaseFile(CompanyFolder), commonDbPassword());
        Session.CurrentCompanyName = QStringLiteral("A/B: C");
    }
    void TearDown() override {
        using namespace vantrel;
        Screens::resetForTests();
        Hooks::resetForTests();
        CompanyDb = Database();
        RegisterDb = Database();
        PackageDb = Database();
        CompanyFolder.clear();
        resetSession();
    }

public:
    // One document: a voucher and its two balancing ledger lines, in one transaction.
    static void saveVisitInto(vantrel::Database& db, qint64 id, double amount) { saveVisit(db, id, amount); }
    static void saveVisit(vantrel::Database& db, qint64 id, double amount) {
        vantrel::Transaction tx(db);
        db.exec(QStringLiteral("INSERT INTO Voucher (VoucherID, VchNo, TransactionType, EntryDate, TotalAmount) VALUES (?, ?, 'OPD', ?, ?)"),
                {id, id, QDate::currentDate().toString(Qt::ISODate), amount});
        for (const auto& [account, signedAmount] : {std::pair<qint64, double>{1, amount}, {2, -amount}})
            db.exec(QStringLiteral("INSERT INTO Ledger (VoucherID, EntryDate, AccountID, Amount, DC, Amount1) VALUES (?, ?, ?, ?, ?, ?)"),
                    {id, QDate::currentDate().toString(Qt::ISODate), account, amount, signedAmount > 0 ? "D" : "C", signedAmount});
        tx.commit();
    }

    // Every voucher sums to zero, every line has its voucher, every voucher has its lines.
    static void expectBooksBalanced(vantrel::Database& db) {
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT VoucherID FROM Ledger GROUP BY VoucherID"
                                           " HAVING ROUND(SUM(Amount1), 2) <> 0)")).toLongLong(), 0);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Ledger l WHERE NOT EXISTS"
                                           " (SELECT 1 FROM Voucher v WHERE v.VoucherID = l.VoucherID)")).toLongLong(), 0);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Voucher v WHERE NOT EXISTS"
                                           " (SELECT 1 FROM Ledger l WHERE l.VoucherID = v.VoucherID)")).toLongLong(), 0);
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT COUNT(*) FROM Ledger l WHERE NOT EXISTS"
                                           " (SELECT 1 FROM Account a WHERE a.AccountID = l.AccountID)")).toLongLong(), 0);
    }

    // The names inside an archive.
    static QStringList archiveEntries(const QString& archive) {
        QStringList out;
        zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, nullptr);
        if (!z) return out;
        for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) out << QString::fromUtf8(zip_get_name(z, i, 0));
        zip_close(z);
        return out;
    }

    // The first entry of `archive` written to `to`; false when the archive cannot be read.
    static bool extractFirst(const QString& archive, const QString& to, const char* password = nullptr) {
        zip_t* z = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, nullptr);
        if (!z) return false;
        zip_file_t* f = password ? zip_fopen_index_encrypted(z, 0, 0, password) : zip_fopen_index(z, 0, 0);
        bool ok = f != nullptr;
        QFile out(to);
        if (ok) ok = out.open(QIODevice::WriteOnly);
        char buf[65536];
        zip_int64_t n = 0;
        while (ok && (n = zip_fread(f, buf, sizeof buf)) > 0) out.write(buf, n);
        if (n < 0) ok = false;
        if (f) zip_fclose(f);
        zip_close(z);
        return ok;
    }
};
