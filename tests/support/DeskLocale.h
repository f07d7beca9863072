#pragma once
// The desks' locales figures are tried under. A test program runs its tests of figures again under
// each, started as a desk starts the program (LANG and LC_ALL set to the desk's language).

#include "platform/PointNotation.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStringList>

#include <clocale>
#include <locale.h>

namespace vantrel::test {

// Two desks that write a decimal comma, one of Arabic separators, one of Indian grouping.
inline const QStringList& deskLocales() {
    static const QStringList names{QStringLiteral("de_DE.UTF-8"), QStringLiteral("tr_TR.UTF-8"), QStringLiteral("ar_EG.UTF-8"),
                                   QStringLiteral("hi_IN.UTF-8")};
    return names;
}

// The desk locale this run was started under by runUnderDeskLocales; empty in the plain run.
inline QString deskLocale() { return qEnvironmentVariable("VANTREL_DESK_LOCALE"); }

// The C library's locale of one category now.
inline QString cLocale(int category) { return QString::fromLatin1(std::setlocale(category, nullptr)); }

// While it stands, the C library's number locale is the desk's as well, as if a library had set it
// back: what reads and writes figures must not lean on it.
class DeskNumbers {
public:
    DeskNumbers() {
        if (!deskLocale().isEmpty()) std::setlocale(LC_NUMERIC, deskLocale().toLatin1().constData());
    }
    ~DeskNumbers() { keepPointNotation(); }
    DeskNumbers(const DeskNumbers&) = delete;
    DeskNumbers& operator=(const DeskNumbers&) = delete;
};

// Runs this test program's tests of `filter` again under every desk locale; each run must pass and
// run some test. In a run under a desk locale it does nothing (it is that run's table, not its test).
inline void runUnderDeskLocales(const QString& filter) {
    if (!deskLocale().isEmpty()) return;
    for (const QString& name : deskLocales()) {
        SCOPED_TRACE(name.toStdString());
        const locale_t made = newlocale(LC_ALL_MASK, name.toLatin1().constData(), nullptr);
        ASSERT_TRUE(made) << "no locale " << name.toStdString() << " on this machine: scripts/setup makes it";
        freelocale(made);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* key : {"LC_ALL", "LANG", "VANTREL_DESK_LOCALE"}) env.insert(QLatin1String(key), name);
        QProcess run;
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + filter});
        ASSERT_TRUE(run.waitForFinished(240000));
        const QString out = QString::fromLocal8Bit(run.readAll());
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << out.toStdString();
        EXPECT_EQ(run.exitCode(), 0) << out.toStdString();
        EXPECT_TRUE(out.contains(QLatin1String("[  PASSED  ]")) && !out.contains(QLatin1String("[  PASSED  ] 0 tests")))
            << out.toStdString();
    }
}

} // namespace vantrel::test
