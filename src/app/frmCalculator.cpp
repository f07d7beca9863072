/*
 * Builds the calculator window: one line edit for the expression, one for its value, and a key
 * filter that joins them. The work hangs on Enter: the expression's text goes to calculate() and
 * the text that comes back replaces the result. Nothing is computed while typing, so the result
 * field keeps its earlier value until the next Enter.
 */
#include "app/frmCalculator.h"

#include "app/CalculatorEval.h"
#include "common/Screens.h"
#include "ui/KeyPreview.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace vantrel {

frmCalculator::frmCalculator(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("frmCalculator"));
    setWindowTitle(QStringLiteral("Calculator"));
    auto* grid = new QGridLayout(this);

    auto* heading = new QLabel(QStringLiteral("Calculator"), this);
    heading->setObjectName(QStringLiteral("Label4"));
    QFont hf = heading->font();
    hf.setPointSize(14);
    hf.setBold(true);
    heading->setFont(hf);
    grid->addWidget(heading, 0, 0, 1, 2);

    auto* l3 = new QLabel(QStringLiteral("Expression    :   @"), this);
    l3->setObjectName(QStringLiteral("Label3"));
    txttype_ = new QLineEdit(this);
    txttype_->setObjectName(QStringLiteral("txttype"));
    grid->addWidget(l3, 1, 0);
    grid->addWidget(txttype_, 1, 1);

    auto* l2 = new QLabel(QStringLiteral("Show Result    = "), this);
    l2->setObjectName(QStringLiteral("Label2"));
    txtresult_ = new QLineEdit(this);
    txtresult_->setObjectName(QStringLiteral("txtresult"));
    grid->addWidget(l2, 2, 0);
    grid->addWidget(txtresult_, 2, 1);

    auto* l1 = new QLabel(QStringLiteral("Date"), this);
    l1->setObjectName(QStringLiteral("Label1"));
    auto* l5 = new QLabel(this);
    l5->setObjectName(QStringLiteral("Label5"));
    grid->addWidget(l1, 3, 0);
    grid->addWidget(l5, 3, 1);
    resize(420, 160);
    // Qt reports the main key as Key_Return and the keypad's as Key_Enter, so both are tested.
    // They count only with the expression field as target; returning false reports any other key
    // as not taken.
    auto* keys = new KeyPreview(this, [this](QObject* target, QKeyEvent* k) {
        if (target != txttype_ || (k->key() != Qt::Key_Return && k->key() != Qt::Key_Enter)) return false;
        txtresult_->setText(calculate(txttype_->text()));
        return true;
    });
    keys->setEscape([this] { Screens::close(this); });
    txttype_->setFocus();
}

} // namespace vantrel
