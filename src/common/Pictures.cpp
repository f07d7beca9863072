#include "common/Pictures.h"

#include "common/SharedRoutines.h"
#include "platform/Database.h"

#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace vantrel {

void setBackgroundPicture(QWidget* window, const QImage& picture) {
    if (!window || picture.isNull()) return;
    const QBrush brush(QPixmap::fromImage(picture));
    if (auto* area = qobject_cast<QMdiArea*>(window)) {
        area->setBackground(brush);
        return;
    }
    QPalette p = window->palette();
    p.setBrush(QPalette::Window, brush);
    window->setPalette(p);
    window->setAutoFillBackground(true);
}

bool LoadPictureFromDB(QWidget* window, const Recordset& row, const QString& fieldName) {
    try {
        if (!row.hasColumn(fieldName)) return false;
        QImage picture;
        if (!picture.loadFromData(row.blob(fieldName))) return false;
        setBackgroundPicture(window, picture);
        return true;
    } catch (const DbError&) {
        logCaught(QStringLiteral("picture from the column '%1'").arg(fieldName));
        return false;
    }
}

void TestLoadPicture(Database& packageDb, QWidget* window, const QString& fieldName, bool reportFailure) {
    try {
        Recordset rs = packageDb.query(QStringLiteral("SELECT * FROM Develop"));
        if (rs.next()) LoadPictureFromDB(window, rs, fieldName);
    } catch (const DbError& e) {
        if (reportFailure) showMessageBox(QMessageBox::NoIcon, QString(), QStringLiteral("Error ") + e.message());
    }
}

QPixmap blankPatientPhoto() {
    QPixmap p(225, 225);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(76, 175, 80));
    g.setPen(Qt::NoPen);
    g.drawEllipse(8, 8, 209, 209);
    g.setBrush(QColor(255, 224, 189));
    g.drawEllipse(72, 40, 82, 82);
    g.drawRoundedRect(52, 130, 122, 70, 40, 40);
    g.setPen(QPen(QColor(90, 60, 40), 5));
    g.setBrush(Qt::NoBrush);
    g.drawArc(92, 72, 42, 32, 200 * 16, 140 * 16);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawEllipse(158, 150, 50, 50);
    g.setBrush(QColor(220, 30, 30));
    g.drawRect(177, 158, 12, 34);
    g.drawRect(166, 169, 34, 12);
    return p;
}

bool showPatientPhoto(QLabel* box, const QString& path) {
    const QPixmap picture = path.isEmpty() ? QPixmap() : QPixmap(path);
    const QPixmap shown = picture.isNull() ? blankPatientPhoto() : picture;
    box->setPixmap(shown.scaled(box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return !picture.isNull();
}

} // namespace vantrel
