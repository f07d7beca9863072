#pragma once
// What the clinic master screens share: the caller tag box and the refresh on closing, Escape, the
// striped report lists, and the one call that registers every clinic screen by name.

#include "common/GuardedAction.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

namespace vantrel {

class FaceButton;
class frmAccounts;
enum class ButtonPicture;

// Every clinic master: a hidden `txtEntryFocus` the opener writes its tag into; closing refreshes
// whoever listens under that tag (MasterRefresh) when the master knows the tag.
class ClinicMasterScreen : public QWidget {
    Q_OBJECT
public:
    ClinicMasterScreen(const QString& name, const QString& caption, const QStringList& tags, QWidget* parent = nullptr);
    void setEntryFocus(const QString& tag);
    QString entryFocus() const;

protected:
    void closeEvent(QCloseEvent* e) override;
    FaceButton* button(const QString& name, const QString& caption);
    // A button that shows a picture and no caption; `spoken` names it to assistive tools.
    FaceButton* pictureButton(const QString& name, ButtonPicture picture, const QString& spoken);
    QLineEdit* box(const QString& name);
    QLineEdit* hiddenBox(const QString& name);
    // A report-view list with the hidden "ID" column first, striped; each column at the width given
    // in twips, whatever it holds, and the list as wide as its columns.
    QTreeWidget* reportList(const QString& name, const QStringList& headers, const QList<int>& widths);

private:
    QLineEdit* txtEntryFocus;
    QStringList tags_;
};

// The error box of a delete: the information icon under the program's title. A save and the list
// it reloads show theirs without an icon (errorBoxWithoutIcon).
ErrorBoxStyle deleteErrorBox();

// The account master on a new account (masterForNew), with the opener's tag, so that closing it
// refreshes that opener, and the group of that name chosen when there is one; nullptr when the
// desk kept the master's own entry.
frmAccounts* openAccountMaster(const QString& tag, const QString& group = {});

// The key a report list's selected row holds in its first column; 0 when none is selected.
qint64 selectedKey(QTreeWidget* list);

void registerClinicScreens();

} // namespace vantrel
