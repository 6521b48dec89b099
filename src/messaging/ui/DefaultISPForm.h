#pragma once
// "Set Default ISP": the operator picks the e-mail service provider through
// which e-mail is sent. Opening it changes nothing; OK stores a listed
// provider as "[Default ISP]" and gives each ocean region its LES. Modeless.
#include <QDialog>

class QComboBox;
class QPushButton;

class DefaultISPForm : public QDialog {
    Q_OBJECT
public:
    static DefaultISPForm* form(bool load);
    static void unload();

    void Form_Load();
    void OKButton_Click();
    void CancelButton_Click();

    QStringList listed() const { return m_listed; }

private:
    explicit DefaultISPForm(QWidget* owner);

    QComboBox* m_combo = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    QStringList m_listed;
    QString m_current;
};
