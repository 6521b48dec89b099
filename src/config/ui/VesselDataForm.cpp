#include "config/ui/VesselDataForm.h"
#include "core/ui/DialogButtons.h"

#include "core/Definitions.h"
#include "core/UsefullRoutines_Settings.h"
#include "link/LinkView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kSection = QStringLiteral("Settings");

QString setting(const char* key)
{
    return UsefullRoutines::GetSettingEx(Definitions::gProductName, kSection, QString::fromLatin1(key), QString());
}

void store(const char* key, const QString& value)
{
    UsefullRoutines::SaveSettingEx(Definitions::gProductName, kSection, QString::fromLatin1(key), value);
}

} // namespace

VesselDataForm* VesselDataForm::window(bool load)
{
    const bool loaded = isLoaded();
    VesselDataForm* w = form(load);
    if (w && !loaded)
        w->Form_Load();
    return w;
}

VesselDataForm::VesselDataForm(QWidget* owner)
    : SingleDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("VesselDataForm"));
    setWindowTitle(QStringLiteral("Vessel data"));

    auto* top = new QLabel(QStringLiteral("Here you can enter a description of the vessel. The vessel name can be "
                                          "easily inserted in messages and the description will also be "
                                          "automatically inserted in distress priority messages."),
                           this);
    top->setObjectName(QStringLiteral("Label1"));
    top->setWordWrap(true);

    auto* grid = new QGridLayout;
    int row = 0;
    const auto line = [&](const char* name, const char* caption) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(edit);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
        return edit;
    };
    m_name = line("VesselName", "Name of vessel:");
    m_type = line("VesselType", "Vessel type:");
    m_flag = line("Flag", "Flag:");
    m_destination = line("Destination", "Destination");
    m_cargo = line("Cargo", "Cargo:");
    m_comment = new QPlainTextEdit(this);
    m_comment->setObjectName(QStringLiteral("Comment"));
    m_comment->setTabChangesFocus(true);
    m_comment->setFixedHeight(110);
    auto* commentLabel = new QLabel(QStringLiteral("Comment:"), this);
    grid->addWidget(commentLabel, row, 0, Qt::AlignTop);
    grid->addWidget(m_comment, row, 1);

    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this);
    connect(buttons.ok, &QPushButton::clicked, this, [this] { OKButton_Click(); });
    connect(buttons.cancel, &QPushButton::clicked, this, [this] { CancelButton_Click(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addLayout(grid);
    layout->addLayout(buttons.row);
    setMinimumWidth(420);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

VesselDataForm::~VesselDataForm() = default;

void VesselDataForm::Form_Load()
{
    m_name->setText(setting("VesselName"));
    m_type->setText(setting("VesselType"));
    m_flag->setText(setting("VesselFlag"));
    m_destination->setText(setting("VesselDestination"));
    m_cargo->setText(setting("VesselCargo"));
    m_comment->setPlainText(setting("VesselComment"));
}

void VesselDataForm::OKButton_Click()
{
    store("VesselName", m_name->text());
    store("VesselComment", m_comment->toPlainText());
    store("VesselType", m_type->text());
    store("VesselFlag", m_flag->text());
    store("VesselDestination", m_destination->text());
    store("VesselCargo", m_cargo->text());
    linkView().vesselDataChanged();
    accept();
}

void VesselDataForm::CancelButton_Click()
{
    reject();
}
