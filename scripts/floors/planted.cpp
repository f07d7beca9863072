// A file planted on a lower floor by the floor tests; the macro picks what it reaches for. Only the
// plant of its own floor builds.
#include "platform/Money.h"

#if defined(PLANT_INCLUDE_UP)
#include "books/Posting.h"
#elif defined(PLANT_CALL_UP)
namespace vantrel {
// Declared by hand, past the include root: the link still finds no such routine below the floor.
bool isFixedAccount(qint64 accountId);
}
#elif defined(PLANT_WIDGET)
#include <QWidget>
#endif

int main() {
#if defined(PLANT_CALL_UP)
    if (vantrel::isFixedAccount(1)) return 1;
#endif
    return vantrel::money::text(0.0).isEmpty() ? 1 : 0;
}
