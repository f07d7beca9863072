#pragma once
// The first window: the splash picture and, when the maker's service announces a release, a panel
// with its news that waits for the user.

#include <QPixmap>
#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

namespace vantrel {

class FaceButton;

struct ReleaseDetails;

class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // Asks the service on a worker; the answer fills the panel when it comes.
    void LoadReleaseDetails();
    // The splash comes into view only once the service has answered or been given up: a show asked
    // for before then waits for it.
    void setVisible(bool visible) override;
    // Fills the release panel from an answer already read (LoadReleaseDetails asks the service).
    void showRelease(const ReleaseDetails& details);
    // Closes the splash and opens the company list.
    void leave();
    bool timerRunning() const;
    // True while the release check runs on its worker (its answer fills the panel later).
    bool checkingRelease() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateSoftware();

    QPixmap picture_;
    QTimer* timer1_;
    QFrame* panel_;
    QLabel* lblTitle_;
    QLabel* lblWhatsNew_;
    QLabel* lblNewVersion_;
    QLabel* lblCurrentVersion_;
    QLabel* lblClose_;
    QLabel* image1_;
    FaceButton* cmdContinue_;
    FaceButton* cmdUpdateSoftware_;
    bool left_ = false;
    bool checking_ = false;
    bool showWhenAnswered_ = false;
};

} // namespace vantrel
