#pragma once
// Carries out the commands of an authenticated remote-configuration packet,
// one after the other, each logged to the processor's log ("RemoteLog.txt"):
// store a forms page, replace the provider table, add a contact, set the
// default LES and provider, send the debug or remote-configuration log back.
// A failing command never stops the others; it only makes the result false.
#include "core/Logs.h"
#include "remote/cRemoteConfig.h"

#include <QString>

#include <memory>
#include <optional>

class IRemoteConfigProcess {
public:
    virtual ~IRemoteConfigProcess() = default;
    virtual void SetLogFile(const QString& file) = 0;
    // True when every command succeeded (also when there is none).
    virtual bool ProcessConfig(const RemoteConfigPacket& packet) = 0;
};

class cRemoteConfigProcess : public IRemoteConfigProcess {
public:
    struct Row {
        const char* name;
        int params;
    };
    // The commands and how many parameters each takes, in table order.
    static const std::array<Row, 7>& commandTable();

    // The log file's name: the remote-configuration log, which GETREMCONFLOG sends.
    static const QString kLogFile;

    cRemoteConfigProcess();

    void SetLogFile(const QString& file) override;
    bool ProcessConfig(const RemoteConfigPacket& packet) override;

    void LogCommandResult(const QString& name, bool result);

    // The handlers; the packet's data block is set with setData() first.
    void setData(const QString& data) { m_data = data; }
    bool ProcessSAVEHTML(const QString& fileName);
    bool ProcessSAVEISP();
    bool ProcessSAVECONTACT(const QString& name, const QString& typeWord, const QString& format,
                            const QString& address, const QString& member);
    bool ProcessSETDEFLES(const QString& west, const QString& east, const QString& pacific, const QString& indian);
    bool ProcessSETDEFISP(const QString& provider);
    bool ProcessGETDEBUGLOG(const QString& entries, qint16 length);
    bool ProcessGETREMCONFLOG(const QString& entries, qint16 length);

    // "email" 0 ... "x25" 7, compared in lower case; any other word 0.
    static qint16 AddressTypeIndex(const QString& word);
    // The number at the start of `text` (blanks, a sign, digits, a fraction),
    // rounded half to even into 16 bits; nothing when it does not fit. A
    // text without a number reads 0.
    static std::optional<qint16> leadingNumber16(const QString& text);

private:
    void log(const QString& text);
    // The two lines of a handler that met a run-time failure.
    void logFailure(const QString& name, int number, const QString& description, const QString& closing);
    bool sendLog(const QString& name, const QString& fileName, const QString& subject, const QString& missingLine,
                 const QString& closingLine, const QString& entries, qint16 length);

    std::unique_ptr<ILog> m_log;
    QString m_data;
};
