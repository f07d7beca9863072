#pragma once
// What a label draws, as a user reads it: a label that is some control's buddy takes a single "&"
// as the mark of its access key and draws "&&" as one "&".

#include <QLabel>
#include <QString>
#include <QWidget>

inline QString shownLabelText(const QLabel* label) {
    const QString t = label->text();
    if (!label->buddy()) return t;
    QString out;
    for (qsizetype i = 0; i < t.size(); ++i) {
        if (t[i] == QLatin1Char('&') && i + 1 < t.size()) ++i;
        out += t[i];
    }
    return out;
}

// The label that names `field` in its window: the one whose buddy it is.
inline const QLabel* labelNaming(const QWidget* window, const QWidget* field) {
    for (const QLabel* l : window->findChildren<QLabel*>())
        if (l->buddy() == field) return l;
    return nullptr;
}
