/*
 * Keeps pictures of one size under numbers from 1 and paints one of them, plain or tinted; the
 * lookups answer 0, an empty key or a null picture for what is not held, and Draw relies on that
 * null picture.
 */
#include "ui/grid/GridImageList.h"

#include <QPainter>

namespace vantrel {

int GridImageList::add(const QPixmap& picture, const QString& key) {
    QPixmap fitted = picture.size() == size_ ? picture : picture.scaled(size_, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    images_.push_back({fitted, key});
    return count();
}

int GridImageList::indexOf(const QString& key) const {
    // The first match wins when a key was added twice.
    for (int i = 0; i < images_.size(); ++i)
        if (images_[i].key == key) return i + 1;
    return 0;
}

QString GridImageList::key(int index) const { return index >= 1 && index <= count() ? images_[index - 1].key : QString(); }

QPixmap GridImageList::image(int index) const {
    return index >= 1 && index <= count() ? images_[index - 1].picture : QPixmap();
}

void GridImageList::Draw(QPainter& p, int index, int x, int y, int style, const QColor& highlight) const {
    const QPixmap pic = image(index);
    if (pic.isNull()) return;
    if (style != 2) {
        p.drawPixmap(x, y, pic);
        return;
    }
    // The selected look: the picture blended half with the highlight colour where it is opaque.
    QPixmap tinted = pic;
    QPainter t(&tinted);
    t.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    QColor tint = highlight;
    tint.setAlpha(128);
    t.fillRect(tinted.rect(), tint);
    // The painter has to let go of the picture before it is drawn itself.
    t.end();
    p.drawPixmap(x, y, tinted);
}

} // namespace vantrel
