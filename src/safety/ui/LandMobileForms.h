#pragma once
// The land-mobile distress windows: "Land Mobile Distress Generator Settings"
// (land station and nature, sent as the answers of "se -m ?") and
// "Landmobile Alert Settings" (the alert LES of each ocean region and the
// nature). Their lists are editable; OK sends only what names a LES.
#include "core/ui/SingleDialog.h"

#include <array>

class QComboBox;

class DistressGeneratorLMForm : public SingleDialog<DistressGeneratorLMForm> {
    Q_OBJECT
public:
    explicit DistressGeneratorLMForm(QWidget* owner = nullptr);
    void OKButton_Click();

private:
    QComboBox* m_station = nullptr;
    QComboBox* m_nature = nullptr;
};

class Option112Form : public SingleDialog<Option112Form> {
    Q_OBJECT
public:
    explicit Option112Form(QWidget* owner = nullptr);
    void OKButton_Click();

private:
    std::array<QComboBox*, 4> m_regions {};
    QComboBox* m_nature = nullptr;
};
