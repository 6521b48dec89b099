/*
 * Edits the stored signature in a plain text box, with at most one dialog alive at a time. form()
 * builds it on demand and the constructor fills the box from the settings; OK writes the box back
 * and closes only if that succeeded. Closing deletes the dialog, so the next one starts from the
 * stored text again. Lines end in LF inside the box and in CR LF in the settings.
 */
#include "views/ui/DefineSignatureForm.h"

#include "core/ErrorHandling.h"
#include "core/FileHandling.h"

#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>

namespace {

// Becomes null by itself when the dialog is deleted, whether by closing, by unload() or along with
// its owner.
QPointer<DefineSignatureForm> g_form;
const QString kSignatureKey = QStringLiteral("[Signature]");
constexpr int kTwipsPerPixel = 15;

} // namespace

DefineSignatureForm* DefineSignatureForm::form(QWidget* owner)
{
    // An `owner` passed while the dialog exists has no effect.
    if (!g_form)
        g_form = new DefineSignatureForm(owner);
    return g_form;
}

bool DefineSignatureForm::isLoaded()
{
    return !g_form.isNull();
}

void DefineSignatureForm::unload()
{
    delete g_form.data();
}

DefineSignatureForm::DefineSignatureForm(QWidget* owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("DefineSignatureForm"));
    setWindowTitle(QStringLiteral("Define Signature"));
    setAttribute(Qt::WA_DeleteOnClose);
    // 5895 / 15 gives 393 pixels and 3240 / 15 gives 216, which leaves the text box 377 by 164
    // above the button row.
    setFixedSize(5895 / kTwipsPerPixel, 3240 / kTwipsPerPixel);

    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("SignatureText"));
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setGeometry(8, 8, width() - 16, height() - 52);
    QString stored = FileHandling::GetIniValue(kSignatureKey);
    m_text->setPlainText(stored.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setGeometry(width() - 176, height() - 36, 80, 26);
    auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setGeometry(width() - 88, height() - 36, 80, 26);
    // Enter belongs to the text box; Esc closes as Cancel does.
    ok->setAutoDefault(false);
    cancel->setAutoDefault(false);
    connect(ok, &QPushButton::clicked, this, &DefineSignatureForm::OKButton_Click);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

void DefineSignatureForm::OKButton_Click()
{
    QString text = m_text->toPlainText();
    // toPlainText() separates lines with LF alone, so no CR is doubled here.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    if (FileHandling::SetIniValue(kSignatureKey, text, true) == 0) {
        // The settings file was not written, or refused a line that would
        // end the signature's block: the dialog stays open with the text.
        ErrorHandling::ShowProcedureError(QStringLiteral("DefineSignatureForm"), ErrorHandling::ErrPathFileAccess,
                                          QStringLiteral("The settings file could not be written"), QString(),
                                          QStringLiteral("The signature might not have been saved."));
        return;
    }
    close();
}
