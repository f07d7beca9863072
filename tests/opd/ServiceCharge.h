#pragma once
// Adds a service in the consultation's charges view the way the keyboard does: the service picked,
// Enter in the service box (its price proposed), Enter in the amount box (the line added).
#include "ScreenDriver.h"

#include <QComboBox>
#include <gtest/gtest.h>

inline void chargeService(ScreenDriver& d, QComboBox* services, const char* service) {
    services->setCurrentIndex(services->findText(QLatin1String(service)));
    ASSERT_TRUE(d.focus(QStringLiteral("cboServiceName")));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("txtAmount")));
    d.press(Qt::Key_Return);
    ASSERT_TRUE(d.waitForFocus(QStringLiteral("cboServiceName")));
}
