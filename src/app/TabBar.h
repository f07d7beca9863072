#pragma once
// The strip of tabs along the top of the main window: one tab per loaded child window, in load
// order, captioned with the window's caption; the active window's tab is highlighted.

#include <QColor>
#include <QList>
#include <QStringList>
#include <QWidget>

class QMdiArea;
class QLabel;

namespace vantrel {

class FaceButton;

class TabBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int PanelTwips = 22000;   // width of the panel that holds the tabs
    static constexpr int MaxTabTwips = 2340;   // the widest a tab may be
    static constexpr int TwipsPerPixel = 15;

    TabBar(QMdiArea* area, QWidget* parent = nullptr);

    // Width of each of n tabs in twips: the panel shared out, never wider than MaxTabWidth.
    static int tabWidthTwips(int n, int panelTwips = PanelTwips, int maxTwips = MaxTabTwips);

    // Rebuilds the tabs from the loaded child windows.
    void RefreshFormTabs();
    void HighlightFormTab(int k);

    // Tabs that exist (visible or not), by index.
    QList<FaceButton*> tabs() const { return buttons_; }
    QStringList FormTabNames;
    int MaxTabWidth = MaxTabTwips;
    QString LastActiveFormName;

signals:
    void videosClicked();
    void notificationClicked(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    FaceButton* makeTab(int index);
    void tabClicked(int k);

    QMdiArea* area_;
    QWidget* panel_;
    QList<FaceButton*> buttons_;
};

} // namespace vantrel
