#pragma once
// The panels of shortcut texts: the side bar along the right edge of the main window and the
// dashboard's shortcut panel. Each holds a heading, 24 labels and a clock; their colours follow the
// theme kept in the register.

#include <QColor>
#include <QFrame>

#include <array>
#include <optional>

class QLabel;
class QTimer;

namespace vantrel {

class Database;

// The side-bar theme of the register's Path row: nullopt for the default colours.
struct SidebarTheme {
    QColor back;
    QColor fore;
    bool bold = false;
};
// Reads the theme; throws DbError(13, "Type mismatch") when a custom theme lacks a back colour.
std::optional<SidebarTheme> readSidebarTheme(Database& registerDb);

class ShortcutPanel : public QFrame {
    Q_OBJECT
public:
    static constexpr int Labels = 24;
    // `captions` by label index; `links` marks the centred labels drawn in link blue.
    ShortcutPanel(const QString& name, const std::array<const char*, Labels>& captions, std::initializer_list<int> links,
                  QWidget* parent = nullptr);

    // Applies the theme of the register's Path row. On a bad row shows the program-wide error box
    // and leaves the colours as they were. Returns false on failure.
    bool applyTheme(Database& registerDb);
    void applyTheme(const std::optional<SidebarTheme>& theme);

    QLabel* shortcut(int index) const { return labels_[index]; }
    QLabel* heading() const { return heading_; }
    QLabel* clock() const { return time_; }
    QColor backColor() const;
    void updateClock();

signals:
    void labelClicked(int index);
    void headingClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setBack(QWidget* w, const QColor& c);
    void setFore(QLabel* l, const QColor& c);
    bool isLink(int index) const;
    std::array<QLabel*, Labels> labels_{};
    std::array<bool, Labels> links_{};
    QLabel* heading_ = nullptr;
    QLabel* time_ = nullptr;
    QTimer* timer_ = nullptr;
};

// The main window's side bar: hidden from the start; its labels run nothing.
class SideBar : public ShortcutPanel {
    Q_OBJECT
public:
    explicit SideBar(QWidget* parent = nullptr);
};

// Applies the register's side-bar theme to the main window's side bar, the open dashboard's panel
// and `also`; a bad theme shows the error box once.
void ApplySidebarTheme(ShortcutPanel* also = nullptr);

} // namespace vantrel
