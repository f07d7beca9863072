/*
 * Builds one captioned edit box per field of a master type's definition, once, in the constructor,
 * and afterwards copies texts in and out of those boxes by position, labels and boxes sharing one
 * index.
 */
#include "clinic/AdditionalFieldsPanel.h"

#include "clinic/AdditionalFields.h"
#include "common/SharedRoutinesWidgets.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace vantrel {

AdditionalFieldsPanel::AdditionalFieldsPanel(Database& db, const QString& masterType, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("AdditionalFieldsPanel"));
    const AdditionalDefinition d = loadAdditionalFields(db, masterType);
    auto* form = new QFormLayout(this);
    form->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < d.count; ++i) {
        QLabel* label = namedLabel(this, QStringLiteral("lblAdditional%1").arg(i + 1), d.captions[size_t(i)]);
        QLineEdit* box = namedBox(this, QStringLiteral("txtAdditional%1").arg(i + 1));
        form->addRow(label, box);
        labels_.push_back(label);
        boxes_.push_back(box);
    }
    // With no fields defined the panel hides itself, so it leaves no empty form on the screen.
    setVisible(d.count > 0);
}

QStringList AdditionalFieldsPanel::captions() const {
    QStringList out;
    for (const QLabel* l : labels_) out << l->text();
    return out;
}

QStringList AdditionalFieldsPanel::values() const {
    QStringList out;
    for (const QLineEdit* b : boxes_) out << b->text();
    return out;
}

void AdditionalFieldsPanel::setValues(const QStringList& values) {
    // A list shorter than the boxes blanks the rest and surplus texts are ignored: with 3 boxes
    // and 2 values the third box is emptied.
    for (size_t i = 0; i < boxes_.size(); ++i) boxes_[i]->setText(i < size_t(values.size()) ? values[qsizetype(i)] : QString());
}

void AdditionalFieldsPanel::clear() {
    for (QLineEdit* b : boxes_) b->clear();
}

} // namespace vantrel
