#pragma once
// "Address Card": one address-book entry, its name, destination type, format,
// number and, by type, a two-digit prefix or a DNID member number. Modeless:
// created when first needed, discarded when closed. Its mode is "New" for a
// new entry or "Existing" for an entry of the book, which it remembers by the
// name it was opened for and saves into on OK.
#include "messaging/AddressCardLogic.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class AddressCard : public QDialog {
    Q_OBJECT
public:
    // The card while it is loaded; with `load`, created (hidden) first.
    static AddressCard* form(bool load);
    static bool isOpen();
    static void unload();

    // The picker's "New": a fresh card for a new entry, shown.
    static AddressCard* ShowNew();
    // A new entry of that name, the name locked; true when the card holds it.
    static bool AddNewEntryDialog(const QString& name);
    // The card on the entry of that name (mode "Existing"), shown. False,
    // after "Entry was not found in Address Book", when the book has none.
    static bool ShowProperties(const QString& alias, QWidget* boxOwner = nullptr);

    QString mode() const { return m_mode; }
    QString openedFor() const { return m_oldName; }

    void SetupCardForType(int type);
    void ShowCardEntry(int type, bool withName);
    void StoreCardType(int type);
    void DestinationOption_Click(int type);
    bool ValidateAddrCardForm();
    void OKButton_Click();
    void CancelButton_Click();

    int currentType() const;
    AddressBook::CardValues values() const;

    inline static const QString kNotFoundText = QStringLiteral("Entry was not found in Address Book");

private:
    explicit AddressCard(QWidget* owner);
    void prepareNew();
    void showMessageLater(const QString& text);

    QString m_mode;
    QString m_oldName;
    QLineEdit* m_name = nullptr;
    QButtonGroup* m_destinations = nullptr;
    QRadioButton* m_destinationOption[8] = {};
    QLabel* m_destinationLabel = nullptr;
    QLineEdit* m_number = nullptr;
    QGroupBox* m_formatFrame = nullptr;
    QRadioButton* m_formatOption[3] = {};
    QCheckBox* m_prefixCheck = nullptr;
    QLineEdit* m_prefix = nullptr;
    QLabel* m_memLabel = nullptr;
    QLineEdit* m_member = nullptr;
    QLabel* m_prevDest = nullptr;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
    friend class CardFieldValidator;
};
