/*
 * Provides three small text windows from one class: the program status and two "not supported"
 * notices. window() looks a form up by name in a shared table and creates it on request, choosing
 * caption, text and font by that name. The name is also the object name, and closeWindow uses it
 * to empty the right slot before the form is deleted.
 */
#include "reporting/ui/ReportingNoticeForms.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A static inside the function is built on first use, so the table does not depend on the order in
// which other files initialise their globals.
QHash<QString, QPointer<ReportingTextForm>>& loaded()
{
    static QHash<QString, QPointer<ReportingTextForm>> windows;
    return windows;
}

} // namespace

// Looking up an absent name inserts an empty slot. A name outside the three known ones therefore
// returns null even with `load` set. The reference must stay valid until the assignment, so the
// constructor must not add entries to the table.
ReportingTextForm* ReportingTextForm::window(const QString& name, bool load)
{
    QPointer<ReportingTextForm>& slot = loaded()[name];
    if (slot || !load)
        return slot;
    if (name == QStringLiteral("ProgramStatusForm"))
        slot = new ReportingTextForm(name, QStringLiteral("Program Status"), QStringLiteral("Program Status Info"), true);
    else if (name == QStringLiteral("MsgAdsNotSupportedForm"))
        slot = new ReportingTextForm(name, QStringLiteral("ADS Reporting"), QStringLiteral("ADS Reporting Not Supported!"),
                                     false);
    else if (name == QStringLiteral("NoMsgRepForm"))
        slot = new ReportingTextForm(name, QStringLiteral("Message Reporting"),
                                     QStringLiteral("Message Reporting Not Supported!"), false);
    return slot;
}

// `fixedPitch` selects more than the font: it also decides the object names of label and button,
// by which they can be found from outside.
ReportingTextForm::ReportingTextForm(const QString& name, const QString& caption, const QString& text, bool fixedPitch,
                                     QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(name);
    setWindowTitle(caption);
    auto* label = new QLabel(text, this);
    if (fixedPitch) {
        // The status text is laid out in columns by the transceiver.
        label->setObjectName(QStringLiteral("Status"));
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSizeF(9.75);
        label->setFont(font);
        // Lets the operator mark and copy the status text with the mouse.
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        label->setMinimumWidth(260);
        label->setMargin(6);
    } else {
        label->setObjectName(QStringLiteral("Label1"));
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        label->setAlignment(Qt::AlignCenter);
        label->setMinimumWidth(260);
        label->setMargin(10);
    }
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(fixedPitch ? QStringLiteral("CloseButton") : QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &ReportingTextForm::closeWindow);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addLayout(buttons);
    // Sized to its text, whatever the status reply holds.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

// Finds its slot through objectName(), so the name must not change after construction. The test
// against `this` keeps a newer form of the same name in place.
void ReportingTextForm::closeWindow()
{
    hide();
    QPointer<ReportingTextForm>& slot = loaded()[objectName()];
    if (slot == this)
        slot = nullptr;
    // Deferred because the OK button that triggers this belongs to the form and is still emitting
    // its signal.
    deleteLater();
}
