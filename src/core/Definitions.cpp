#include "core/Definitions.h"

namespace Definitions {

QString gProductName = QStringLiteral("Kestrova");
QString gVersionNumber;
QString gVersionText;

QStringList gLesFileNames;
QStringList gOceanNames;
QStringList gOceanShortNames;
QStringList gDestinationTypeNames;
QStringList gMobileTypeNames;
QStringList gProductModelNames;

void InitLesFileNames()
{
    gLesFileNames = {QStringLiteral("les_aorw.dat"), QStringLiteral("les_aore.dat"),
                     QStringLiteral("les_por.dat"), QStringLiteral("les_ior.dat")};
}

void InitOceanNames()
{
    gOceanNames = {QStringLiteral("West Atlantic"), QStringLiteral("East Atlantic"),
                   QStringLiteral("Pacific Ocean"), QStringLiteral("Indian Ocean"),
                   QStringLiteral("No Ocean")};
}

void InitOceanShortNames()
{
    gOceanShortNames = {QStringLiteral("West Atlantic"), QStringLiteral("East Atlantic"),
                        QStringLiteral("Pacific"), QStringLiteral("Indian"), QStringLiteral("None")};
}

void InitDestinationTypeNames()
{
    gDestinationTypeNames = {QStringLiteral("E-Mail"), QStringLiteral("Telex"), QStringLiteral("Fax"),
                             QStringLiteral("InmC"),   QStringLiteral("PSTN"),  QStringLiteral("SAC"),
                             QStringLiteral("DNID"),   QStringLiteral("X.25")};
}

void InitMobileTypeNames()
{
    gMobileTypeNames = {QStringLiteral("<Unknown>"), QStringLiteral("Landmobile"),
                        QStringLiteral("Maritime"),  QStringLiteral("Fishery"),
                        QStringLiteral("Aero"),
                        QStringLiteral("Maritime for Ship Security Alert System")};
}

void InitProductModelNames()
{
    // The model names keep their trailing blank: the status panel and the
    // system information dialog put them straight in front of further text.
    gProductModelNames = {QStringLiteral("<Unknown>"), QStringLiteral("Q720A/B "),
                          QStringLiteral("Q720C "),    QStringLiteral("Q722C "),
                          QStringLiteral("Q722D "),    QStringLiteral("Q722E "),
                          QStringLiteral("Q724A "),    QStringLiteral("Q726L "),
                          QStringLiteral("Q726M "),    QStringLiteral("Q726S "),
                          QStringLiteral("Q726D "),    QStringLiteral("Q726C ")};
}

void initVocabularies()
{
    InitLesFileNames();
    InitOceanNames();
    InitOceanShortNames();
    InitDestinationTypeNames();
    InitMobileTypeNames();
    InitProductModelNames();
}

QList<LesEntry> DefaultLesAorW()
{
    return {
        {QStringLiteral("001"), QStringLiteral("Southbury")},
        {QStringLiteral("002"), QStringLiteral("Goonhilly")},
        {QStringLiteral("003"), QStringLiteral("Yamaguchi")},
        {QStringLiteral("004"), QStringLiteral("Eik")},
        {QStringLiteral("012"), QStringLiteral("Burum")},
        {QStringLiteral("021"), QStringLiteral("Aussaguel")},
        {QStringLiteral("022"), QStringLiteral("Perth")},
    };
}

QList<LesEntry> DefaultLesAorE()
{
    return {
        {QStringLiteral("101"), QStringLiteral("Southbury")},
        {QStringLiteral("102"), QStringLiteral("Goonhilly")},
        {QStringLiteral("103"), QStringLiteral("Yamaguchi")},
        {QStringLiteral("104"), QStringLiteral("Eik")},
        {QStringLiteral("105"), QStringLiteral("Fucino")},
        {QStringLiteral("110"), QStringLiteral("Ata")},
        {QStringLiteral("112"), QStringLiteral("Burum")},
        {QStringLiteral("114"), QStringLiteral("Tangua")},
        {QStringLiteral("116"), QStringLiteral("Psary")},
        {QStringLiteral("117"), QStringLiteral("Nudol")},
        {QStringLiteral("118"), QStringLiteral("Sintra")},
        {QStringLiteral("120"), QStringLiteral("Thermopylae")},
        {QStringLiteral("121"), QStringLiteral("Aussaguel")},
        {QStringLiteral("122"), QStringLiteral("Perth")},
        {QStringLiteral("125"), QStringLiteral("Jeddah")},
        {QStringLiteral("127"), QStringLiteral("Station Seven Eleven")},
    };
}

QList<LesEntry> DefaultLesPor()
{
    return {
        {QStringLiteral("201"), QStringLiteral("Santa Paula")},
        {QStringLiteral("202"), QStringLiteral("Auckland")},
        {QStringLiteral("203"), QStringLiteral("Yamaguchi")},
        {QStringLiteral("204"), QStringLiteral("Eik")},
        {QStringLiteral("210"), QStringLiteral("Sentosa")},
        {QStringLiteral("211"), QStringLiteral("Beijing")},
        {QStringLiteral("212"), QStringLiteral("Burum")},
        {QStringLiteral("221"), QStringLiteral("Aussaguel")},
        {QStringLiteral("222"), QStringLiteral("Perth")},
    };
}

QList<LesEntry> DefaultLesIor()
{
    return {
        {QStringLiteral("301"), QStringLiteral("Southbury")},
        {QStringLiteral("302"), QStringLiteral("Goonhilly")},
        {QStringLiteral("303"), QStringLiteral("Yamaguchi")},
        {QStringLiteral("304"), QStringLiteral("Eik")},
        {QStringLiteral("305"), QStringLiteral("Thermopylae")},
        {QStringLiteral("306"), QStringLiteral("Arvi")},
        {QStringLiteral("310"), QStringLiteral("Ata")},
        {QStringLiteral("311"), QStringLiteral("Beijing")},
        {QStringLiteral("312"), QStringLiteral("Burum")},
        {QStringLiteral("314"), QStringLiteral("Boumehen")},
        {QStringLiteral("316"), QStringLiteral("Psary")},
        {QStringLiteral("317"), QStringLiteral("Nudol")},
        {QStringLiteral("319"), QStringLiteral("Nonthabury")},
        {QStringLiteral("321"), QStringLiteral("Aussaguel")},
        {QStringLiteral("322"), QStringLiteral("Perth")},
        {QStringLiteral("325"), QStringLiteral("Jeddah")},
        {QStringLiteral("327"), QStringLiteral("Station Seven Eleven")},
        {QStringLiteral("328"), QStringLiteral("Sentosa")},
        {QStringLiteral("330"), QStringLiteral("Haiphong")},
        {QStringLiteral("333"), QStringLiteral("Raisting")},
        {QStringLiteral("335"), QStringLiteral("Fucino")},
    };
}

QList<LesEntry> GetDefaultLesTable(qint16 ocean)
{
    switch (ocean) {
    case 0: return DefaultLesAorW();
    case 1: return DefaultLesAorE();
    case 2: return DefaultLesPor();
    case 3: return DefaultLesIor();
    default: return {};
    }
}

} // namespace Definitions
