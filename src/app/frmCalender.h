#pragma once
// The home dashboard: today's date over a calendar picture, a status line with the last automatic
// backup and the latest entry, a slide-out panel of support buttons and a panel of shortcut links.

#include <QPixmap>
#include <QWidget>

class QFrame;
class QLabel;

namespace vantrel {

class FaceButton;
class ShortcutPanel;

class frmCalender : public QWidget {
    Q_OBJECT
public:
    explicit frmCalender(QWidget* parent = nullptr);

    void maxdaterecord();
    void GetBackupDetails();
    void LoadReceivable();
    QString entryText() const { return entryText_; }
    QString backupText() const { return backupText_; }
    QString receivablesText() const { return receivablesText_; }
    bool panelExpanded() const;
    void setPanelExpanded(bool expanded);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool handleKey(QKeyEvent* event);
    void supportClicked(int index);
    void shortcutClicked(int index);
    void openDevelopLink(const QString& column);
    void fitToMainWindow();
    void layoutChildren();

    QPixmap background_;
    QString entryText_;
    QString backupText_;
    QString receivablesText_;
    QLabel* imgCalender_ = nullptr;
    QLabel* lblDate_ = nullptr;
    QLabel* lblDay_ = nullptr;
    QLabel* lblMonth_ = nullptr;
    QFrame* picBar_ = nullptr;
    QLabel* lblPrinter_ = nullptr;
    QFrame* fraNavigation_ = nullptr;
    QLabel* lblPanelText_ = nullptr;
    FaceButton* support_[5] = {};
    ShortcutPanel* picMenuBar_ = nullptr;
};

} // namespace vantrel
