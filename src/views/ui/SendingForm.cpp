#include "views/ui/SendingForm.h"

#include "core/CConfiguration.h"
#include "core/Definitions.h"
#include "core/FileHandling.h"
#include "core/FileHandling_DataFolders.h"
#include "core/UsefullRoutines.h"
#include "core/UsefullRoutines_Settings.h"
#include "core/ui/DialogButtons.h"
#include "link/CSession.h"
#include "link/LinkServices.h"
#include "link/LinkView.h"
#include "platform/MessageBoxes.h"
#include "views/ComposerFields.h"
#include "views/SendLoop.h"
#include "views/ui/CommonDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

QPointer<SendingForm> g_form;

QString setting(const QString& section, const QString& key, const QString& fallback)
{
    return UsefullRoutines::GetSettingEx(Definitions::gProductName, section, key, fallback);
}

QString twoDigits(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

QComboBox* list(QWidget* parent, const QString& name, const QStringList& items)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(true);
    c->addItems(items);
    return c;
}

QLabel* label(QWidget* parent, const QString& name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(name);
    return l;
}

QString lesDisplayName(const QString& id)
{
    try {
        return lesNames().displayName(id);
    } catch (...) {
        return id;
    }
}

} // namespace

SendingForm* SendingForm::form(bool load)
{
    if (!g_form && load)
        g_form = new SendingForm;
    return g_form;
}

bool SendingForm::isLoaded()
{
    return !g_form.isNull();
}

void SendingForm::unload()
{
    delete g_form.data();
}

SendingForm::SendingForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                          | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("SendingForm"));
    setWindowTitle(QStringLiteral("Sending...."));

    auto* frame1 = new QGroupBox(QStringLiteral("Sending: "), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    m_textInEditor = new QRadioButton(QStringLiteral("Text in Editor"), frame1);
    m_textInEditor->setObjectName(QStringLiteral("TextInEditorOption"));
    m_fileFromDisk = new QRadioButton(QStringLiteral("File from disk:"), frame1);
    m_fileFromDisk->setObjectName(QStringLiteral("FileFromDiskOption"));
    m_fileName = new QLineEdit(frame1);
    m_fileName->setObjectName(QStringLiteral("FileNameText"));
    m_fileName->setReadOnly(true);
    QPalette grey = m_fileName->palette();
    grey.setColor(QPalette::Base, palette().color(QPalette::Window));
    m_fileName->setPalette(grey);
    m_fileName->setMinimumWidth(260);
    auto* f1 = new QGridLayout(frame1);
    f1->addWidget(m_textInEditor, 0, 0, 1, 2);
    f1->addWidget(m_fileFromDisk, 1, 0);
    f1->addWidget(m_fileName, 1, 1);

    auto* help = label(this, QStringLiteral("DefLesHelp"),
                       QStringLiteral("Default e-mail service provider will be used when sending e-mails. Default Land "
                                      "Earth Station will be used for all other address types."));
    help->setWordWrap(true);

    auto* frame3 = new QGroupBox(QStringLiteral("Default e-mail service provider:"), this);
    frame3->setObjectName(QStringLiteral("Frame3"));
    m_defaultEmailLes = label(frame3, QStringLiteral("DefaultEMailLESLabel"), QStringLiteral("<Not Available>"));
    (new QVBoxLayout(frame3))->addWidget(m_defaultEmailLes);
    auto* frame2 = new QGroupBox(QStringLiteral("Default Land Earth Station:"), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    m_defaultLes = label(frame2, QStringLiteral("DefaultLESLabel"), QStringLiteral("<Not Available>"));
    (new QVBoxLayout(frame2))->addWidget(m_defaultLes);

    m_confirmation = new QCheckBox(QStringLiteral("Confirmation Request"), this);
    m_confirmation->setObjectName(QStringLiteral("ConfirmationCheck"));
    m_print = new QCheckBox(QStringLiteral("Print Message upon sending"), this);
    m_print->setObjectName(QStringLiteral("PrintCheck"));
    m_sendingLater = new QCheckBox(QStringLiteral("Sending later at (local time):"), this);
    m_sendingLater->setObjectName(QStringLiteral("SendingLaterCheck"));
    m_des = new QCheckBox(QStringLiteral("DES Encrypted"), this);
    m_des->setObjectName(QStringLiteral("DESCheckBox"));
    m_des->setEnabled(false);
    m_des->hide();

    QStringList days;
    for (int d = 1; d <= 31; ++d)
        days << twoDigits(d);
    QStringList months;
    for (int m = 1; m <= 12; ++m)
        months << UsefullRoutines::MonthName(m);
    QStringList hours;
    for (int h = 0; h <= 24; ++h)
        hours << twoDigits(h);
    QStringList minutes;
    for (int m = 0; m <= 59; ++m)
        minutes << twoDigits(m);
    m_date = list(this, QStringLiteral("DateCombo"), days);
    m_month = list(this, QStringLiteral("MonthCombo"), months);
    m_hour = list(this, QStringLiteral("HourCombo"), hours);
    m_minute = list(this, QStringLiteral("MinuteCombo"), minutes);
    auto* later = new QGridLayout;
    const QList<QPair<QLabel*, QComboBox*>> columns {
        {label(this, QStringLiteral("DateLabel"), QStringLiteral("Date:")), m_date},
        {label(this, QStringLiteral("MonthLabel"), QStringLiteral("Month:")), m_month},
        {label(this, QStringLiteral("HourLabel"), QStringLiteral("Hour:")), m_hour},
        {label(this, QStringLiteral("MinuteLabel"), QStringLiteral("Minute:")), m_minute},
    };
    for (int i = 0; i < columns.size(); ++i) {
        later->addWidget(columns[i].first, 0, i);
        later->addWidget(columns[i].second, 1, i);
        m_laterControls << columns[i].first << columns[i].second;
    }

    const DialogButtons::OkCancel buttons = DialogButtons::okCancel(this);
    QPushButton* ok = buttons.ok;
    QPushButton* cancel = buttons.cancel;

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame1);
    layout->addWidget(help);
    layout->addWidget(frame3);
    layout->addWidget(frame2);
    layout->addWidget(m_confirmation);
    layout->addWidget(m_print);
    layout->addWidget(m_sendingLater);
    layout->addLayout(later);
    layout->addWidget(m_des);
    layout->addLayout(buttons.row);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(ok, &QPushButton::clicked, this, &SendingForm::OKButton_Click);
    connect(cancel, &QPushButton::clicked, this, &SendingForm::CancelButton_Click);
    connect(m_fileFromDisk, &QRadioButton::clicked, this, &SendingForm::FileFromDiskOption_Click);
    connect(m_sendingLater, &QCheckBox::clicked, this, &SendingForm::SendingLaterCheck_Click);

    m_textInEditor->setChecked(true);
    enableLaterSending(false);
}

SendingForm::~SendingForm() = default;

void SendingForm::presetLaterSending(const QDateTime& now)
{
    m_date->setCurrentText(twoDigits(now.date().day()));
    m_month->setCurrentText(UsefullRoutines::MonthName(now.date().month()));
    m_hour->setCurrentText(twoDigits(now.time().hour()));
    m_minute->setCurrentText(twoDigits(now.time().minute()));
}

void SendingForm::prepare()
{
    m_textInEditor->setChecked(true);
    m_fileName->clear();
    m_print->setChecked(setting(QStringLiteral("Config"), QStringLiteral("PrintMessage"), QString())
                        == QLatin1String("1"));
    m_sendingLater->setChecked(false);
    enableLaterSending(false);

    const quint8 region = Module1::gConfiguration->LastOcean();
    const QString les = region < Definitions::kOceanCount ? Module1::gConfiguration->DefaultLes(region) : QString();
    m_defaultLes->setText(lesDisplayName(les));
    const QString ispLes = Module1::gConfiguration->DefaultISPLes(region);
    m_defaultEmailLes->setText(FileHandling::GetIniValue(QStringLiteral("[Default ISP]")) + QStringLiteral(" (LES ")
                               + ispLes + QLatin1Char(')'));

    const QString stored = setting(QStringLiteral("Settings"), QStringLiteral("MsgConfirmation"), QStringLiteral("1"));
    bool isNumber = false;
    const int confirmation = stored.trimmed().toInt(&isNumber);
    m_confirmation->setChecked(isNumber && confirmation != 0);
    const bool distress = Module1::gSession->MessagePriority() == 1;
    if (distress) {
        m_confirmation->setChecked(true);
        m_sendingLater->setChecked(false);
        enableLaterSending(false);
    }
    m_confirmation->setEnabled(!distress);
    m_sendingLater->setEnabled(!distress);
}

void SendingForm::enableLaterSending(bool enable)
{
    for (QWidget* w : m_laterControls)
        w->setEnabled(enable);
}

bool SendingForm::laterSendingValid() const
{
    bool ok = false;
    const int day = m_date->currentText().trimmed().toInt(&ok);
    if (!ok || day < 1 || day > 31 || m_date->currentText().trimmed().size() != 2)
        return false;
    if (UsefullRoutines::MonthFromName(m_month->currentText().trimmed()) < 1)
        return false;
    const int hour = m_hour->currentText().trimmed().toInt(&ok);
    if (!ok || hour < 0 || hour > 24 || m_hour->currentText().trimmed().size() != 2)
        return false;
    const int minute = m_minute->currentText().trimmed().toInt(&ok);
    return ok && minute >= 0 && minute <= 59 && m_minute->currentText().trimmed().size() == 2;
}

void SendingForm::SendingLaterCheck_Click()
{
    enableLaterSending(m_sendingLater->isChecked());
}

void SendingForm::FileFromDiskOption_Click()
{
    if (m_fileFromDisk->isChecked())
        selectFileFromDisk();
}

void SendingForm::selectFileFromDisk()
{
    m_fileName->clear();
    auto* dialog = new QFileDialog(this, QStringLiteral("Open text file"), Module1::gDraftsDir,
                                   QStringLiteral("Text Files (*.txt);;All Files (*.*)"));
    dialog->setObjectName(QStringLiteral("SelectFileFromDiskDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setDefaultSuffix(QStringLiteral("txt"));
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->setOption(QFileDialog::DontResolveSymlinks);
    connect(dialog, &QFileDialog::fileSelected, this, [this](const QString& path) { m_fileName->setText(path); });
    dialog->open();
}

void SendingForm::OKButton_Click()
{
    const bool fromFile = m_fileFromDisk->isChecked();
    if (fromFile && m_fileName->text().isEmpty()) {
        platform::msgBox(QStringLiteral("Please choose the file to send, or send the text in the editor."),
                         platform::MbOkOnly | platform::MbInformation, QStringLiteral("Info"));
        return;
    }
    // A file that cannot be read would go out as an empty message.
    if (fromFile && !QFileInfo(m_fileName->text()).isReadable()) {
        platform::msgBox(QStringLiteral("The file '%1' cannot be read. Nothing was sent.").arg(m_fileName->text()),
                         platform::MbOkOnly | platform::MbInformation, QStringLiteral("Info"));
        return;
    }
    if (m_sendingLater->isChecked() && !laterSendingValid()) {
        platform::msgBox(QStringLiteral("Please choose a valid date and time for the later sending."),
                         platform::MbOkOnly | platform::MbInformation, QStringLiteral("Info"));
        return;
    }
    const ComposerFields& composer = Seam<ComposerFields>::get();
    SendLoop::Request r;
    r.to = composer.to();
    r.cc = composer.cc();
    r.bcc = composer.bcc();
    r.subject = composer.subject();
    r.text = fromFile ? UsefullRoutines::GetFileContent(m_fileName->text()) : composer.editorText();
    r.confirmation = m_confirmation->isChecked();
    r.print = m_print->isChecked();
    r.sendLater = m_sendingLater->isChecked();
    r.month = m_month->currentText().trimmed();
    r.day = m_date->currentText().trimmed();
    r.hour = m_hour->currentText().trimmed();
    r.minute = m_minute->currentText().trimmed();
    r.desEncrypted = m_des->isChecked();

    const SendLoop::Result result = SendLoop::run(r);
    if (result.completed) {
        // What was sent, whole: the file's text or the editor's.
        if (r.print)
            Module1::Print_Fetched_File(r.text);
        Module1::gSession->setMessagePriority(0);
        Seam<ComposerFields>::get().clear();
        linkView().showSentItems();
    }
    hide();
    deleteLater();
}

void SendingForm::CancelButton_Click()
{
    hide();
    deleteLater();
}

void SendingForm::reject()
{
    CancelButton_Click();
}

namespace Module1 {

void ShowSendingForm()
{
    const ComposerFields& composer = Seam<ComposerFields>::get();
    if (composer.to().isEmpty() && composer.cc().isEmpty() && composer.bcc().isEmpty()) {
        platform::msgBox(QStringLiteral("You have to select minimum one destination address!"),
                         platform::MbOkOnly | platform::MbInformation, Definitions::gProductName);
        return;
    }
    SendingForm* f = SendingForm::form();
    f->prepare();
    f->show();
    f->raise();
    f->activateWindow();
}

} // namespace Module1
