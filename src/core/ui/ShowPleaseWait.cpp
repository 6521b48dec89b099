/*
 * Reuses the one shared box, so a second call just replaces its caption.
 */
#include "core/ui/ShowPleaseWait.h"

#include "core/ui/PleaseWait.h"

namespace Module1 {

void ShowPleaseWait(const QString& caption)
{
    PleaseWait* box = PleaseWait::form();
    box->setWindowTitle(caption);
    box->show();
}

} // namespace Module1
