/*
 * Prepares the surroundings the messaging windows expect: open global database handles, a reset
 * session and a dialog handler that writes boxes down instead of showing them. TearDown puts the
 * handler back before it closes the databases. A derived class that overrides TearDown has to call
 * this one, after its own windows are gone.
 */
#pragma once
// A program home with the company, register, package, SMS and info databases made by the real
// creation code, opened as the program-wide handles.

#include "TempHome.h"
#include "common/Dialogs.h"
#include "common/Globals.h"
#include "common/Session.h"
#include "company/SchemaCatalogue.h"
#include "platform/Database.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>

#include <ostream>

class MessagingTest : public TempHomeTest {
protected:
    void SetUp() override {
        using vantrel::DbKind;
        // The folder is made first because a relative path may name one that does not exist yet,
        // such as "Data 7". Creating and opening must use the same key.
        auto make = [&](const QString& relative, DbKind kind, const QString& key) {
            QDir().mkpath(QFileInfo(home.file(relative)).absolutePath());
            vantrel::createDatabase(home.file(relative), key, kind);
            return vantrel::Database::open(home.file(relative), key);
        };
        const QString key = vantrel::commonDbPassword();
        vantrel::RegisterDb = make(QStringLiteral("Rirurizur12.mdb"), DbKind::Register, key);
        vantrel::PackageDb = make(QStringLiteral("Package.mdb"), DbKind::Package, key);
        vantrel::SmsDb = make(QStringLiteral("SMS.mdb"), DbKind::Sms, key);
        vantrel::InfoDb = make(QStringLiteral("DBInfo.mdb"), DbKind::Info, vantrel::infoDbPassword());
        vantrel::CompanyDb = make(QStringLiteral("Data 7/Ravodurevu12.mdb"), DbKind::Company, key);
        vantrel::CompanyFolder = home.file(QStringLiteral("Data 7"));
        vantrel::resetSession();
        // The handler captures this fixture, so it must not outlive it. Each box gets a default
        // answer at once, and no test waits for a click.
        saved_ = vantrel::setDialogHandler([this](const vantrel::DialogCall& c) {
            shown << c.title + QLatin1Char('|') + c.text;
            return vantrel::DialogAnswer{};
        });
    }
    void TearDown() override {
        vantrel::setDialogHandler(saved_);
        for (vantrel::Database* db : {&vantrel::RegisterDb, &vantrel::PackageDb, &vantrel::SmsDb, &vantrel::InfoDb,
                                      &vantrel::CompanyDb})
            db->close();
        vantrel::resetSession();
    }

    QStringList shown;  // "title|text" of every box shown

private:
    vantrel::DialogHandler saved_;
};

#include "QtPrint.h"
