// What the identity windows show and accept: the system-information values,
// the mobile-number keys and check, and what a new number sends.
#include "config/IdentityStatus.h"
#include "core/Definitions.h"
#include "core/Definitions_Version.h"
#include "link/CSession.h"
#include "link/LinkState.h"
#include "shell/ProgramState.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace {

// For the tests that read the session or the command queue. The text, key and range checks further
// down depend on their arguments alone and do without it.
class IdentityStatusTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Module1::ResetProgramState();
        Definitions::initVocabularies();
        Definitions::SetVersionFromResource();
    }
    void TearDown() override { Module1::ResetProgramState(); }
};

// The two spellings are deliberate in the checks: mobile type and product give "<Unknown>", the
// other fields "<unknown>", and QString compares with case.
TEST_F(IdentityStatusTest, SystemInfoOfAFreshSessionIsUnknownEverywhereButTheProgram)
{
    const IdentityStatus::SystemInfo info = IdentityStatus::systemInfo(*Module1::gSession);
    // The build number comes from the constant, so a new revision does not break the test, while a
    // change of "1.13" does.
    EXPECT_EQ(info.swVersion, QStringLiteral("1.13  build %1").arg(Definitions::kVersionRevision));
    EXPECT_EQ(info.mobileType, QStringLiteral("<Unknown>"));
    EXPECT_EQ(info.product, QStringLiteral("<Unknown>"));
    EXPECT_EQ(info.solas, QStringLiteral("<unknown>"));
    EXPECT_EQ(info.transceiverSw, QStringLiteral("<unknown>"));
    EXPECT_EQ(info.serialNo, QStringLiteral("<unknown>"));
    EXPECT_EQ(info.mobileNumber, QStringLiteral("<unknown>"));
}

TEST_F(IdentityStatusTest, SystemInfoOfAKnownTransceiver)
{
    CSession& s = *Module1::gSession;
    // These values are read from the session passed in. The serial number is the exception:
    // systemInfo() takes it from a Module1 global, so it is set separately below.
    s.setMobileType(2);
    s.setProductModel(7);
    s.setSolasType(3);
    s.setSwVersion(QStringLiteral("1.43"));
    s.setMobileNumber(492345678);
    Module1::gTransceiverSerialNo = QStringLiteral("SN 1234");
    const IdentityStatus::SystemInfo info = IdentityStatus::systemInfo(s);
    EXPECT_EQ(info.mobileType, QStringLiteral("Maritime"));
    EXPECT_EQ(info.product, QStringLiteral("Q726L ")); // its trailing blank kept
    EXPECT_EQ(info.solas, QStringLiteral("SOLAS"));
    EXPECT_EQ(info.transceiverSw, QStringLiteral("1.43"));
    EXPECT_EQ(info.serialNo, QStringLiteral("SN 1234"));
    EXPECT_EQ(info.mobileNumber, QStringLiteral("492345678"));
}

TEST(SolasText, EachTypeAndAnyOther)
{
    // 0 and 4 lie just outside the known types 1 to 3 and share one text, so an unexpected type is
    // shown as unknown.
    EXPECT_EQ(IdentityStatus::solasText(0), QStringLiteral("<unknown>"));
    EXPECT_EQ(IdentityStatus::solasText(1), QStringLiteral("Non-SOLAS without Distress"));
    EXPECT_EQ(IdentityStatus::solasText(2), QStringLiteral("Non-SOLAS with Distress"));
    EXPECT_EQ(IdentityStatus::solasText(3), QStringLiteral("SOLAS"));
    EXPECT_EQ(IdentityStatus::solasText(4), QStringLiteral("<unknown>"));
}

TEST(MobileNumberCaption, ZeroIsUnknown)
{
    // 0 is also what a fresh session returns as its mobile number, so the caption needs no
    // separate flag for "not known yet".
    EXPECT_EQ(IdentityStatus::mobileNumberCaption(0), QStringLiteral("Mobile Number: <unknown>"));
    EXPECT_EQ(IdentityStatus::mobileNumberCaption(412345678), QStringLiteral("Mobile Number: 412345678"));
}

// One key press: the text already in the box, the key, and whether it gets through. The filter
// needs the text because the rule for the first digit differs from the rule for later ones.
struct KeyCase {
    const char* name;
    const char* current;
    char key;
    bool passes;
};

class MobileNumberKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(MobileNumberKeys, Filter)
{
    const KeyCase& c = GetParam();
    EXPECT_EQ(IdentityStatus::mobileNumberKeyPasses(QString::fromLatin1(c.current), QChar::fromLatin1(c.key)),
              c.passes);
}

// The first digit must be 4, which keeps typed numbers inside the valid range from the start;
// after it 0 and 9 both pass. Backspace passes even in an empty box, since refusing it would stop
// the user from correcting the text.
INSTANTIATE_TEST_SUITE_P(
    Rows, MobileNumberKeys,
    ::testing::Values(KeyCase {"FourIntoEmptyBox", "", '4', true}, KeyCase {"FiveIntoEmptyBox", "", '5', false},
                      KeyCase {"ZeroIntoEmptyBox", "", '0', false},
                      KeyCase {"BackspaceIntoEmptyBox", "", '\b', true},
                      KeyCase {"AnyDigitAfterTheFour", "4", '0', true}, KeyCase {"NineAfterDigits", "4123", '9', true},
                      KeyCase {"LetterAfterDigits", "4123", 'a', false},
                      KeyCase {"BackspaceAfterDigits", "4123", '\b', true}),
    [](const ::testing::TestParamInfo<KeyCase>& row) { return std::string(row.param.name); });

struct NumberCase {
    const char* name;
    const char* text;
    bool valid;
};

// Checks the complete text, which the key filter cannot do: it sees one key at a time and knows
// nothing of the final length.
class MobileNumberRange : public ::testing::TestWithParam<NumberCase> {};

TEST_P(MobileNumberRange, Check)
{
    EXPECT_EQ(IdentityStatus::isValidMobileNumber(QString::fromLatin1(GetParam().text)), GetParam().valid);
}

// Valid numbers have nine digits and run from 400000000 to 499999999. "4000000000" would also sort
// inside that range as text, and it is larger than a signed 32-bit number can hold. Pasted text
// has not passed the key filter, so a letter in the middle must be caught here.
INSTANTIATE_TEST_SUITE_P(
    Rows, MobileNumberRange,
    ::testing::Values(NumberCase {"LowestNumber", "400000000", true}, NumberCase {"HighestNumber", "499999999", true},
                      NumberCase {"BelowTheRange", "399999999", false},
                      NumberCase {"AboveTheRange", "500000000", false},
                      // Sorted as text it lies inside the range, but no station can reach it.
                      NumberCase {"ShortNumberIsRefusedNotSent", "45", false},
                      NumberCase {"TenDigits", "4000000000", false}, NumberCase {"Empty", "", false},
                      NumberCase {"PastedLetter", "4000a0000", false}),
    [](const ::testing::TestParamInfo<NumberCase>& row) { return std::string(row.param.name); });

TEST_F(IdentityStatusTest, NewNumberIsSentAndTakenAtOnceThenPolled)
{
    // Connected first, so that "45" is refused for its own sake and not for a missing transceiver.
    Module1::gSession->setMesConnected(true);
    EXPECT_EQ(IdentityStatus::sendMobileNumber(QStringLiteral("45")), IdentityStatus::MobileNumberOutcome::Invalid);
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());

    EXPECT_EQ(IdentityStatus::sendMobileNumber(QStringLiteral("412345678")),
              IdentityStatus::MobileNumberOutcome::Sent);
    // The order counts: the new number leads the queue, and the status request "st -i" comes
    // somewhere behind it.
    EXPECT_TRUE(Module1::gCommandQueue.startsWith(QStringLiteral("se -u 412345678\r\n"))) << Module1::gCommandQueue.toStdString();
    EXPECT_TRUE(Module1::gCommandQueue.contains(QStringLiteral("st -i\r\n")));
    // The session holds the new number as soon as it is queued, without waiting for a reply.
    EXPECT_EQ(Module1::gSession->MobileNumber(), 412345678);
}

TEST_F(IdentityStatusTest, NothingIsSentWithoutTheTransceiver)
{
    // A freshly reset session is not connected, so no flag is set here. The number is valid, and
    // the session must keep its 0 because nothing was sent.
    EXPECT_EQ(IdentityStatus::sendMobileNumber(QStringLiteral("412345678")),
              IdentityStatus::MobileNumberOutcome::NotConnected);
    EXPECT_TRUE(Module1::gCommandQueue.isEmpty());
    EXPECT_EQ(Module1::gSession->MobileNumber(), 0);
}

} // namespace
