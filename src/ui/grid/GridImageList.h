#pragma once
// The pictures a grid draws beside row and cell texts (an image list): pictures of one size,
// numbered from 1, each with an optional key.

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QVector>

class QPainter;

namespace vantrel {

class GridImageList {
public:
    explicit GridImageList(QSize imageSize = QSize(16, 16)) : size_(imageSize) {}

    // Adds a picture (scaled to the list's size) and returns its number.
    int add(const QPixmap& picture, const QString& key = {});
    int count() const { return int(images_.size()); }
    QSize imageSize() const { return size_; }
    // The number of the picture with `key`; 0 when there is none.
    int indexOf(const QString& key) const;
    QString key(int index) const;
    QPixmap image(int index) const;

    // Draws picture `index` at (x, y): style 1 as it is, style 2 in the selected look (tinted with
    // `highlight`). An index the list does not hold draws nothing.
    void Draw(QPainter& p, int index, int x, int y, int style, const QColor& highlight) const;

private:
    struct Entry {
        QPixmap picture;
        QString key;
    };
    QSize size_;
    QVector<Entry> images_;
};

} // namespace vantrel
