#pragma once
// The side bar along the right edge of the main window: a fixed list of shortcut texts, four
// link-styled labels and a clock. Its colours follow the theme kept in the register.

#include <QColor>
#include <QFrame>

class QLabel;
class QTimer;

namespace vantrel {

class Database;

class SideBar : public QFrame {
    Q_OBJECT
public:
    static constexpr int Labels = 24;
    explicit SideBar(QWidget* parent = nullptr);

    // Applies the theme of the register's Path row. On a bad row shows the program-wide error box
    // and stops, leaving what was already coloured. Returns false on failure.
    bool applyTheme(Database& registerDb);

    QLabel* shortcut(int index) const { return labels_[index]; }
    QLabel* heading() const { return heading_; }
    QLabel* clock() const { return time_; }
    QColor backColor() const;
    void updateClock();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setBack(QWidget* w, const QColor& c);
    void setFore(QLabel* l, const QColor& c);
    QLabel* labels_[Labels] = {};
    QLabel* heading_ = nullptr;
    QLabel* time_ = nullptr;
    QTimer* timer_ = nullptr;
};

// Applies the register's side-bar theme to the main window.
void ApplySidebarTheme();

} // namespace vantrel
