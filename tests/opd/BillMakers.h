#pragma once
// Bill lines and other charges as a test writes them, for the fixtures of both bill kinds.
#include "opd/BillLines.h"

#include <QString>

struct BillMakers {
    static vantrel::BillLine line(const QString& item, double qty, double price, double rate = 0) {
        vantrel::BillLine l;
        l.itemName = item;
        l.qty = qty;
        l.price = price;
        return vantrel::withDiscountRate(l, rate);
    }
    static vantrel::BillCharge charge(const QString& name, const QString& type, double amount) {
        vantrel::BillCharge c;
        c.name = name;
        c.type = type;
        c.amount = amount;
        return c;
    }
};
