/*
 * Builds a fixed-size dialog of three selectable text lines and an OK button, and fills the lines
 * from AboutInfo. The constructor creates the labels first and calls refresh() last, because
 * refresh() writes through the label pointers without checking them.
 */
#include "shell/ui/SystemSummaryBox.h"

#include "core/Definitions.h"
#include "shell/AboutInfo.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel* line(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}
} // namespace

SystemSummaryBox::SystemSummaryBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("SystemSummaryBox"));
    // Accepting or closing the dialog deletes it, so it must be created with new and no plain
    // pointer to it may be used afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(Definitions::gProductName);

    m_os = line(this, "OSLabel");
    m_screen = line(this, "ScreenLabel");
    m_colour = line(this, "ColourLabel");

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_os);
    layout->addWidget(m_screen);
    layout->addWidget(m_colour);
    layout->addLayout(buttons);
    // The box follows the size its labels need: longer text from a later refresh() widens it,
    // though the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    refresh();
}

void SystemSummaryBox::refresh()
{
    m_os->setText(AboutInfo::osLine());
    m_screen->setText(AboutInfo::screenLine());
    m_colour->setText(AboutInfo::colourLine());
}
