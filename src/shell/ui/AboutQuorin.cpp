#include "shell/ui/AboutQuorin.h"

#include "shell/AboutInfo.h"
#include "shell/Disclaimer.h"
#include "shell/ui/SystemSummaryBox.h"

#include <QCloseEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QPointer<AboutQuorin> g_form;

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QFrame* rule(QWidget* parent, const char* name, const QColor& colour)
{
    auto* line = new QFrame(parent);
    line->setObjectName(QString::fromLatin1(name));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Plain);
    QPalette p = line->palette();
    p.setColor(QPalette::WindowText, colour);
    line->setPalette(p);
    return line;
}
} // namespace

AboutQuorin* AboutQuorin::form(QWidget* owner)
{
    if (!g_form)
        g_form = new AboutQuorin(owner);
    return g_form;
}

bool AboutQuorin::isLoaded()
{
    return !g_form.isNull();
}

void AboutQuorin::unload()
{
    delete g_form.data();
}

void AboutQuorin::showBox(QWidget* owner)
{
    AboutQuorin* box = form(owner);
    if (QWidget* over = box->parentWidget())
        box->move(over->geometry().center() - box->rect().center());
    box->show();
    box->raise();
    box->activateWindow();
}

AboutQuorin::AboutQuorin(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                         | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("AboutQuorin"));

    // The product picture and the maker's logo.
    QLabel* picture3 = label(this, "Picture3", QStringLiteral("Kestrova"));
    QFont big = picture3->font();
    big.setPointSize(16);
    big.setBold(true);
    picture3->setFont(big);
    QLabel* picture2 = label(this, "Picture2", QStringLiteral("Dravelund"));
    QFont logo = picture2->font();
    logo.setBold(true);
    logo.setItalic(true);
    picture2->setFont(logo);

    QLabel* title = label(this, "Label2", QStringLiteral("Dravelund Kestrova"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    QLabel* description =
        label(this, "Label3", QStringLiteral("A graphical Norsel terminal for Dravelund Inmarsat-C transceivers"));
    // One line: wrapped, it would break "Inmarsat-C" at its hyphen.
    m_versionLine = label(this, "Label1", QString());

    auto* facts = new QGridLayout;
    facts->addWidget(label(this, "Label4", QStringLiteral("Application version:")), 0, 0);
    facts->addWidget(m_versionLine, 0, 1);
    facts->addWidget(label(this, "Label5", QStringLiteral("Compatible with:")), 1, 0);
    facts->addWidget(label(this, "Label9", QStringLiteral("Windows 98SE, 2000, XP")), 1, 1);
    facts->addWidget(label(this, "Label6", QStringLiteral("Other supported transceivers:")), 2, 0);
    facts->addWidget(label(this, "Label7", QStringLiteral("Q720 and Q726 series sold under partner brands")), 2, 1);
    facts->setColumnStretch(1, 1);

    // An etched separator: a grey line with a white one under it.
    auto* etched = new QVBoxLayout;
    etched->setSpacing(0);
    etched->addWidget(rule(this, "Line1", Qt::gray));
    etched->addWidget(rule(this, "Line1White", Qt::white));

    m_disclaimer = new QPlainTextEdit(this);
    m_disclaimer->setObjectName(QStringLiteral("DisclaimerField"));
    m_disclaimer->setReadOnly(true);
    m_disclaimer->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    QLabel* visit = label(this, "lblDisclaimer", QStringLiteral("For further info please visit: www.dravelund.example"));

    auto* sysInfo = new QPushButton(QStringLiteral("&System Info..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    sysInfo->setAutoDefault(false);
    connect(sysInfo, &QPushButton::clicked, this, &AboutQuorin::cmdSysInfo_Click);
    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &AboutQuorin::cmdOK_Click);

    auto* head = new QHBoxLayout;
    auto* names = new QVBoxLayout;
    names->addWidget(title);
    names->addWidget(description);
    head->addWidget(picture3);
    head->addLayout(names, 1);
    head->addWidget(picture2);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(visit, 1);
    buttons->addWidget(sysInfo);
    buttons->addWidget(ok);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(head);
    layout->addLayout(facts);
    layout->addLayout(etched);
    layout->addWidget(m_disclaimer, 1);
    layout->addLayout(buttons);

    ok->setFocus();

    Form_Load();
    // 7455 x 5010 twips at 15 twips a pixel, widened where this platform's
    // fonts need more room for the texts (the version line among them): no
    // line of the box may be cut.
    setFixedSize(QSize(497, 334).expandedTo(minimumSizeHint()));
}

AboutQuorin::~AboutQuorin()
{
    if (g_form == this)
        g_form = nullptr;
}

void AboutQuorin::Form_Load()
{
    setWindowTitle(AboutInfo::aboutCaption());
    m_versionLine->setText(AboutInfo::versionLine());
    QString text = Disclaimer::disclaimerText();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_disclaimer->setPlainText(text);
}

void AboutQuorin::cmdOK_Click()
{
    hide();
    if (g_form == this)
        g_form = nullptr;
    deleteLater();
}

void AboutQuorin::cmdSysInfo_Click()
{
    StartSysInfo();
}

void AboutQuorin::StartSysInfo()
{
    if (!m_summary)
        m_summary = new SystemSummaryBox(this);
    else
        m_summary->refresh();
    m_summary->show();
    m_summary->raise();
    m_summary->activateWindow();
}

void AboutQuorin::reject()
{
    // OK is also the cancel button: Esc anywhere in the box closes it.
    cmdOK_Click();
}

void AboutQuorin::closeEvent(QCloseEvent* event)
{
    event->accept();
    cmdOK_Click();
}
