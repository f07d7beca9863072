#pragma once
#include <QString>
#include <QStringList>

namespace vantrel {

// The program's home folder, holding its databases, reports and helper programs:
// --home DIR, else $VANTREL_HOME, else $XDG_DATA_HOME/vantrel (~/.local/share/vantrel).
class ProgramHome {
public:
    static QString resolve(const QStringList& arguments);
    static void set(const QString& dir);
    static QString path();                         // current home, without a trailing '/'
    static QString file(const QString& relative);  // home + "/" + relative
};

} // namespace vantrel
