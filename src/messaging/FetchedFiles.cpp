#include "messaging/FetchedFiles.h"

#include "link/CSession.h"

namespace FetchedFiles {

bool isModelWithoutSizeCheck()
{
    const qint16 model = Module1::gSession->ProductModel();
    return model == 1 || model == 6;
}

QString fetchOptions()
{
    return isModelWithoutSizeCheck() ? QStringLiteral(" -b") : QStringLiteral(" -b -k");
}

} // namespace FetchedFiles
