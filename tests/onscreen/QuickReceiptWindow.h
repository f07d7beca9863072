#pragma once
// The quick entry window as the menu opens it for receipts.
#include "accounts/frmQuickPayment.h"
#include "common/Screens.h"

#include <QLabel>
#include <QLineEdit>

inline vantrel::frmQuickPayment* quickReceiptWindow() {
    using namespace vantrel;
    auto* w = Screens::get<frmQuickPayment>(false);
    w->setWindowTitle(QStringLiteral("QUICK RECEIPT"));
    w->findChild<QLabel*>(QStringLiteral("lblHeader"))->setText(QStringLiteral("QUICK RECEIPT"));
    w->findChild<QLineEdit*>(QStringLiteral("txtTranType"))->setText(QStringLiteral("Quick Receipt"));
    w->Lv1Load();
    return w;
}
