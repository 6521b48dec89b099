#pragma once
// Canned transceiver replies for trying the reply parsers without a
// transceiver: each file in the "debug" folder of the data folder holds the
// whole text of one reply. Nothing in the program creates this class; it is
// kept for developers.
#include <QString>

class cTestcmd {
public:
    // "simcmd_se_g.txt": the reply to the distress generator query.
    QString LoadDistressGenValue() const;
    // "simcmd_se_m_alloceans.txt": the alert LES of every ocean region.
    QString LoadDistressGenValueAllOceans() const;
    // "simcmd_st_e.txt": the EGC log.
    QString LoadEGCLog() const;

    // The file's whole content (one character per byte), or "" when it is
    // missing or cannot be read.
    static QString LoadDebugFile(const QString& fileName);
};
