#pragma once
// The writer through which remote configuration adds one contact to
// "address.dat". It changes the file and, so that the next whole-file write
// of the book keeps the contact, the book in memory as well.
#include "core/Logs.h"
#include "messaging/MessagingTypes.h"

#include <QString>

#include <memory>

class IAddressBook {
public:
    virtual ~IAddressBook() = default;
    virtual void SetLogFile(const QString& strFile);
    // False: the interface's own body does nothing.
    virtual bool AddAddress(const QString& strName, qint16 iDestination, qint16 iFormat, const QString& strAddress,
                            const QString& strMember, bool bOverWrite);
};

class cAddressBook : public IAddressBook {
public:
    cAddressBook();
    ~cAddressBook() override;

    void SetLogFile(const QString& strFile) override { IAddressBook_SetLogFile(strFile); }
    bool AddAddress(const QString& strName, qint16 iDestination, qint16 iFormat, const QString& strAddress,
                    const QString& strMember, bool bOverWrite) override
    {
        return IAddressBook_AddAddress(strName, iDestination, iFormat, strAddress, strMember, bOverWrite);
    }

    // From now on log lines go to `strFile` in the data folder (a cLog); a
    // new object logs nothing.
    void IAddressBook_SetLogFile(const QString& strFile);
    // Adds the line "name:TypeWord:format:address[:member]" to
    // "address.dat", or with `bOverWrite` replaces the lines that begin with
    // "name:" (exact case). `iFormat` is the bit count written as digits (5,
    // 7 or 8). True when the file was rewritten, also when an entry of that
    // name was kept. False, with a log line, when the file is missing, the
    // values are refused (":", CR or LF in any field, a type outside 0 to 7,
    // a format other than 5, 7 or 8, a number or member that could not be
    // sent safely) or the write failed. The file is written through
    // "address.bck" and replaced in one step. The book in memory is changed
    // the same way (added, or replaced with `bOverWrite`).
    bool IAddressBook_AddAddress(const QString& strName, qint16 iDestination, qint16 iFormat,
                                 const QString& strAddress, const QString& strMember, bool bOverWrite);

private:
    std::unique_ptr<ILog> m_log;
};
