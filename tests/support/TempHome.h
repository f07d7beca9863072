#pragma once
// A temporary program home for one test: made on construction, set as the program home, removed
// with everything in it afterwards.
#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>

class TempHome {
public:
    TempHome();
    QString path() const { return dir_.path(); }
    QString file(const QString& relative) const { return dir_.path() + QLatin1Char('/') + relative; }

private:
    QTemporaryDir dir_;
};

class TempHomeTest : public ::testing::Test {
protected:
    TempHome home;
};
