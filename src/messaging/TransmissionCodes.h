#pragma once
// The transceiver's codes on the "tx" line and the result codes of the
// one-call sending path.
#include <QtGlobal>

// The transceiver's codes for the character format ("-l").
enum PresentationCode : quint8 { Presentation5Bit = 6, Presentation7Bit = 0, Presentation8Bit = 7 };

// The transceiver's codes for the destination network ("-t").
enum NetworkTypeCode : quint8 {
    NetworkTelex = 0,
    NetworkPstn = 1,
    NetworkX25 = 3,
    NetworkDnid = 5,
    NetworkSpecialAccess = 6,
    NetworkOther = 255,
};

// Result codes of the one-call sending path; the text of each is the
// resource string of the same number.
enum TransmissionResult : qint16 {
    TransmissionNoGroup = 0,
    TransmissionQueued = 1000,
    TransmissionNoProviderLes = 1001,
    TransmissionNoLes = 1002,
    TransmissionNotConnected = 1003,
    TransmissionFormatFailed = 1010,
    TransmissionTransferFailed = 1011,
    TransmissionSendFailed = 1012,
    TransmissionOutLogFailed = 1013,
    TransmissionConvertFailed = 1014,
    TransmissionNoAddress = 1020,
    TransmissionNoNames = 1021,
    TransmissionNameNotFound = 1022,
};
