#include "common/Pictures.h"

#include "common/SharedRoutines.h"
#include "platform/Database.h"

#include <QMdiArea>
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

} // namespace vantrel
