#pragma once
// "E-Mail Service Providers": the operator adds, changes and deletes the
// e-mail service providers or reloads the built-in ones. Only OK writes
// "isp.dat"; Cancel and the close box read it again, so nothing of a
// cancelled edit reaches sending. Modeless, created when opened and
// discarded when closed.
#include <QDialog>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolBar;

class EMailServicesForm : public QDialog {
    Q_OBJECT
public:
    static EMailServicesForm* form(bool load);
    static void unload();
    // Opens the editor with its list read straight from "isp.dat" and copies
    // that file to "newisp.dat" (after the configuration password).
    static void LoadIspList();

    void Form_Load();
    void SaveIsp();
    void EmailServicesFormInit();
    void EmailServicesFormClear();
    void ProviderDataClear();
    void ProviderNameDataClear();
    void ProviderDataEnable(bool enable);
    void ProviderNameDataEnable(bool enable);

    void ISPListBox_Click();
    void NewProvider();
    void NameAddButton_Click();
    void DeleteProvider();
    void LoadDefault();
    void OKButton_Click();
    void CancelButton_Click();

    inline static const QString kExistsText = QStringLiteral("Provider Name already exists. Please choose another name");

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    explicit EMailServicesForm(QWidget* owner);
    QList<QLineEdit*> dataBoxes() const;
    void selectRow(int row);
    void finishClose(bool written);

    QToolBar* m_toolbar = nullptr;
    QListWidget* m_list = nullptr;
    QLineEdit* m_name = nullptr;
    QPushButton* m_add = nullptr;
    QLineEdit* m_west = nullptr;
    QLineEdit* m_east = nullptr;
    QLineEdit* m_pacific = nullptr;
    QLineEdit* m_indian = nullptr;
    QLineEdit* m_to = nullptr;
    QLineEdit* m_cc = nullptr;
    QLineEdit* m_bcc = nullptr;
    QLineEdit* m_subject = nullptr;
    QLineEdit* m_stx = nullptr;
    QComboBox* m_addressType = nullptr;
    QLineEdit* m_address = nullptr;
    QLineEdit* m_delimiter = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    bool m_closing = false;
};
