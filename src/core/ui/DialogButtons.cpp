/*
 * Makes dialog buttons with fixed object names. The buttons belong to the given parent, but the
 * row returned by okCancel has no parent yet: the caller must add it to the dialog's layout, which
 * then owns it.
 */
#include "core/ui/DialogButtons.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace DialogButtons {

QPushButton* named(const QString& caption, const QString& name, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}

OkCancel okCancel(QWidget* parent, const QString& okCaption, const QString& cancelCaption)
{
    auto* ok = new QPushButton(okCaption, parent);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(cancelCaption, parent);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    return {ok, cancel, row};
}

} // namespace DialogButtons
