#pragma once
// A saved document that a screen cannot load whole (a date outside the year its picker allows, a
// name its list no longer holds) must not leave that screen half on one document and half on
// another. expectFailedLoadLeavesANewEntry opens one document for change, then the one that
// fails: the error box shows, and the screen is back on a new entry, with no identifier, its
// new-entry caption, nothing to delete, and its Save and Print reach neither document.
#include <gtest/gtest.h>

#include "DialogScript.h"

#include "common/Globals.h"
#include "platform/Database.h"
#include "platform/Numbers.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <functional>

struct LoadingScreen {
    const char* name;
    std::function<QWidget*()> open;                    // the screen, made afresh
    std::function<void(QWidget*, qint64)> load;        // its loader
    const char* saveButton;                            // the button whose caption tells the mode
    const char* newCaption;                            // that caption on a new entry
    const char* deleteButton;
    const char* idBox = nullptr;                       // the hidden identifier box, where the screen has one
    const char* printButton = nullptr;                 // the button that prints the document shown, where it has one
};

// Every row a document owns under its VoucherID, in written order, for comparing two states.
inline QStringList documentRows(vantrel::Database& db, qint64 id) {
    QStringList out;
    for (const char* table : {"Voucher", "Ledger", "Inventory", "Transaction", "BillSundryTransaction"}) {
        vantrel::Recordset rs =
            db.query(QStringLiteral("SELECT * FROM \"%1\" WHERE VoucherID = ? ORDER BY rowid").arg(QLatin1String(table)), {id});
        while (rs.next()) {
            QStringList cells;
            for (int i = 0; i < rs.columnCount(); ++i) cells << rs.value(i).toString();
            out << QLatin1String(table) + QLatin1Char(':') + cells.join(QLatin1Char('|'));
        }
    }
    return out;
}

inline QAbstractButton* loadingScreenButton(QWidget* w, const char* name) {
    auto* b = w->findChild<QAbstractButton*>(QLatin1String(name));
    EXPECT_NE(b, nullptr) << name;
    return b;
}

inline void expectFailedLoadLeavesANewEntry(vantrel::Database& db, const LoadingScreen& s, qint64 good, qint64 broken) {
    SCOPED_TRACE(s.name);
    DialogScript boxes;
    QPointer<QWidget> w = s.open();
    const struct Closer {
        QPointer<QWidget>& w;
        ~Closer() { delete w.data(); }
    } closer{w};
    w->show();
    s.load(w, good);
    QAbstractButton* save = loadingScreenButton(w, s.saveButton);
    QAbstractButton* remove = loadingScreenButton(w, s.deleteButton);
    ASSERT_TRUE(save && remove);
    ASSERT_EQ(save->text(), QStringLiteral("&Update")) << boxes.texts().join(QLatin1Char('|')).toStdString();
    ASSERT_TRUE(boxes.shown.isEmpty()) << boxes.texts().join(QLatin1Char('|')).toStdString();
    const QStringList goodRows = documentRows(db, good);
    const QStringList brokenRows = documentRows(db, broken);

    s.load(w, broken);
    ASSERT_EQ(boxes.shown.size(), 1) << boxes.texts().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(boxes.shown[0].text.startsWith(QStringLiteral("Error "))) << boxes.shown[0].text.toStdString();
    EXPECT_EQ(save->text(), QLatin1String(s.newCaption));
    EXPECT_FALSE(remove->isEnabled() && !remove->isHidden());
    if (s.idBox) {
        EXPECT_EQ(vantrel::Val(w->findChild<QLineEdit*>(QLatin1String(s.idBox))->text()), 0);
    }
    // Nothing of either document can be printed, saved over or deleted from here.
    for (int i = 0; i < 6; ++i) boxes.answer(QMessageBox::No);
    if (s.printButton) {
        loadingScreenButton(w, s.printButton)->click();
        if (vantrel::RegisterDb.isOpen()) {
            EXPECT_EQ(vantrel::RegisterDb.scalar(QStringLiteral("SELECT COUNT(*) FROM Printing")).toInt(), 0);
        }
    }
    save->click();
    remove->click();
    EXPECT_EQ(documentRows(db, good), goodRows);
    EXPECT_EQ(documentRows(db, broken), brokenRows);
}
