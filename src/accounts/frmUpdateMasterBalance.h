#pragma once
// The re-indexing window: every account's stored balance worked out again from the ledger.

#include <QWidget>

namespace vantrel {

class frmUpdateMasterBalance : public QWidget {
    Q_OBJECT
public:
    explicit frmUpdateMasterBalance(QWidget* parent = nullptr);
};

} // namespace vantrel
