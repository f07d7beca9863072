#pragma once
// "Remove Null": repairs on the open company's database.

#include <QWidget>

namespace vantrel {

class frmRemoveNull : public QWidget {
    Q_OBJECT
public:
    explicit frmRemoveNull(QWidget* parent = nullptr);
};

} // namespace vantrel
