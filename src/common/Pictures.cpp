/*
 * Loads pictures from the package database or from files, draws two built-in ones, and puts them
 * on windows and labels. Database bytes pass through pictureOf into an image and on to
 * setBackgroundPicture; file bytes pass through pictureFile to showPatientPhoto. Bytes that can't
 * be read or decoded end as a null picture, which the background path ignores and the photo path
 * replaces with the drawn face.
 */
#include "common/Pictures.h"

#include "common/SharedRoutines.h"
#include "platform/Database.h"
#include "platform/OwnFiles.h"

#include <QLabel>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

namespace vantrel {

void setBackgroundPicture(QWidget* window, const QImage& picture) {
    if (!window || picture.isNull()) return;
    // A pixmap brush repeats and doesn't stretch, so a window larger than the picture shows it
    // tiled.
    const QBrush brush(QPixmap::fromImage(picture));
    // An MDI area paints its client area with its own background brush, so the palette route below
    // wouldn't show there.
    if (auto* area = qobject_cast<QMdiArea*>(window)) {
        area->setBackground(brush);
        return;
    }
    QPalette p = window->palette();
    p.setBrush(QPalette::Window, brush);
    window->setPalette(p);
    // A child widget doesn't paint its palette's window brush unless told to fill its background.
    window->setAutoFillBackground(true);
}

namespace {
// A photo or picture file is read whole before it is decoded: none is larger than this.
constexpr qint64 kLargestPicture = 64 * 1024 * 1024;

// The picture in the column of the current row; null when there is none.
QImage pictureOf(const Recordset& row, const QString& fieldName) {
    // Stays null when the column is missing, its bytes don't decode or the read throws, so callers
    // test only isNull.
    QImage picture;
    try {
        if (row.hasColumn(fieldName)) picture.loadFromData(row.blob(fieldName));
    } catch (const DbError&) {
        logCaught(QStringLiteral("picture from the column '%1'").arg(fieldName));
    }
    return picture;
}
} // namespace

bool LoadPictureFromDB(QWidget* window, const Recordset& row, const QString& fieldName) {
    const QImage picture = pictureOf(row, fieldName);
    if (picture.isNull()) return false;
    setBackgroundPicture(window, picture);
    return true;
}

QImage storedPicture(Database& packageDb, const QString& fieldName, bool reportFailure) {
    try {
        Recordset rs = packageDb.query(QStringLiteral("SELECT * FROM Develop"));
        if (rs.next()) return pictureOf(rs, fieldName);
    } catch (const DbError& e) {
        // Reached when the query or the step to the first row fails. A failing read of the column
        // is caught and logged in pictureOf, so it gives a null picture without a box, whatever
        // reportFailure says.
        if (reportFailure) showMessageBox(QMessageBox::NoIcon, QString(), QStringLiteral("Error ") + e.message());
    }
    return {};
}

void TestLoadPicture(Database& packageDb, QWidget* window, const QString& fieldName, bool reportFailure) {
    setBackgroundPicture(window, storedPicture(packageDb, fieldName, reportFailure));
}

QPixmap blankPatientPhoto() {
    QPixmap p(225, 225);
    // A new pixmap's contents are undefined; without this fill the corners outside the disc could
    // show garbage.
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
    // Angles are in sixteenths of a degree, counter-clockwise from three o'clock: from 200 through
    // 140 more to 340, which passes the bottom at 270 and so draws a smile.
    g.drawArc(92, 72, 42, 32, 200 * 16, 140 * 16);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawEllipse(158, 150, 50, 50);
    g.setBrush(QColor(220, 30, 30));
    // Both bars are centred on the badge disc at (183, 175): 177 + 12/2 and 158 + 34/2 here, 166 +
    // 34/2 and 169 + 12/2 below. Move all three shapes together.
    g.drawRect(177, 158, 12, 34);
    g.drawRect(166, 169, 34, 12);
    return p;
}

QPixmap decorativeBand(int width, int height) {
    QPixmap p(width, height);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    QLinearGradient wash(0, 0, width, 0);
    wash.setColorAt(0, QColor(6, 105, 179));
    wash.setColorAt(1, QColor(187, 221, 238));
    g.fillRect(p.rect(), wash);
    // A heartbeat across the band, then a white disc with the red cross at its left end.
    const int mid = height / 2;
    // The floor of 4 keeps the loop below moving: a height under 4 would give a step of 0 and x
    // would never grow.
    const int step = qMax(4, height / 4);
    QPolygonF beat;
    beat << QPointF(height + 8, mid);
    // Each beat is 12 steps long, and one is added only if its first 6 steps fit. At 600 x 80 the
    // step is 20 and mid is 40: the first beat starts at x 88, peaks at (148, 10), dips to (168,
    // 70) and runs flat to 328; the second ends at 568, and a third would need 688.
    for (int x = height + 8; x + 6 * step < width; x += 12 * step)
        beat << QPointF(x + 2 * step, mid) << QPointF(x + 3 * step, mid - 1.5 * step) << QPointF(x + 4 * step, mid + 1.5 * step)
             << QPointF(x + 5 * step, mid) << QPointF(x + 12 * step, mid);
    g.setPen(QPen(QColor(255, 255, 255, 200), 2));
    g.drawPolyline(beat);
    g.setPen(Qt::NoPen);
    g.setBrush(Qt::white);
    g.drawEllipse(QRectF(4, 4, height - 8, height - 8));
    g.setBrush(QColor(220, 30, 30));
    // arm is half the cross's length and bar half its thickness, both taken from the disc's
    // diameter. At height 80 the disc is 72 wide, so the cross is about 46 long and 17 thick.
    const double c = height / 2.0, arm = (height - 8) * 0.32, bar = (height - 8) * 0.12;
    g.drawRect(QRectF(c - bar, c - arm, 2 * bar, 2 * arm));
    g.drawRect(QRectF(c - arm, c - bar, 2 * arm, 2 * bar));
    return p;
}

QPixmap pictureFile(const QString& path) {
    QPixmap picture;
    if (const std::optional<QByteArray> bytes = readWholeFile(path, kLargestPicture)) picture.loadFromData(*bytes);
    return picture;
}

bool showPatientPhoto(QLabel* box, const QString& path) {
    const QPixmap picture = path.isEmpty() ? QPixmap() : pictureFile(path);
    const QPixmap shown = picture.isNull() ? blankPatientPhoto() : picture;
    // Uses the box's size at this moment, so a box resized later needs another call. The square
    // blank photo in a 150 x 200 box comes out 150 x 150.
    box->setPixmap(shown.scaled(box->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    return !picture.isNull();
}

} // namespace vantrel
