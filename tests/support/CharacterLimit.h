#pragma once
// A box's length limit as the desk counts characters (common/EntryBehaviours limitLength): a name
// one short of the limit, written in a script whose characters take two UTF-16 units, takes an emoji
// typed after it whole; a name at the limit refuses it whole. Neither leaves half an emoji.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QString>

inline void expectCharacterLimit(QLineEdit* box, int limit) {
    ASSERT_NE(box, nullptr);
    SCOPED_TRACE(box->objectName().toStdString());
    const QString emoji = QString::fromUtf8("\xF0\x9F\x8F\xA5");  // a hospital
    const QString letter = QString::fromUtf8("\xE0\xA4\x95\xE0\xA4\xBF");  // "कि": one character, two units
    box->setText(letter.repeated(limit - 1));
    box->end(false);
    box->insert(emoji);
    EXPECT_EQ(box->text(), letter.repeated(limit - 1) + emoji);
    box->setText(letter.repeated(limit));
    box->end(false);
    box->insert(emoji);
    EXPECT_EQ(box->text(), letter.repeated(limit));
    box->clear();
}
