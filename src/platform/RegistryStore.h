#pragma once
// The per-user registry settings of the application: sections holding named
// values. On Linux one INI file, readable by its owner only, because it holds
// the remote-configuration password.
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>

#include <memory>

class QSettings;

namespace platform {

class RegistryStore {
public:
    virtual ~RegistryStore() = default;
    virtual bool contains(const QString& section, const QString& key) const = 0;
    virtual QString value(const QString& section, const QString& key, const QString& defaultValue = QString()) const = 0;
    virtual void setValue(const QString& section, const QString& key, const QString& value) = 0;
    virtual void deleteValue(const QString& section, const QString& key) = 0;
    virtual void deleteSection(const QString& section) = 0;
    // Every key and value of a section, in stored order.
    virtual QList<QPair<QString, QString>> allValues(const QString& section) const = 0;
};

// QSettings INI file; by default $XDG_CONFIG_HOME/Kestrova/Kestrova.conf.
class IniRegistryStore : public RegistryStore {
public:
    explicit IniRegistryStore(const QString& path = defaultPath());
    ~IniRegistryStore() override;
    static QString defaultPath();
    QString path() const;

    bool contains(const QString& section, const QString& key) const override;
    QString value(const QString& section, const QString& key, const QString& defaultValue = QString()) const override;
    void setValue(const QString& section, const QString& key, const QString& value) override;
    void deleteValue(const QString& section, const QString& key) override;
    void deleteSection(const QString& section) override;
    QList<QPair<QString, QString>> allValues(const QString& section) const override;

private:
    void save();
    std::unique_ptr<QSettings> m_settings;
};

// In memory, for tests.
class MemoryRegistryStore : public RegistryStore {
public:
    bool contains(const QString& section, const QString& key) const override;
    QString value(const QString& section, const QString& key, const QString& defaultValue = QString()) const override;
    void setValue(const QString& section, const QString& key, const QString& value) override;
    void deleteValue(const QString& section, const QString& key) override;
    void deleteSection(const QString& section) override;
    QList<QPair<QString, QString>> allValues(const QString& section) const override;

private:
    QMap<QString, QList<QPair<QString, QString>>> m_sections;
};

// The store in force: the INI store unless a test installed another.
RegistryStore& registry();
// Installs `store` (not owned); nullptr restores the default INI store.
void setRegistry(RegistryStore* store);

// True when the settings that normally live in the registry store are to be
// kept in the settings file instead (KESTROVA_EMBEDDED_SETTINGS=1).
bool embeddedSettingsMode();

} // namespace platform
