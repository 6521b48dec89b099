/*
 * Answers the hot list's lookups straight from the menu's actions. If the menu is gone, the result
 * is -1 or an empty string.
 */
#include "shell/ui/cMainForm.h"

#include "shell/ui/MainMenu.h"

#include <QAction>

cMainForm::cMainForm(MainMenu* menu)
    : m_menu(menu)
{
}

// Case is ignored and the first match wins, hidden entries included.
int cMainForm::GetMnuFomsIndex(const QString& fileName) const
{
    if (!m_menu)
        return -1;
    for (int i = 0; i < HotListCommands::kFormsEntryCount; ++i) {
        const QAction* entry = m_menu->formEntry(i);
        if (entry && entry->data().toString().compare(fileName, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString cMainForm::GetMnuFomsFileName(int index) const
{
    const QAction* entry = m_menu ? m_menu->formEntry(index) : nullptr;
    return entry ? entry->data().toString() : QString();
}

// A hidden entry has no name here, though GetMnuFomsFileName() still returns its file name.
QString cMainForm::GetMnuFomsName(int index) const
{
    const QAction* entry = m_menu ? m_menu->formEntry(index) : nullptr;
    return (entry && entry->isVisible()) ? entry->text() : QString();
}
