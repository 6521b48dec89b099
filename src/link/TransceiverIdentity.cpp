#include "link/TransceiverIdentity.h"

#include "core/MessageQueue.h"
#include "link/CSession.h"
#include "core/Windows.h"
#include "link/LinkServices.h"
#include "link/LinkView.h"
#include "link/WholeFields.h"

bool cmdStatus::gPcAdvicePending = false;

namespace {

// "Keep" leaves a member as an earlier keyword set it.
constexpr int kKeep = -1;
// Values that depend on the older family (set by the "st -v" reply).
constexpr int kFamilyQ720OrQ722 = -2; // product type 1 if older family, else 2
constexpr int kModelQ720ABOrQ722C = -3;
constexpr int kModelQ720ABOrQ720C = -4;
constexpr int kSolas2Or3 = -5;

struct IdentityKeyword {
    const char* keyword;
    const char* alternative;
    int mobileType;
    int productType;
    int productModel;
    int solasType;
};

// Later rows win over earlier ones, and the keywords overlap on purpose:
// "Q726SD" also holds "Q726S", "Non-SOLAS Without Distress Fishery" also
// holds "Fishery". The order is what makes the result right.
const IdentityKeyword kKeywords[] = {
    {"Landmobile", nullptr, 1, kFamilyQ720OrQ722, kModelQ720ABOrQ722C, 1},
    {"(Aero)", nullptr, 4, 3, 6, 1},
    {"Maritime", nullptr, 2, 1, kModelQ720ABOrQ720C, kSolas2Or3},
    {"Fishery", nullptr, 3, 2, 4, 2},
    {"Non-SOLAS Fishery", nullptr, 3, 2, 4, 2},
    {"Non-SOLAS Without Distress Fishery", nullptr, 3, 2, 5, 1},
    {" SOLAS Maritime", nullptr, 2, 1, 2, 3},
    {"Q726L", nullptr, 1, 4, 7, 1},
    {"Q726M", nullptr, 2, 4, 8, 1},
    {"Q726S", nullptr, 2, 4, 9, 1},
    {"Q726SD", "Q726D", 2, 4, 10, 2},
    {"Q726C", nullptr, 2, 4, 11, 3},
    {" SSAS", nullptr, 5, kKeep, kKeep, kKeep},
    {" SOLAS ", nullptr, kKeep, kKeep, kKeep, 3},
};

int resolve(int value, bool q720ab)
{
    switch (value) {
    case kFamilyQ720OrQ722:
        return q720ab ? 1 : 2;
    case kModelQ720ABOrQ722C:
        return q720ab ? 1 : 3;
    case kModelQ720ABOrQ720C:
        return q720ab ? 1 : 2;
    case kSolas2Or3:
        return q720ab ? 2 : 3;
    default:
        return value;
    }
}

bool containsKeyword(const QString& reply, const char* keyword)
{
    return keyword && reply.contains(QLatin1String(keyword), Qt::CaseInsensitive);
}

} // namespace

void Module1::IdentifyMobileType(const QString& reply)
{
    // A reply cut short names another model: "Q726S" of "Q726SD Maritime"
    // is a terminal without distress. Only a whole reply is read.
    if (!WholeFields::isWhole(reply))
        return;
    CSession& s = *gSession;
    const bool q720ab = s.MobileTypeQ720AB();
    for (const IdentityKeyword& k : kKeywords) {
        if (!containsKeyword(reply, k.keyword) && !containsKeyword(reply, k.alternative))
            continue;
        if (k.mobileType != kKeep)
            s.setMobileType(resolve(k.mobileType, q720ab));
        if (k.productType != kKeep)
            s.setProductType(resolve(k.productType, q720ab));
        if (k.productModel != kKeep)
            s.setProductModel(resolve(k.productModel, q720ab));
        if (k.solasType != kKeep)
            s.setSolasType(resolve(k.solasType, q720ab));
    }
}

TransceiverIdentity::DistressMenus TransceiverIdentity::distressMenuDecision(const CSession& s)
{
    DistressMenus m;
    m.distressMenu = s.SolasType() != 1;
    // These land-mobile software versions have no land-mobile alert settings.
    const qint16 v = s.SwVerInt();
    const bool versionWithoutAlert = v == 143 || v == 151 || v == 212 || v == 220 || v == -12;
    m.lmAlertSetting = s.MobileType() == 4 || (s.MobileType() == 1 && !versionWithoutAlert);
    return m;
}

void Module1::UpdateDistressMenuVisibility()
{
    const TransceiverIdentity::DistressMenus m = TransceiverIdentity::distressMenuDecision(*gSession);
    linkView().setMenuVisible(QStringLiteral("DistressMenu"), m.distressMenu);
    linkView().setMenuVisible(QStringLiteral("LMAlertSetting"), m.lmAlertSetting);
}

QString TransceiverIdentity::pcAdviceText()
{
    const QString crlf = QStringLiteral("\r\n");
    return QStringLiteral("When using Kestrova, please make sure that :") + crlf + crlf
           + QStringLiteral("* PC sound is turned on") + crlf + QStringLiteral("* PC standby is disabled") + crlf
           + QStringLiteral("* PC hibernate is disabled") + crlf
           + QStringLiteral("* PC screensaver is not password protected") + crlf;
}

// "st -i". Demands the identity keywords somewhere in a reply ended at its
// prompt; the labels, lines and columns around them are the transceiver's
// (a model is known by its keyword wherever it stands).
void cmdStatus::HandleReply(const QString& reply)
{
    // A cut reply changes nothing, so nothing follows from it either.
    if (!WholeFields::isWhole(reply))
        return;
    Module1::IdentifyMobileType(reply);
    Module1::UpdateDistressMenuVisibility();
    windows().refresh(QStringLiteral("SystemInfoForm"));
    const qint32 solas = Module1::gSession->SolasType();
    if ((solas == 2 || solas == 3) && gPcAdvicePending) {
        Module1::QueueMessageBox(TransceiverIdentity::pcAdviceText(), QStringLiteral("Info"), 0);
        gPcAdvicePending = false;
    }
}
