// The whole link on a real line: the pump, driven by a timer as the main
// window drives it, talks through the serial adapter to the simulator and
// hands the replies to the program's parsers.
#include "link/LinkFixture.h"
#include "support/SimulatorLinkTest.h"

#include <QDir>

#include <gtest/gtest.h>

using testing_support::waitUntil;

namespace {

// The sent items keep the listing each upload's size is checked against.
class UploadListings : public testing_support::RecordingSentItems {
public:
    QString listing;
    bool uploadedSizeMatches(const QString& reply, const QString& name, qint32 expected) override
    {
        listing = reply;
        return RecordingSentItems::uploadedSizeMatches(reply, name, expected);
    }
};

class LinkOverSimulatorTest : public testing_support::SimulatorLinkTest {
protected:
    void registerSubsystem() override { Module1::gSentItemsDir = data.file(QStringLiteral("Sent items")); }
};

TEST_F(LinkOverSimulatorTest, StatusQueriesFillTheSession)
{
    startSimulator(R"({"persona": "q726c", "status": {"signal": 5, "tdmOrigin": "312"}})");
    Module1::QueueCommand(QStringLiteral("st -v"), false, false);
    Module1::QueueCommand(QStringLiteral("st -i"), false, false);
    Module1::QueueCommand(QStringLiteral("st -w"), false, false);
    ASSERT_TRUE(waitUntil([] { return Module1::gSession->SignalStrength() == 5; }, 10000)) << sim.conversation().toStdString();
    ASSERT_TRUE(runUntilIdle());

    EXPECT_TRUE(Module1::gSession->MesConnected());
    EXPECT_EQ(Module1::gSession->ProductModel(), 11);
    EXPECT_EQ(Module1::gSession->SolasType(), 3);
    EXPECT_EQ(Module1::gSession->CurrentOcean(), 3);
    EXPECT_EQ(sim.sentByProgram(), QByteArray("st -v\r\nst -i\r\nst -w\r\n"));
}

TEST_F(LinkOverSimulatorTest, UploadArrivesWithItsAnnouncedSize)
{
    QByteArray text;
    for (int i = 0; text.size() < 250; ++i)
        text += "Line " + QByteArray::number(i) + " of the message\r\n";
    text.truncate(250);
    data.write(QStringLiteral("Sent items/OUT12345.TXT"), text);

    UploadListings sent;
    const QString& listing = sent.listing;
    startSimulator(QByteArray());
    // An upload goes on only while the transceiver counts as connected: the
    // first reply that ends at a prompt makes it so.
    Module1::QueueCommand(QStringLiteral("st -v"), false, false);
    // The send pipeline's "tr" line carries its own line end: the empty line
    // behind it answers the transceiver's prompt after the upload.
    Module1::QueueCommand(QStringLiteral("tr OUT12345.TXT -b 250\r\n"), true, false);
    Module1::AddPendingUpload(QStringLiteral("OUT12345.TXT"), 250);
    Module1::QueueCommand(QStringLiteral("ls OUT12345.TXT"), true, false);
    ASSERT_TRUE(waitUntil([&] { return !listing.isEmpty(); }, 10000)) << sim.conversation().toStdString();
    ASSERT_TRUE(runUntilIdle());

    EXPECT_TRUE(sim.pieces('#').contains("stored OUT12345.TXT, 250 bytes")) << sim.conversation().toStdString();
    EXPECT_EQ(sim.sentByProgram(), "st -v\r\ntr OUT12345.TXT -b 250\r" + text + "\r\nls OUT12345.TXT\r\n");
    const qsizetype name = listing.indexOf(QStringLiteral("OUT12345"), listing.indexOf(QStringLiteral("\r\n")));
    ASSERT_GT(name, 0) << listing.toStdString();
    EXPECT_EQ(listing.mid(name + 16, 8).trimmed(), QStringLiteral("250"));
    EXPECT_EQ(sent.calls, QStringList{QStringLiteral("uploadedSizeMatches|OUT12345.TXT|250")});
    EXPECT_FALSE(Module1::IsTransferPending());
}

} // namespace
