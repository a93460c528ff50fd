// The decision information page: message parsing and its partial forms,
// wrapping by bytes, the drawn title, bands and labels, and the STOCK_MSG cache.
#include "charts/C_STOCK_MSG.h"
#include "platform/Canvas.h"
#include "platform/LegacyText.h"
#include "store/CodeTables.h"
#include "PagePayloads.h"
#include "support/ChartTestServices.h"
#include "support/RecordingCanvas.h"
#include "support/TestPageView.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

std::string Big5(const char* utf8) { return EncodeLegacy(utf8, LegacyEncoding::Big5).toStdString(); }

class StockMsgTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        chartServices.known = {"2330", "0600000"};
        services = chartServices.Services();
    }
    std::unique_ptr<C_STOCK_MSG> Make()
    {
        auto m = std::make_unique<C_STOCK_MSG>(target, services, &drawing);
        m->SetFontSize(10);
        return m;
    }
    void Feed(C_STOCK_MSG& m, const std::string& payload, const char* filter = "2330")
    {
        m.OnPageData(payload.c_str(), payload.size(), filter);
    }
    ChartTestServices chartServices;
    QTemporaryDir& dir = chartServices.dir;
    MODE_FLAGS& flags = chartServices.flags;
    ChartServices services;
    RecordingCanvas target{640, 400};
    RecordingCanvas drawing{640, 400};
};

TEST(WrapLegacyLinesTest, CutsByBytesWithoutSplittingCharacters)
{
    auto sizes = [](const QByteArray& text, int columns) {
        std::vector<int> v;
        for (const QByteArray& line : WrapLegacyLines(text, columns))
            v.push_back(static_cast<int>(line.size()));
        return v;
    };
    EXPECT_EQ(sizes(QByteArray(10, 'a'), 10), (std::vector<int>{10}));
    EXPECT_EQ(sizes(QByteArray(20, 'a'), 10), (std::vector<int>{10, 10}));
    // 9 single bytes, one two-byte character, 9 more: 9, 10, 1.
    const QByteArray mixed = QByteArray(9, 'a') + QByteArray("\xA4\x40") + QByteArray(9, 'b');
    EXPECT_EQ(sizes(mixed, 10), (std::vector<int>{9, 10, 1}));
    EXPECT_TRUE(WrapLegacyLines(QByteArray(), 10).empty());
    // A lone lead byte at the end of a longer text is still drawn, and the loop ends.
    EXPECT_EQ(sizes(QByteArray("abcde\xA4", 6), 4), (std::vector<int>{4, 1, 1}));
}

// A text that fits the width is one line as it is: it was cut before a lead
// byte on its last byte, which gave a line of that byte alone.
TEST(WrapLegacyLinesTest, TextThatFitsIsOneLineEvenEndingInALeadByte_FaultSplitAtTheLeadByte)
{
    for (const QByteArray& text : {QByteArray("abc\xA4", 4), QByteArray("\xA4\x40\xA4", 3), QByteArray("\xA4", 1)}) {
        const std::vector<QByteArray> lines = WrapLegacyLines(text, 4);
        ASSERT_EQ(lines.size(), 1u) << text.toHex().toStdString();
        EXPECT_EQ(lines[0], text);
    }
}

TEST_F(StockMsgTest, FullMessageIsParsedDrawnAndCopied)
{
    auto m = Make();
    Feed(*m, InfoMessage(15));
    EXPECT_STREQ(m->Code(), "2330");
    EXPECT_EQ(std::string(m->Name()), Big5("台積電"));
    EXPECT_STREQ(m->Field(0), "f0");
    EXPECT_STREQ(m->Field(14), "f14");
    const auto texts = drawing.Texts();
    ASSERT_FALSE(texts.empty());
    // The title, right-aligned in blue bold.
    const auto outs = drawing.CallsOf(CanvasOp::TextOut);
    EXPECT_EQ(outs[0].text, QString::fromUtf8("2330 台積電"));
    EXPECT_EQ(outs[0].points[0].x, 640 - outs[0].text.size() * 6 - 3 * 6);
    EXPECT_EQ(outs[0].font.Color, 0xFF0000u);
    EXPECT_TRUE(outs[0].font.Bold);
    EXPECT_EQ(outs[0].font.Size, 11);
    // Bands and labelled lines: 3 titles, 14 lines; field 14 is never drawn.
    EXPECT_EQ(outs.size(), 1u + 3u + 14u);
    EXPECT_EQ(outs[1].text, QString::fromUtf8("參考解盤"));
    EXPECT_EQ(outs[1].font.Color, 0xFFFFFFu);
    EXPECT_EQ(outs[2].text, QString::fromUtf8("    參考買賣信息：f0"));
    EXPECT_EQ(outs[2].font.Color, 0x000000u);
    EXPECT_FALSE(outs[2].font.Bold);
    EXPECT_EQ(outs.back().text, QString::fromUtf8("明日早場風險解盤：f13"));
    for (const auto& call : outs)
        EXPECT_EQ(call.text.indexOf(QStringLiteral("f14")), -1);
    // Lines are h = 12 + 3 apart, starting at h + 2; a band sits above each section.
    const int h = 15;
    EXPECT_EQ(outs[1].points[0].y, h + 2);
    EXPECT_EQ(outs[2].points[0].y, 2 * h + 2);
    const auto fills = drawing.CallsOf(CanvasOp::FillRect);
    ASSERT_GE(fills.size(), 4u);
    EXPECT_EQ(fills[1].rect, (Rect{0, h + 1, 640, h + 2 + 12 + 1}));
    EXPECT_EQ(fills[1].brush.Color, 0x0000FFu);
    EXPECT_EQ(fills[3].brush.Color, 0x808000u);
    // The whole hidden image goes onto the page image.
    ASSERT_EQ(target.CallsOf(CanvasOp::CopyRect).size(), 1u);
    EXPECT_EQ(target.CallsOf(CanvasOp::CopyRect)[0].rect, (Rect{0, 0, 640, 400}));
}

TEST_F(StockMsgTest, IgnoredMessagesChangeNothing)
{
    auto m = Make();
    Feed(*m, InfoMessage(15));
    drawing.ClearCalls();
    struct Case {
        const char* label;
        std::string payload;
        const char* filter;
    };
    const Case cases[] = {
        {"no ';'", "2330", "2330"},
        {"code of 15 characters", std::string(15, '1') + ";n;a;", "2330"},
        {"another stock", InfoMessage(15, "2317"), "2330"},
        {"no window stock", InfoMessage(15), nullptr},
        {"not in the all-stock table", InfoMessage(15, "9999"), "9999"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        Feed(*m, c.payload, c.filter);
        EXPECT_STREQ(m->Code(), "2330");
        EXPECT_STREQ(m->Field(0), "f0");
        EXPECT_TRUE(drawing.Calls().empty());
    }
}

TEST_F(StockMsgTest, PartialMessages)
{
    auto m = Make();
    Feed(*m, InfoMessage(15));
    // Ending with the ';' of field 2: fields 3..14 keep their texts.
    Feed(*m, "2330;N;a;b;c;");
    EXPECT_STREQ(m->Field(2), "c");
    EXPECT_STREQ(m->Field(3), "f3");
    // Text after the last ';' empties the field it would have filled.
    Feed(*m, "2330;N;x;tail");
    EXPECT_STREQ(m->Field(0), "x");
    EXPECT_STREQ(m->Field(1), "");
    EXPECT_STREQ(m->Field(2), "c");
    // A name not closed by ';' changes only the code, and nothing is drawn.
    drawing.ClearCalls();
    Feed(*m, "2330;NoEnd");
    EXPECT_STREQ(m->Name(), "N");
    EXPECT_TRUE(drawing.Calls().empty());
    // Over-long name and field are cut to their fields.
    Feed(*m, "2330;" + std::string(40, 'n') + ";" + std::string(300, 'v') + ";");
    EXPECT_EQ(std::strlen(m->Name()), 15u);
    EXPECT_EQ(std::strlen(m->Field(0)), 199u);
}

TEST_F(StockMsgTest, CodeAndNameOnlyEmptiesFieldZeroAndWritesTheCache)
{
    flags.SaveCaches = 1;
    auto m = Make();
    Feed(*m, InfoMessage(15));
    drawing.ClearCalls();
    Feed(*m, "2330;N;");
    EXPECT_STREQ(m->Field(0), "");
    EXPECT_STREQ(m->Field(1), "f1");
    EXPECT_FALSE(drawing.Texts().empty());
    QFile f(dir.filePath(QStringLiteral("STOCK_MSG/2330")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    ASSERT_EQ(bytes.size(), 3008);
    EXPECT_EQ(bytes.left(8), QByteArray("\x29\x5C\x8F\xC2\xF5\x28\xF0\x3F", 8));
    EXPECT_EQ(std::string(bytes.constData() + 8 + 200), "f1");
}

TEST_F(StockMsgTest, EmptyCodeShowsOnlyTheBackground)
{
    ImageCanvas image(120, 80);
    C_STOCK_MSG m(image, services);
    m.SetFontSize(10);
    m.Refresh();
    const QImage& px = image.Pixels();
    bool allBack = true;
    for (int y = 0; y < px.height(); ++y)
        for (int x = 0; x < px.width(); ++x)
            allBack = allBack && image.Pixel(x, y) == m.BackColor();
    if (!allBack)
        px.save(QStringLiteral("StockMsgEmptyCode.png"));
    EXPECT_TRUE(allBack);
}

TEST_F(StockMsgTest, TooNarrowPagesDrawOnlyTitleAndBands)
{
    RecordingCanvas page(12, 400);
    RecordingCanvas draw(12, 400);
    C_STOCK_MSG m(page, services, &draw);
    m.SetFontSize(10);
    const std::string msg = InfoMessage(15);
    m.OnPageData(msg.c_str(), msg.size(), "2330");
    const auto outs = draw.CallsOf(CanvasOp::TextOut);
    ASSERT_EQ(outs.size(), 4u); // title and three bands
    // Each undrawn line still counts one line: the third band lies 1 + 3 + 4 lines down.
    EXPECT_EQ(outs[3].points[0].y, 15 + 2 + (1 + 3 + 1 + 4) * 15);
}

// A page of 200 columns or more drew no labelled line at all; it wraps at
// 199 columns instead, so a maximised window shows every field.
TEST_F(StockMsgTest, WidePageFaultFieldsAreDrawnAt200ColumnsAndMore)
{
    for (int width : {200 * 6, 1200 * 6}) {
        SCOPED_TRACE(width);
        RecordingCanvas page(width, 400);
        RecordingCanvas draw(width, 400);
        C_STOCK_MSG m(page, services, &draw);
        m.SetFontSize(10);
        const std::string msg = InfoMessage(13) + std::string(190, 'x') + ";";
        m.OnPageData(msg.c_str(), msg.size(), "2330");
        const auto outs = draw.CallsOf(CanvasOp::TextOut);
        // Title, three bands, fields 0 to 12 on a line each, and field 13:
        // its 18-byte label and 190 bytes cut at 199 bytes into two lines.
        ASSERT_EQ(outs.size(), 4u + 13u + 2u);
        EXPECT_EQ(outs.back().text, QString(9, QLatin1Char('x')));
    }
}

TEST_F(StockMsgTest, ChinaTitleAndLabels)
{
    flags.ChinaMarket = 1;
    auto m = Make();
    std::string msg = "0600000;" + EncodeLegacy("浦发", LegacyEncoding::Gbk).toStdString() + ";a;";
    m->OnPageData(msg.c_str(), msg.size(), "0600000");
    const auto outs = drawing.CallsOf(CanvasOp::TextOut);
    ASSERT_GE(outs.size(), 3u);
    const QString expected = QStringLiteral("(%1)600000 浦发").arg(QString::fromUtf8(MarketLabel('0', true)));
    EXPECT_EQ(outs[0].text, expected);
    EXPECT_EQ(outs[1].text, QString::fromUtf8("参考解盘"));
    EXPECT_EQ(outs[2].text, QString::fromUtf8("    参考买卖信息：a"));
}

TEST_F(StockMsgTest, OfflineCacheByLengthAndVersion)
{
    flags.SaveCaches = 1;
    {
        auto m = Make();
        Feed(*m, InfoMessage(15));
    }
    const QString path = dir.filePath(QStringLiteral("STOCK_MSG/2330"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray good = f.readAll();
    f.close();

    auto m = Make();
    m->Clear();
    m->LoadCache("2330");
    EXPECT_STREQ(m->Field(13), "f13");
    EXPECT_EQ(std::string(m->Name()), "TSMC"); // from the all-stock table

    auto rewrite = [&](const QByteArray& bytes) {
        QFile w(path);
        ASSERT_TRUE(w.open(QIODevice::WriteOnly | QIODevice::Truncate));
        w.write(bytes);
    };
    QByteArray otherVersion = good;
    otherVersion[0] = 0;
    for (const QByteArray& bad : {good.left(3007), good + QByteArray(1, 'x'), otherVersion}) {
        SCOPED_TRACE(bad.size());
        rewrite(bad);
        drawing.ClearCalls();
        m->Clear();
        m->LoadCache("2330");
        EXPECT_STREQ(m->Field(0), "");
        // Title, bands and labels are still drawn.
        EXPECT_EQ(drawing.CallsOf(CanvasOp::TextOut).size(), 18u);
    }
    // Unknown code or one that cannot name a file: nothing is drawn.
    drawing.ClearCalls();
    m->LoadCache("9999");
    m->LoadCache("../x");
    EXPECT_TRUE(drawing.Calls().empty());
}

} // namespace

namespace {

TEST(StockMsgViewTest, ClearSizesThePageImageToItsView)
{
    ImageCanvas image(10, 10);
    TestPageView widget(image);
    widget.Resize(200, 120);
    C_STOCK_MSG m(widget);
    m.SetFontSize(10);
    EXPECT_TRUE(m.Clear());
    m.Refresh();
    EXPECT_EQ(image.Width(), 200);
    EXPECT_EQ(image.Pixel(150, 100), m.BackColor());
}

// A file whose fields fill their 200 bytes without a NUL: each field is cut
// to 199 bytes and ends in a NUL, nothing is read past it.
TEST_F(StockMsgTest, OfflineCacheWithoutNulsKeepsEveryFieldTerminated)
{
    QByteArray bytes(8, '\0');
    const double version = 1.01;
    std::memcpy(bytes.data(), &version, 8);
    for (int i = 0; i < 15; ++i)
        bytes += QByteArray(200, static_cast<char>('a' + i));
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("STOCK_MSG")));
    QFile f(dir.filePath(QStringLiteral("STOCK_MSG/2330")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    f.close();
    auto m = Make();
    m->Clear();
    m->LoadCache("2330");
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(std::string(m->Field(i)), std::string(199, static_cast<char>('a' + i))) << i;
    // The drawn field 0 is its label and the 199 bytes, wrapped.
    QString shown;
    for (const CanvasCall& call : drawing.CallsOf(CanvasOp::TextOut))
        if (call.text.contains(QLatin1Char('a')))
            shown += call.text;
    EXPECT_EQ(shown.count(QLatin1Char('a')), 199);
}

} // namespace

namespace {

// The page on a view: its image takes the view's width and at least the height
// every line needs, which the view keeps as its minimum; a resize of a shown
// view to another size draws the page again, and the engine lets go of the
// view's resizes when it goes. A view whose window is gone is left alone.
TEST_F(StockMsgTest, PageOnAViewFollowsItsSizeAndKeepsItsLinesTall)
{
    ImageCanvas image(10, 10);
    TestPageView view(image);
    view.Resize(320, 60);
    auto m = std::make_unique<C_STOCK_MSG>(view, services);
    m->SetFontSize(10);
    ASSERT_TRUE(view.onResize);
    Feed(*m, InfoMessage(15));
    EXPECT_EQ(image.Width(), 320);
    EXPECT_GT(view.minimumHeight, 60);
    EXPECT_EQ(image.Height(), view.minimumHeight);
    const int tall = view.minimumHeight;

    // Shown and resized: drawn again at the new width, with more lines as they wrap.
    view.Resize(160, 60);
    EXPECT_EQ(image.Width(), 160);
    EXPECT_GE(view.minimumHeight, tall);
    // Hidden: a resize draws nothing.
    view.shown = false;
    view.Resize(240, 60);
    EXPECT_EQ(image.Width(), 160);
    // A view taller than the lines: the image fills it.
    view.shown = true;
    view.Resize(240, 4000);
    EXPECT_EQ(image.Height(), 4000);

    // Gone: the page no longer touches the view; its own image size is taken instead.
    view.present = false;
    const int minimum = view.minimumHeight;
    m->Refresh();
    EXPECT_EQ(view.minimumHeight, minimum);
    EXPECT_EQ(image.Height(), 4000);
    view.present = true;
    m.reset();
    EXPECT_FALSE(view.onResize);
}

} // namespace
