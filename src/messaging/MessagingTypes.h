#pragma once
// Destination types and character formats shared by the address book, the
// provider table and the send pipeline. The numbers are stored in
// "address.dat" (as words) and index the recipient matrix, so they never
// change.
#include <QtGlobal>

enum DestinationType : qint16 {
    DestEmail = 0,
    DestTelex = 1,
    DestFax = 2,
    DestInmC = 3,
    DestPstn = 4,
    DestSac = 5,
    DestDnid = 6,
    DestX25 = 7,
};
inline constexpr int kDestinationTypeCount = 8;

// Character format of a transmission: 5-bit (telex alphabet), 7-bit (IA5) and
// 8-bit data.
enum AddressFormat : qint16 {
    Format5Bit = 0,
    Format7Bit = 1,
    Format8Bit = 2,
};
inline constexpr int kAddressFormatCount = 3;

inline constexpr bool isDestinationType(int value) { return value >= 0 && value < kDestinationTypeCount; }
inline constexpr bool isAddressFormat(int value) { return value >= 0 && value < kAddressFormatCount; }
