/*
 * Connects the LES list code to the link at start-up: three reply rows get their parsers, and an
 * object owned by the caller supplies station names through the LesNames seam.
 */
#include "config/LesHandlers.h"

#include "config/LesLists.h"
#include "link/LinkServices.h"
#include "link/ReplyDispatch.h"

#include <QObject>

namespace {

class LesListNames : public LesNames {
public:
    QString displayName(const QString& lesId) const override { return Module1::GetLesDisplayName(lesId); }
};

// Keeps the installation for the owner's lifetime.
class InstalledNames : public QObject {
public:
    explicit InstalledNames(QObject* owner)
        : QObject(owner)
    {
    }

private:
    // Must stay declared before m_installation, which is built from it and, as members are
    // destroyed in reverse order, goes first.
    LesListNames m_names;
    Seam<LesNames>::Installation m_installation {m_names};
};

} // namespace

namespace LesHandlers {

void registerHandlers(QObject* owner)
{
    using ReplyDispatch::Row;
    ReplyDispatch::setHandler(Row::StatN, [](const QString& reply) { Module1::UpdateLESList(reply); });
    ReplyDispatch::setHandler(Row::StatusN, [](const QString& reply) { Module1::AnswerLesServicesPrompt(reply); });
    ReplyDispatch::setHandler(Row::AtFrequency, [](const QString& reply) { Module1::ShowLesServicesReply(reply); });
    // Not a leak: the QObject parent deletes it.
    new InstalledNames(owner);
}

} // namespace LesHandlers
