#pragma once
// The maritime distress alert set-up: the notice "Distress Info." (setting up
// sends no alert; its OK reads the generator) and "Distress Alert Setup"
// (alert LES, nature, position, time of position, course and speed, written
// back by OK). Both start fresh on every opening.
#include "core/ui/SingleDialog.h"

#include <QList>

#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class DistressInfoForm : public SingleDialog<DistressInfoForm> {
    Q_OBJECT
public:
    explicit DistressInfoForm(QWidget* owner = nullptr);
    void OKButton_Click();
};

class DistressGeneratorForm : public SingleDialog<DistressGeneratorForm> {
    Q_OBJECT
public:
    explicit DistressGeneratorForm(QWidget* owner = nullptr);

    void OKButton_Click();
    void RadioUseGPS_Click();
    void EnableNatureOptions(bool enabled);
    void EnablePositionFields(bool enabled);
    int selectedNature() const { return m_nature; }

private:
    QLineEdit* field(const char* name, int maxLength, bool digits);

    std::array<QComboBox*, 4> m_lesLists {};
    std::array<QLabel*, 4> m_autoLabels {};
    std::array<QRadioButton*, 11> m_natures {};
    QList<QLineEdit*> m_fields;          // the twelve boxes
    QList<QLabel*> m_positionLabels;     // their labels and units
    QCheckBox* m_useGps = nullptr;
    int m_nature = 0;
    int m_region = 4; // the region whose list the window shows
};

namespace DistressWindows {
// Registers the distress windows by name, owned by `owner`.
void wire(QWidget* owner);
// Unloads every loaded distress window.
void unloadAll();
// Withdraws the names again.
void unregister();
} // namespace DistressWindows
