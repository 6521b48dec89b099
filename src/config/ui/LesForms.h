#pragma once
// The LES dialogs: "Land Earth Stations Configuration" (the LES of each ocean
// region, with their names restored from the built-in tables or edited one by
// one), "Change LES Name" over it, "LES Services" with the transceiver's
// answer for one LES, and "Default LES Selection".
//
// Each is one window, loaded on first use and unloaded by its own buttons, so
// the next opening starts fresh. The main window fills the lists by control
// name ("LesList(0)" to "LesList(3)") before it shows them.
#include "core/ui/SingleDialog.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class LESConfigForm : public SingleDialog<LESConfigForm> {
    Q_OBJECT
public:
    explicit LESConfigForm(QWidget* owner = nullptr);
    ~LESConfigForm() override;

    QListWidget* LesList(int ocean) const { return m_lists.at(size_t(ocean)); }

    void DefaultButton_Click(int ocean);
    // Edits the selected row of the region in the edit window (shown over
    // this one; the rest happens once it is closed) and writes the region's
    // list back to its file.
    void EditButton_Click(int ocean);
    void LesList_Click(int ocean);
    void DeleteMarkedLES(int ocean);

    void done(int result) override;

private:
    void editClosed(int ocean, int result);
    void writeList(int ocean);

    std::array<QListWidget*, 4> m_lists {};
    std::array<QPushButton*, 4> m_editButtons {};
};

class LesEditForm : public SingleDialog<LesEditForm> {
    Q_OBJECT
public:
    explicit LesEditForm(QWidget* owner = nullptr);
    ~LesEditForm() override;

    // The ocean region of the list being edited.
    int Ocean = 0;

    void LoadLes(const QString& lesNo, const QString& lesName);
    QString lesName() const;

    void InfoButton_Click();
    void OKButton_Click();
    void CancelButton_Click();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QLabel* m_lesNo = nullptr;
    QLineEdit* m_lesName = nullptr;
    QPushButton* m_infoButton = nullptr;
    QString m_loadedName;
};

class LesServicesForm : public SingleDialog<LesServicesForm> {
    Q_OBJECT
public:
    explicit LesServicesForm(QWidget* owner = nullptr);
    ~LesServicesForm() override;

private:
    QLabel* m_servicesText = nullptr;
};

class DefaultLESForm : public SingleDialog<DefaultLESForm> {
    Q_OBJECT
public:
    explicit DefaultLESForm(QWidget* owner = nullptr);
    ~DefaultLESForm() override;

    QComboBox* LesList(int ocean) const { return m_lists.at(size_t(ocean)); }

    // Stores the default LES of the four regions; a box naming no LES of its
    // region keeps the window open and stores nothing.
    void OKButton_Click();

private:
    std::array<QComboBox*, 4> m_lists {};
};

namespace LesWindows {
// Registers the four windows by name, owned by `owner`, and plugs the LES
// lists' reply parsers and names into the link.
void wire(QWidget* owner);
} // namespace LesWindows
