/*
 * Keeps settings as text values in named sections, either in an INI file through QSettings or in a
 * map in memory. The INI store joins section and escaped key into one path, and each change it
 * makes goes through save(), which writes the file at once and narrows its permissions again.
 * registry() hands out the store given to setRegistry(), or else a shared INI store.
 */
#include "platform/RegistryStore.h"

#include "platform/Files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace platform {
namespace {
RegistryStore* g_store = nullptr;

// QSettings treats '/' in a key as a group separator; registry value names
// never nest, so escape it.
QString keyName(const QString& key)
{
    QString k = key;
    k.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return k;
}
} // namespace

IniRegistryStore::IniRegistryStore(const QString& path)
{
    // The directory must exist before the file can be created in it. Permissions are narrowed
    // before QSettings opens the file, which also covers one left by an earlier run.
    QDir().mkpath(QFileInfo(path).absolutePath());
    ensureOwnerOnlyFile(path);
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

IniRegistryStore::~IniRegistryStore() = default;

QString IniRegistryStore::defaultPath()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Kestrova/Kestrova.conf");
}

QString IniRegistryStore::path() const
{
    return m_settings->fileName();
}

bool IniRegistryStore::contains(const QString& section, const QString& key) const
{
    return m_settings->contains(section + QLatin1Char('/') + keyName(key));
}

QString IniRegistryStore::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    return m_settings->value(section + QLatin1Char('/') + keyName(key), defaultValue).toString();
}

void IniRegistryStore::setValue(const QString& section, const QString& key, const QString& value)
{
    m_settings->setValue(section + QLatin1Char('/') + keyName(key), value);
    save();
}

void IniRegistryStore::deleteValue(const QString& section, const QString& key)
{
    m_settings->remove(section + QLatin1Char('/') + keyName(key));
    save();
}

void IniRegistryStore::deleteSection(const QString& section)
{
    // Removing a group name drops the keys below it. The name is not escaped, so a '/' in it would
    // address a nested group.
    m_settings->remove(section);
    save();
}

QList<QPair<QString, QString>> IniRegistryStore::allValues(const QString& section) const
{
    QList<QPair<QString, QString>> out;
    // Inside the group, keys are relative to the section. endGroup() must follow, or later calls
    // would resolve their paths below it.
    m_settings->beginGroup(section);
    const QStringList keys = m_settings->childKeys();
    for (const QString& k : keys) {
        QString name = k;
        // Undoes keyName(): a name stored as a\b comes back as a/b.
        name.replace(QLatin1Char('\\'), QLatin1Char('/'));
        out.append({name, m_settings->value(k).toString()});
    }
    m_settings->endGroup();
    return out;
}

void IniRegistryStore::save()
{
    m_settings->sync();
    // Comes after sync(), which may have created or replaced the file.
    QFile::setPermissions(m_settings->fileName(), QFile::ReadOwner | QFile::WriteOwner);
}

bool MemoryRegistryStore::contains(const QString& section, const QString& key) const
{
    for (const auto& kv : m_sections.value(section))
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString MemoryRegistryStore::value(const QString& section, const QString& key, const QString& defaultValue) const
{
    for (const auto& kv : m_sections.value(section))
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
            return kv.second;
    return defaultValue;
}

void MemoryRegistryStore::setValue(const QString& section, const QString& key, const QString& value)
{
    auto& list = m_sections[section];
    for (auto& kv : list) {
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
            // The name keeps its first spelling and position: setting "Port" after "port" changes
            // only the value.
            kv.second = value;
            return;
        }
    }
    list.append({key, value});
}

void MemoryRegistryStore::deleteValue(const QString& section, const QString& key)
{
    // find() instead of operator[], so that deleting from an unknown section does not create it.
    auto it = m_sections.find(section);
    if (it == m_sections.end())
        return;
    it->removeIf([&](const QPair<QString, QString>& kv) { return kv.first.compare(key, Qt::CaseInsensitive) == 0; });
}

void MemoryRegistryStore::deleteSection(const QString& section)
{
    m_sections.remove(section);
}

QList<QPair<QString, QString>> MemoryRegistryStore::allValues(const QString& section) const
{
    return m_sections.value(section);
}

RegistryStore& registry()
{
    if (g_store)
        return *g_store;
    // Built on the first call that finds no installed store, so installing one earlier keeps the
    // user's file from being opened here.
    static IniRegistryStore ini;
    return ini;
}

void setRegistry(RegistryStore* store)
{
    g_store = store;
}

bool embeddedSettingsMode()
{
    return qEnvironmentVariable("KESTROVA_EMBEDDED_SETTINGS") == QLatin1String("1");
}

} // namespace platform
