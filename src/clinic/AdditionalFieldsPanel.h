#pragma once
// The additional-fields panel the OPD visit, OPD bill and admission screens carry: as many captioned
// boxes as the master type's definition says, read when the panel is made.
//
//   auto* extra = new AdditionalFieldsPanel(CompanyDb, QStringLiteral("OPD"), this);
//   layout->addWidget(extra);                 // boxes txtAdditional1 .. txtAdditionalN
//   QStringList typed = extra->values();      // one text per shown field, in order
//   extra->setValues(stored);                 // when a saved document is opened

#include "platform/Database.h"

#include <QStringList>
#include <QWidget>

class QLabel;
class QLineEdit;

namespace vantrel {

class AdditionalFieldsPanel : public QWidget {
    Q_OBJECT
public:
    AdditionalFieldsPanel(Database& db, const QString& masterType, QWidget* parent = nullptr);
    int fieldCount() const { return int(boxes_.size()); }
    QStringList captions() const;
    QStringList values() const;
    void setValues(const QStringList& values);
    void clear();

private:
    std::vector<QLineEdit*> boxes_;
    std::vector<QLabel*> labels_;
};

} // namespace vantrel
