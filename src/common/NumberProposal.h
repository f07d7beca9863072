#pragma once
// A screen's number box and the number the screen proposed in it for a new entry. Another desk may
// save under that number before this one does, so a new entry whose box still holds the proposal
// takes its number at the save, inside the save's write lock (the same number when nobody saved
// meanwhile); a number typed over the proposal is saved as typed; an entry being changed keeps its
// own. After the save the box shows the number saved.
//
//   number_.propose(txtVchNo, nextConsultationNo(CompanyDb));   // on entering the box
//   c.takeNumber = number_.takenAtSave(txtVchNo, !updateMode()); // at the save
//   number_.showSaved(txtVchNo, savedNo);                        // after it

#include <QLineEdit>
#include <QString>
#include <QVariant>

namespace vantrel {

class NumberProposal {
public:
    // The box's property holding the proposal: a box showing it holds nothing the desk typed.
    static constexpr const char* kProposedProperty = "vantrel.proposedNumber";

    void propose(QLineEdit* box, const QString& number) {
        proposed_ = number;
        box->setProperty(kProposedProperty, number);
        box->setText(number);
    }
    void propose(QLineEdit* box, qint64 number) { propose(box, QString::number(number)); }

    // Whether the box still holds the proposal as it was made.
    bool standsIn(const QLineEdit* box) const { return madeFor(box) && box->text() == proposed_; }
    // Whether the save of the entry takes its number: a new entry whose box holds the proposal, or
    // is empty with none made (the desk never entered it: a click went past it). A proposal the desk
    // emptied is no number.
    bool takenAtSave(const QLineEdit* box, bool newEntry) const {
        return newEntry && (standsIn(box) || (!madeFor(box) && box->text().trimmed().isEmpty()));
    }

    // The box shows the number saved; the proposal is spent.
    void showSaved(QLineEdit* box, const QString& number) {
        proposed_.clear();
        box->setProperty(kProposedProperty, QVariant());
        box->setText(number);
    }
    void showSaved(QLineEdit* box, qint64 number) { showSaved(box, QString::number(number)); }
    void forget() { proposed_.clear(); }

private:
    // The proposal was made for the entry the box is part of: a window showing a loaded or a new
    // entry (shownAsLoaded) spends the proposal of a box that no longer shows it.
    bool madeFor(const QLineEdit* box) const {
        return !proposed_.isEmpty() && box->property(kProposedProperty).toString() == proposed_;
    }

    QString proposed_;
};

} // namespace vantrel
