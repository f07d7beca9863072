#pragma once
// The yellow patient search panel of the treatment and discharge screens: four prefix boxes (name,
// admission number, bed, mobile) over the active admitted patients; a pick hands back the
// patient's account name. It only reads.

#include <QFrame>

class QLabel;
class QLineEdit;
class QTreeWidget;

namespace vantrel {

class AdmittedPatientSearch : public QFrame {
    Q_OBJECT
public:
    // `title` is the caption of the title label, whose click hides the panel.
    AdmittedPatientSearch(QWidget* parent, const QString& title);
    // Shows the panel and puts the focus in the name box; the last search stays listed.
    void open();

signals:
    void picked(const QString& accountName);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LvLoadSerch();
    void pick();

    QLabel* lblClose;
    QLineEdit* txtSearch[4];
    QTreeWidget* LvSearch;
};

} // namespace vantrel
