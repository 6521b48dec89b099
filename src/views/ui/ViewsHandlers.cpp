#include "views/ui/ViewsHandlers.h"

#include "link/ReplyDispatch.h"
#include "views/PrintLayout.h"
#include "views/ui/CommonDialogs.h"

namespace ViewsHandlers {

void registerHandlers()
{
    ReplyDispatch::setHandler(ReplyDispatch::Row::Type, [](const QString& reply) {
        Module1::Print_Fetched_File(PrintLayout::withoutFirstLine(reply));
    });
}

} // namespace ViewsHandlers
