/*
 * Keeps one notice at a time behind g_form, created on demand by form(). The OK button, Esc and
 * the close box all end in OKButton_Click, which hides the notice, gives up the shared pointer and
 * leaves the deletion to the event loop. A pointer from form() must therefore not be kept after
 * the notice is dismissed.
 */
#include "core/ui/MsgOceanRegionNotFound.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPointer<MsgOceanRegionNotFound> g_form;
}

MsgOceanRegionNotFound* MsgOceanRegionNotFound::form()
{
    if (!g_form)
        g_form = new MsgOceanRegionNotFound;
    return g_form;
}

bool MsgOceanRegionNotFound::isLoaded()
{
    return !g_form.isNull();
}

void MsgOceanRegionNotFound::unload()
{
    delete g_form.data();
}

MsgOceanRegionNotFound::MsgOceanRegionNotFound(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("MsgOceanRegionNotFound"));
    setWindowTitle(QStringLiteral("Ocean Region Error"));

    auto* text = new QLabel(QStringLiteral("Please wait until the Modem has found a valid Ocean Region!"), this);
    text->setObjectName(QStringLiteral("Label1"));
    QFont bold = text->font();
    bold.setBold(true);
    text->setFont(bold);
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignCenter);

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &MsgOceanRegionNotFound::OKButton_Click);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);

    // 5475 x 1590 twips at 15 twips a pixel.
    setFixedSize(365, 106);
}

MsgOceanRegionNotFound::~MsgOceanRegionNotFound()
{
    // A dismissed notice may be destroyed after form() has already made its successor; the test
    // keeps that newer pointer intact.
    if (g_form == this)
        g_form = nullptr;
}

void MsgOceanRegionNotFound::OKButton_Click()
{
    hide();
    // deleteLater() acts only once control is back in the event loop. Clearing the pointer now
    // makes isLoaded() false at once, and a form() call in between builds a fresh notice rather
    // than returning the one about to go.
    if (g_form == this)
        g_form = nullptr;
    deleteLater();
}

void MsgOceanRegionNotFound::reject()
{
    // OK is also the cancel button: Esc and the close box act as OK does.
    OKButton_Click();
}
