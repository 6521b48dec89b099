#include "link/ui/CommSettingsForm.h"

#include "core/FileHandling.h"
#include "core/UsefullRoutines.h"
#include "link/Comm.h"
#include "link/LinkState.h"
#include "platform/MessageBoxes.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const QString kLineFormat = QStringLiteral(",n,8,1");
constexpr int kHighestPort = 16;
} // namespace

const QStringList& CommSettingsForm::baudRates()
{
    static const QStringList rates = {
        QStringLiteral("2400"),  QStringLiteral("4800"),  QStringLiteral("7200"),
        QStringLiteral("9600"),  QStringLiteral("14400"), QStringLiteral("19200"),
        QStringLiteral("38400"), QStringLiteral("57600"), QStringLiteral("115200"),
    };
    return rates;
}

CommSettingsForm::CommSettingsForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                         | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("CommSettingsForm"));
    setWindowTitle(QStringLiteral("Communication settings"));

    auto* heading = new QLabel(QStringLiteral("Transceiver communication settings:"), this);
    heading->setObjectName(QStringLiteral("HeadingLabel"));

    m_comPortList = new QComboBox(this);
    m_comPortList->setObjectName(QStringLiteral("ComPortList"));
    m_comPortList->setEditable(false);
    m_baudRateList = new QComboBox(this);
    m_baudRateList->setObjectName(QStringLiteral("BaudRateList"));
    m_baudRateList->setEditable(false);

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("Com port:"), m_comPortList);
    fields->addRow(QStringLiteral("Baud rate:"), m_baudRateList);

    auto* buttons = new QDialogButtonBox(this);
    m_okButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_okButton->setDefault(true);
    m_cancelButton = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    // The buttons act themselves: OK may have to keep the dialog open.
    connect(m_okButton, &QPushButton::clicked, this, &CommSettingsForm::OKButton_Click);
    connect(m_cancelButton, &QPushButton::clicked, this, &CommSettingsForm::CancelButton_Click);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    Form_Load();
}

CommSettingsForm* CommSettingsForm::Show(QWidget* owner)
{
    static QPointer<CommSettingsForm> open;
    if (!open) {
        open = new CommSettingsForm(owner);
        open->setAttribute(Qt::WA_DeleteOnClose);
    }
    open->show();
    open->raise();
    open->activateWindow();
    return open;
}

void CommSettingsForm::Form_Load()
{
    FillComPortList();
    FillBaudRateList();
}

void CommSettingsForm::FillComPortList()
{
    m_comPortList->clear();
    m_baudRateList->clear();
    // The probe looks at the device nodes only, so the link's own port stays
    // open and in use while the list is built.
    for (int port = 1; port <= kHighestPort; ++port) {
        if (Comm::IsComPortAvailable(static_cast<qint16>(port)))
            m_comPortList->addItem(QString::number(port));
    }
}

void CommSettingsForm::FillBaudRateList()
{
    // As stored, without the fallbacks used when the port is opened.
    const QString storedPort = FileHandling::GetIniValue(QStringLiteral("[COM port]"));
    const QString storedSettings = FileHandling::GetIniValue(QStringLiteral("[COM Settings]"));
    const QString storedBaud = UsefullRoutines::GetField(storedSettings, 1, QStringLiteral(","));

    m_baudRateList->addItems(baudRates());

    const int port = m_comPortList->findText(storedPort);
    if (port >= 0)
        m_comPortList->setCurrentIndex(port);
    else if (m_comPortList->count() > 0)
        m_comPortList->setCurrentIndex(0);

    const int baud = m_baudRateList->findText(storedBaud);
    m_baudRateList->setCurrentIndex(baud >= 0 ? baud : 0);
}

void CommSettingsForm::OKButton_Click()
{
    const QString port = m_comPortList->currentText();
    if (port.trimmed().isEmpty()) {
        platform::msgBox(QStringLiteral("Please select a COM port. If no COM port is available it must be installed in Windows."),
                         platform::MbOkOnly, QStringLiteral("Info"));
        return;
    }
    const QString settings = m_baudRateList->currentText() + kLineFormat;
    FileHandling::SetIniValue(QStringLiteral("[COM port]"), port, false);
    FileHandling::SetIniValue(QStringLiteral("[COM Settings]"), settings, true);

    Comm::OpenComPort(static_cast<quint8>(port.trimmed().toInt()), settings);

    // The transceiver on the new line may be another one: read its software
    // version and identity again (the version first, the identity reads it).
    Module1::QueueCommand(QStringLiteral("st -v"), true, false);
    Module1::QueueCommand(QStringLiteral("st -i"), true, false);

    CancelButton_Click();
}

void CommSettingsForm::CancelButton_Click()
{
    reject();
}
