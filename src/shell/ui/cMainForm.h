#pragma once
// The hot list's view of the main window's Forms menu. Each entry's data()
// holds the file name of its form (the entry's tag).
#include "shell/cHotList.h"

#include <QPointer>

class MainMenu;

class cMainForm : public IMainForm {
public:
    explicit cMainForm(MainMenu* menu);
    int GetMnuFomsIndex(const QString& fileName) const override;
    QString GetMnuFomsFileName(int index) const override;
    QString GetMnuFomsName(int index) const override;

private:
    QPointer<MainMenu> m_menu;
};
