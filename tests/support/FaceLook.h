#pragma once
// What a push button shows a user: the face it paints and the access key it answers, held against
// a button of the same settings and size that was given `caption` directly. Compare a button
// without the focus (the focus mark is not among the settings).

#include "ui/FaceButton.h"

#include <gtest/gtest.h>

#include <QKeySequence>

inline ::testing::AssertionResult showsCaption(const vantrel::FaceButton* b, const QString& caption) {
    vantrel::FaceButton twin;
    QVariantMap keys = b->savedKeys();
    keys.insert(QStringLiteral("Caption"), caption);
    twin.applySavedKeys(keys);
    twin.setFont(b->font());
    twin.resize(b->size());
    const auto failure = [&](const char* what) {
        return ::testing::AssertionFailure() << b->objectName().toStdString() << " does not show \"" << caption.toStdString()
                                             << "\": " << what;
    };
    if (b->surfaceImage() != twin.surfaceImage()) return failure("its face is painted otherwise");
    if (b->accessKey() != twin.accessKey())
        return failure("its access key is ") << QString(b->accessKey()).toStdString() << ", not "
                                              << QString(twin.accessKey()).toStdString();
    if (b->shortcut() != twin.shortcut())
        return failure("it answers ") << b->shortcut().toString().toStdString() << ", not "
                                      << twin.shortcut().toString().toStdString();
    return ::testing::AssertionSuccess();
}
