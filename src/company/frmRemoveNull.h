#pragma once
// "Remove Null": repairs on the open company's database; and the re-indexing window.

#include <QWidget>

namespace vantrel {

class frmRemoveNull : public QWidget {
    Q_OBJECT
public:
    explicit frmRemoveNull(QWidget* parent = nullptr);
};

class frmUpdateMasterBalance : public QWidget {
    Q_OBJECT
public:
    explicit frmUpdateMasterBalance(QWidget* parent = nullptr);
};

} // namespace vantrel
