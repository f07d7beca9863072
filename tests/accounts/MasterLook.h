#pragma once
// How the master tests look into a screen: a named control (a test failure when it is missing) and
// the entries of a list.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QStringList>
#include <QWidget>

struct MasterLook {
    template <class W = QWidget>
    static W* child(QWidget* screen, const char* name) {
        W* w = screen->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static QStringList items(QComboBox* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->itemText(i);
        return out;
    }
};
