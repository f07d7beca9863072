/*
 * Opens real databases in a temporary home and hangs them on the program's globals, so that code
 * under test finds them where it would at run time. SetUp builds and opens four of them before the
 * test, and TearDown closes them after it.
 */
#pragma once
// A program home with the register, company and WhatsApp queue databases holding the tables the
// printing layer reads and writes.

#include "TempHome.h"
#include "common/Globals.h"
#include "company/SchemaCatalogue.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <ostream>

class PrintingTest : public TempHomeTest {
protected:
    void SetUp() override {
        using vantrel::Database;
        using vantrel::DbKind;
        const QString key = vantrel::commonDbPassword();
        // Creates the folder first, as "Data 7" and "wa" are not there yet, then the file, then
        // opens it with the key it was made with.
        auto make = [&](const QString& relative, DbKind kind) {
            QDir().mkpath(QFileInfo(home.file(relative)).absolutePath());
            vantrel::createDatabase(home.file(relative), key, kind);
            return Database::open(home.file(relative), key);
        };
        vantrel::RegisterDb = make(QStringLiteral("Rirurizur12.mdb"), DbKind::Register);
        vantrel::PackageDb = make(QStringLiteral("Package.mdb"), DbKind::Package);
        vantrel::PackageDb.exec(QStringLiteral("DELETE FROM Develop"));
        vantrel::CompanyDb = make(QStringLiteral("Data 7/Ravodurevu12.mdb"), DbKind::Company);
        vantrel::CompanyDb.exec(QStringLiteral("DELETE FROM Company"));
        vantrel::CompanyFolder = home.file(QStringLiteral("Data 7"));
        vantrel::WhatsAppDb = make(QStringLiteral("wa/waDB.mdb"), DbKind::WhatsApp);
    }
    // The connections are globals and outlive the fixture. A derived class with its own TearDown
    // has to call this one.
    void TearDown() override {
        vantrel::RegisterDb.close();
        vantrel::PackageDb.close();
        vantrel::CompanyDb.close();
        vantrel::WhatsAppDb.close();
    }

    // The file is closed when f goes out of scope, so the content is written by the time the
    // caller uses the path.
    QString writeFile(const QString& relative, const QByteArray& content) {
        QDir().mkpath(QFileInfo(home.file(relative)).absolutePath());
        QFile f(home.file(relative));
        f.open(QIODevice::WriteOnly);
        f.write(content);
        return home.file(relative);
    }
};

#include "QtPrint.h"
