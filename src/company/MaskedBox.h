#pragma once
// A box whose text is typed unseen: each character shows as "*", whatever the desktop's style draws.

#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>

namespace vantrel {

inline void maskWithStars(QLineEdit* box) {
    box->setEchoMode(QLineEdit::Password);
    box->setStyleSheet(box->styleSheet() + QStringLiteral(" QLineEdit { lineedit-password-character: 42; }"));
    // Under a window that has a style sheet of its own the box keeps its style object, so it is told
    // that its look changed.
    box->ensurePolished();
    QEvent changed(QEvent::StyleChange);
    QCoreApplication::sendEvent(box, &changed);
}

} // namespace vantrel
