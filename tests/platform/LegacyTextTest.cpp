#include "platform/LegacyText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray b;
    for (int v : values)
        b.append(static_cast<char>(v));
    return b;
}

const QString kReplacement(QChar(0xFFFD));

// Every case runs through the Qt converter and through the iconv fallback.
class LegacyTextTest : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override { SetLegacyTextUseIconv(GetParam()); }
    void TearDown() override { SetLegacyTextUseIconv(false); }
};

struct Vector {
    LegacyEncoding encoding;
    const char* utf8;
    QByteArray bytes;
};

const Vector kVectors[] = {
    {LegacyEncoding::Big5, "使用中", Bytes({0xA8, 0xCF, 0xA5, 0xCE, 0xA4, 0xA4})},
    {LegacyEncoding::Gbk, "使用中", Bytes({0xCA, 0xB9, 0xD3, 0xC3, 0xD6, 0xD0})},
    {LegacyEncoding::Big5, "台指", Bytes({0xA5, 0x78, 0xAB, 0xFC})},
    // The Windows supersets: the euro sign of CP950 and CP936, and a character
    // GB2312 lacks but GBK has.
    {LegacyEncoding::Big5, "€", Bytes({0xA3, 0xE1})},
    {LegacyEncoding::Gbk, "€", Bytes({0x80})},
    {LegacyEncoding::Gbk, "霽禾", Bytes({0xEC, 0x56, 0xBA, 0xCC})},
    {LegacyEncoding::Big5, "1101 台泥", QByteArray("1101 ") + Bytes({0xA5, 0x78, 0xAA, 0x64})},
};

TEST_P(LegacyTextTest, KnownTextsBothWays)
{
    for (const Vector& v : kVectors) {
        SCOPED_TRACE(v.utf8);
        EXPECT_EQ(EncodeLegacy(v.utf8, v.encoding), v.bytes);
        EXPECT_EQ(DecodeLegacy(v.bytes, v.encoding), QString::fromUtf8(v.utf8));
    }
}

TEST_P(LegacyTextTest, NameCutInsideTwoByteCharacterKeepsTextBeforeIt)
{
    // "使用中" cut after 5 bytes: the lone lead byte A4 ends the field.
    for (LegacyEncoding e : {LegacyEncoding::Big5, LegacyEncoding::Gbk}) {
        const QByteArray whole = EncodeLegacy("使用中", e);
        const QByteArray cut = whole.left(5);
        EXPECT_EQ(DecodeLegacy(cut, e), QString::fromUtf8("使用") + kReplacement);

        // The same cut inside a 16-byte record field, NUL after the cut.
        char field[16] = {};
        std::memcpy(field, cut.constData(), 5);
        EXPECT_EQ(DecodeLegacyField(field, sizeof field, e), QString::fromUtf8("使用") + kReplacement);
    }
}

TEST_P(LegacyTextTest, BadLeadByteDoesNotSwallowFollowingText)
{
    // A lead byte followed by ASCII: the ASCII is read as itself.
    EXPECT_EQ(DecodeLegacy(Bytes({0xA4, ' ', 'x', 'y', 'z'}), LegacyEncoding::Big5), kReplacement + " xyz");
    EXPECT_EQ(DecodeLegacy(Bytes({0xCA, '7', 'A'}), LegacyEncoding::Gbk), kReplacement + "7A");
    // A cut character in the middle of a line, then a whole one.
    const QByteArray mixed = Bytes({0xA8, ';', 0xA4, 0xA4});
    EXPECT_EQ(DecodeLegacy(mixed, LegacyEncoding::Big5), kReplacement + ";" + QString::fromUtf8("中"));
    // A lone byte at the very end after ASCII.
    EXPECT_EQ(DecodeLegacy(Bytes({'a', 'b', 0xFE}), LegacyEncoding::Gbk), "ab" + kReplacement);
}

TEST_P(LegacyTextTest, DecodeTakesExactlyTheGivenBytes)
{
    // NUL bytes inside the given length are kept, as a text of that length.
    const QByteArray withNul("a\0b\0", 4);
    const QString text = DecodeLegacy(withNul, LegacyEncoding::Big5);
    ASSERT_EQ(text.size(), 4);
    EXPECT_EQ(text[1], QChar(u'\0'));
    EXPECT_EQ(text[3], QChar(u'\0'));
    EXPECT_TRUE(DecodeLegacy(nullptr, 5, LegacyEncoding::Big5).isEmpty());
    EXPECT_TRUE(DecodeLegacy(QByteArray(), LegacyEncoding::Gbk).isEmpty());
}

TEST_P(LegacyTextTest, UnencodableCharacterBecomesQuestionMark)
{
    // 简 is simplified only: no Big5 form. An emoji has no form in either.
    EXPECT_EQ(EncodeLegacy("简x", LegacyEncoding::Big5), QByteArray("?x"));
    EXPECT_EQ(EncodeLegacy("a😀b", LegacyEncoding::Gbk), QByteArray("a?b"));
    EXPECT_EQ(EncodeLegacy("", LegacyEncoding::Gbk), QByteArray());
    EXPECT_EQ(EncodeLegacy(static_cast<const char*>(nullptr), LegacyEncoding::Gbk), QByteArray());
}

INSTANTIATE_TEST_SUITE_P(QtAndIconv, LegacyTextTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? std::string("Iconv") : std::string("Qt");
                         });

TEST(LegacyText, EncodingChoice)
{
    EXPECT_EQ(LegacyEncodingFor(false), LegacyEncoding::Big5);
    EXPECT_EQ(LegacyEncodingFor(true), LegacyEncoding::Gbk);
    EXPECT_EQ(LegacyEncodingForCharset(134), LegacyEncoding::Gbk);
    EXPECT_EQ(LegacyEncodingForCharset(136), LegacyEncoding::Big5);
}

TEST(LegacyText, PermissionWordComparedInMarketBytes)
{
    const QByteArray big5 = EncodeLegacy("使用中", LegacyEncoding::Big5) + ";2026/12/31";
    const QByteArray gbk = EncodeLegacy("使用中", LegacyEncoding::Gbk) + ";2026/12/31";
    EXPECT_TRUE(StartsWithLegacy(big5.constData(), big5.size(), "使用中", LegacyEncoding::Big5));
    EXPECT_FALSE(StartsWithLegacy(big5.constData(), big5.size(), "使用中", LegacyEncoding::Gbk));
    EXPECT_TRUE(StartsWithLegacy(gbk.constData(), gbk.size(), "使用中", LegacyEncoding::Gbk));
    // Shorter than the word: no match, and no read past the given length.
    EXPECT_FALSE(StartsWithLegacy(big5.constData(), 5, "使用中", LegacyEncoding::Big5));
    EXPECT_FALSE(StartsWithLegacy(nullptr, 0, "使用中", LegacyEncoding::Big5));
}

TEST(LegacyText, FieldLengthIsBoundedBySize)
{
    const char full[4] = {'a', 'b', 'c', 'd'}; // no NUL in the field
    EXPECT_EQ(FieldLength(full, sizeof full), 4u);
    EXPECT_EQ(FieldLength("ab\0cd", 5), 2u);
    EXPECT_EQ(FieldLength(nullptr, 8), 0u);
    EXPECT_EQ(DecodeLegacyField(full, sizeof full, LegacyEncoding::Big5), QString("abcd"));
}

TEST(LegacyText, CutLegacyKeepsTwoByteCharactersWhole)
{
    const QByteArray name = QByteArray("AB") + EncodeLegacy("台灣水泥", LegacyEncoding::Big5); // 2 + 8 bytes
    struct Case {
        std::size_t max;
        std::size_t expected;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {9, 8}, {10, 10}, {15, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.max);
        EXPECT_EQ(CutLegacy(name.constData(), name.size(), c.max), c.expected);
    }
    EXPECT_EQ(CutLegacy(nullptr, 5, 3), 0u);
}

} // namespace
