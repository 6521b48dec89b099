/*
 * Checks that Windows-1252 conversion is lossless for bytes and keeps one byte per character for
 * text.
 */
#include "platform/TextCodec.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

TEST(TextCodec, EveryByteRoundTrips)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(static_cast<char>(b));
    const QString text = platform::fromWindows1252(all);
    // Includes the bytes Windows-1252 leaves undefined, such as 0x81.
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(platform::toWindows1252(text), all);
}

TEST(TextCodec, HighCharactersMapToTheirByte)
{
    EXPECT_EQ(platform::toWindows1252(QString::fromUtf8("€ ä ß")), QByteArray("\x80 \xE4 \xDF"));
    EXPECT_EQ(platform::fromWindows1252(QByteArray("\x93quoted\x94")), QString::fromUtf8("“quoted”"));
}

TEST(TextCodec, UnmappableCharacterKeepsOneBytePerCharacter)
{
    const QString text = QString::fromUtf8("a\u4e2db");
    EXPECT_EQ(platform::toWindows1252(text), QByteArray("a?b"));
}
