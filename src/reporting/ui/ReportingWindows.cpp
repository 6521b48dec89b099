/*
 * Registers data reporting's handlers, then hands the window registry one callback per form name;
 * nothing is opened here, as a form's own window() runs only when its callback is called.
 */
#include "reporting/ui/ReportingWindows.h"

#include "core/ui/WindowRegistry.h"
#include "reporting/ui/DnidForm.h"
#include "reporting/ui/DnidProgramForm.h"
#include "reporting/ui/MessageReportingForm.h"
#include "reporting/ui/PositionForm.h"
#include "reporting/ui/ReportingForm.h"
#include "reporting/ui/ReportingNoticeForms.h"

namespace ReportingWindows {

void wire(const ReportingHandlers::PlugLockAction& plugLockAction)
{
    using Reporting::Flavour;
    ReportingHandlers::registerHandlers(plugLockAction);
    WindowRegistry& registry = WindowRegistry::instance();
    // Two flavours with two forms each make four registrations.
    for (Flavour flavour : {Flavour::PU, Flavour::ADS}) {
        // The flavour is captured by value because the callback outlives this loop pass.
        registry.add(Reporting::formName(flavour),
                     [flavour](bool load) -> QWidget* { return ReportingForm::window(flavour, load); });
        registry.add(ProgramSetup::formName(flavour),
                     [flavour](bool load) -> QWidget* { return DnidProgramForm::window(flavour, load); });
    }
    registry.add(QStringLiteral("DNIDForm"), [](bool load) -> QWidget* { return DnidForm::window(load); });
    registry.add(QStringLiteral("PositionForm"), [](bool load) -> QWidget* { return PositionForm::window(load); });
    registry.add(QStringLiteral("MessageReportingForm"),
                 [](bool load) -> QWidget* { return MessageReportingForm::window(load); });
    // One class serves all three notices, so each callback carries its own name; a spelling
    // ReportingTextForm::window does not know would yield nullptr.
    for (const char* name : {"ProgramStatusForm", "MsgAdsNotSupportedForm", "NoMsgRepForm"}) {
        registry.add(QString::fromLatin1(name), [form = QString::fromLatin1(name)](bool load) -> QWidget* {
            return ReportingTextForm::window(form, load);
        });
    }
}

} // namespace ReportingWindows
