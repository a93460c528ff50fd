/*
 * Draws the message page of one stock: a title, then fourteen labelled text fields under three
 * coloured bands. OnPageData takes the texts from a server message and LoadCache takes them from a
 * file; both set code, name and texts and then call Refresh. Render measures the wrapped lines,
 * sizes and clears the image, draws the page and copies it to the target. LinesHeight and Render
 * must step through the same sections with the same line height and font, or the page height will
 * not match what is drawn. With a view the page can grow taller than the window; with a plain
 * canvas it keeps the canvas's size.
 */
#include "charts/C_STOCK_MSG.h"

#include <QGuiApplication>
#include <QPalette>

#include <algorithm>
#include <cstring>

#include "charts/DayCache.h"
#include "charts/PageCacheFile.h"
#include "charts/PayloadFields.h"
#include "charts/PageView.h"
#include "platform/LegacyText.h"
#include "platform/Palette.h"
#include "store/CodeTables.h"

namespace {

constexpr const char* kFolder = "STOCK_MSG";
constexpr TColor kTitleColor = kBlue;
constexpr TColor kTextColor = kBlack;
constexpr TColor kBandTextColor = kWhite;
constexpr TColor kRedBand = kRed;
constexpr TColor kTealBand = kTeal;
// A code in the page message must fit the 16-byte code field with room to spare.
constexpr std::size_t kMaxMessageCode = 14;
// Wrapping only makes sense between these column counts.
constexpr int kMinColumns = 3;
// WrappedLines uses this as an exclusive limit, so a line holds at most 199 columns.
constexpr int kMaxColumns = 200;

// A band and the run of fields below it. The sections cover fields 0 to 13 in order without a gap,
// and firstField indexes both the labels and the texts.
struct Section {
    BiText title;
    TColor band;
    int firstField;
    int fieldCount;
};

constexpr Section kSections[] = {
    {{"參考解盤", "参考解盘"}, kRedBand, 0, 3},
    {{"支撐壓力", "支撑压力"}, kRedBand, 3, 4},
    {{"以收盤價預測明日各項解盤", "以收盘价预测明日各项解盘"}, kTealBand, 7, 7},
};

// Labels of fields 0..13, 18 bytes each in the legacy forms so that the
// full-width colons line up in the fixed-pitch font.
constexpr BiText kLabels[14] = {
    {"    參考買賣信息：", "    参考买卖信息："}, {"        多空狀態：", "        多空状态："},
    {"        強弱狀態：", "        强弱状态："}, {"          參考價：", "          参考价："},
    {"      多空決策價：", "      多空决策价："}, {"      強弱決策價：", "      强弱决策价："},
    {"今日早場風險解盤：", "今日早场风险解盘："}, {"    參考買賣信息：", "    参考买卖信息："},
    {"        多空狀態：", "        多空状态："}, {"        強弱狀態：", "        强弱状态："},
    {"          參考價：", "          参考价："}, {"      多空決策價：", "      多空决策价："},
    {"      強弱決策價：", "      强弱决策价："}, {"明日早場風險解盤：", "明日早场风险解盘："},
};

TColor ButtonFaceColor()
{
    // The palette belongs to the application object, so a fixed light grey stands in when there is
    // none.
    if (qGuiApp == nullptr)
        return 0xF0F0F0;
    const QColor c = QGuiApplication::palette().color(QPalette::Button);
    // Red goes in the low byte and blue in the third: red 0x10, green 0x20 and blue 0x30 give
    // 0x302010.
    return static_cast<TColor>(c.red()) | (static_cast<TColor>(c.green()) << 8) |
           (static_cast<TColor>(c.blue()) << 16);
}

} // namespace

// Cuts legacy bytes into pieces of at most the given number of columns without parting a two-byte
// character. Three such characters at 5 columns give lines of 4 and 2 bytes, because the third
// would start on the fifth byte.
std::vector<QByteArray> WrapLegacyLines(const QByteArray& text, int columns)
{
    std::vector<QByteArray> lines;
    if (text.isEmpty() || columns <= 0)
        return lines;
    // A text that fits is one line as it is, even when it ends in a lead byte.
    if (text.size() <= columns)
        return {text};
    qsizetype pos = 0;
    while (pos < text.size()) {
        qsizetype n = std::min<qsizetype>(columns, text.size() - pos);
        // Walk the piece by characters: a lead byte on its last byte moves to the next piece.
        qsizetype k = 0;
        // Each piece is walked from its start because a trail byte can have a value that also
        // counts as a lead byte; looking at the last byte alone could not tell them apart.
        while (k < n) {
            if (IsLeadByte(static_cast<unsigned char>(text[pos + k]))) {
                // A piece of one byte is kept even if it is a lead byte. Shortening it to nothing
                // would stop pos from moving and the loop would never end.
                if (k == n - 1 && n > 1) {
                    n -= 1;
                    break;
                }
                k += 2;
            } else {
                k += 1;
            }
        }
        lines.push_back(text.mid(pos, n));
        pos += n;
    }
    return lines;
}

C_STOCK_MSG::C_STOCK_MSG(PageView& t, ChartServices s) : target(&t.Image()), view(&t), services(std::move(s))
{
    Construct();
    // The page's image lies in a scrolled view: when the view's scroll bar comes or
    // goes, the image gets another width and its lines wrap anew; a view grown
    // taller than the image is filled.
    t.SetOnResize([this](int w, int h) {
        // Render leaves the image at the page's size, so a resize to the size already drawn is
        // skipped. This keeps the resize that Render itself may cause from drawing the page again.
        if (offscreen && view && view->Shown() && (w != offscreen->Width() || h != offscreen->Height()))
            Render();
    });
}

// Without a view there is no resize callback and no content height: the page takes the width and
// height of the target canvas.
C_STOCK_MSG::C_STOCK_MSG(Canvas& t, ChartServices s, Canvas* d) : target(&t), drawing(d), services(std::move(s))
{
    Construct();
}

void C_STOCK_MSG::Construct()
{
    version = STOCK_MSG_VERSION;
    // The image starts empty and gets its size in ClearCanvas, which every Render calls before it
    // draws.
    offscreen = std::make_unique<ImageCanvas>(0, 0);
    const MODE_FLAGS& f = services.Flags();
    const QString face = QString::fromUtf8(f.FontName, static_cast<int>(FieldLength(f.FontName, sizeof f.FontName)));
    if (!face.isEmpty())
        offscreen->Font.Name = face;
    std::memset(code, 0, sizeof code);
    std::memset(name, 0, sizeof name);
    std::memset(texts, 0, sizeof texts);
    backColor = ButtonFaceColor();
}

C_STOCK_MSG::~C_STOCK_MSG()
{
    // The callback holds a pointer to this object, so it has to be removed if the view outlives
    // the page.
    if (view)
        view->SetOnResize(nullptr);
}

int C_STOCK_MSG::PageWidth() const
{
    return view ? view->Width() : target->Width();
}

// A page image shown by a view is as tall as every line needs, and at least as tall as the view.
int C_STOCK_MSG::PageHeight() const
{
    // With content 520 high in a view of 300 the page is 520 high; with content of 200 it is 300,
    // so the background fills the view.
    return view ? std::max(view->Height(), contentHeight) : target->Height();
}

QString C_STOCK_MSG::Decode(const char* bytes, std::size_t size) const
{
    return DecodeLegacy(bytes, size, LegacyEncodingFor(services.China()));
}

void C_STOCK_MSG::OnPageData(const char* message, std::size_t length, const char* filterCode)
{
    if (message == nullptr)
        return;
    char c[16];
    std::size_t pos = 0;
    // After a successful read pos stands just past the code's separator, so pos - 1 is the length
    // of the code.
    if (!ReadPayloadCode(message, length, c, pos, services.Flags()) || pos - 1 > kMaxMessageCode)
        return;
    // A message for a stock other than the requested one is dropped before anything is changed. A
    // null filter counts as an empty code.
    if (std::strcmp(c, filterCode != nullptr ? filterCode : "") != 0)
        return;
    // Only stocks of the all-stock table are shown.
    char known[16] = {};
    // The table is asked only whether the code exists; the name shown comes from the message,
    // while LoadCache takes it from the table.
    if (!services.findStockName || !services.findStockName(c, known))
        return;
    std::memcpy(code, c, sizeof code);

    bool ended = false;
    std::size_t n = PayloadTokenLength(message, length, pos, ended);
    if (!ended)
        return; // the page is not drawn
    CopyPayloadText(name, sizeof name, message + pos, n);
    pos += n + 1;

    for (std::int32_t i = 0; i < STOCK_MSG_FIELDS; ++i) {
        std::memset(texts[i], 0, STOCK_MSG_FIELD_SIZE);
        n = PayloadTokenLength(message, length, pos, ended);
        if (!ended)
            break;
        CopyPayloadText(texts[i], STOCK_MSG_FIELD_SIZE, message + pos, n);
        pos += n + 1;
        // A message that ends right after a separator has no further field to read.
        if (pos >= length)
            break;
    }
    Refresh();
    if (services.Flags().SaveCaches == 1)
        SaveCache();
}

bool C_STOCK_MSG::Clear()
{
    // Only the texts are emptied. The code and name stay, so a later Render still draws the title
    // and the labels.
    for (auto& field : texts)
        field[0] = '\0';
    ClearCanvas();
    return offscreen != nullptr;
}

void C_STOCK_MSG::ClearCanvas()
{
    if (!offscreen)
        return;
    // The colour is read again at each clearing, so the page follows a changed palette.
    backColor = ButtonFaceColor();
    Canvas& c = Drawing();
    c.Font.Size = fontSize - 1;
    const int w = std::max(0, PageWidth());
    const int h = std::max(0, PageHeight());
    // The view's image and the offscreen image get the same size, so that Render can copy one onto
    // the other whole.
    if (view)
        view->SizeImage(w, h);
    offscreen->Resize(w, h);
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = backColor;
    c.FillRect(0, 0, c.Width(), c.Height());
}

void C_STOCK_MSG::DrawSectionBand(const QString& title, TColor colour, int y)
{
    Canvas& c = Drawing();
    const TColor remembered = c.Font.Color;
    c.Font.Color = kBandTextColor;
    c.Font.Bold = true;
    const int t = c.TextHeight(QStringLiteral("日"));
    const int w = c.Width();
    c.Brush.Style = BrushStyle::Solid;
    c.Brush.Color = colour;
    c.FillRect(0, y - 1, w, y + t + 1);
    // The title is centred: on a page 400 wide, a title 96 wide starts at 152.
    c.TextOut((w - c.TextWidth(title)) / 2, y, title);
    c.Font.Bold = false;
    // The field lines that follow need the page's background, the plain weight and the earlier
    // font colour back.
    c.Brush.Color = backColor;
    c.Font.Color = remembered;
}

std::vector<QByteArray> C_STOCK_MSG::WrappedLines(const QByteArray& text)
{
    // In the fixed-pitch font a digit is one column and a two-byte character takes two, so columns
    // can be counted in bytes. A page 400 wide with digits of 8 gives 50 columns; one 2000 wide
    // gives 250, cut to 199.
    const int digit = Drawing().TextWidth(QStringLiteral("1"));
    // A page wider than the longest field still wraps at the longest field:
    // every line is drawn, however wide the window.
    const int columns = std::min(digit > 0 ? PageWidth() / digit : 0, kMaxColumns - 1);
    if (columns < kMinColumns || text.isEmpty())
        return {};
    return WrapLegacyLines(text, columns);
}

QByteArray C_STOCK_MSG::FieldLine(int field) const
{
    // The label is turned into legacy bytes to match the stored text, so both are wrapped
    // together. At 50 columns an 18-byte label leaves 32 bytes for text on the first line.
    QByteArray line = EncodeLegacy(Pick(TextRule::M, kLabels[field], services.Flags()), LegacyEncodingFor(services.China()));
    line.append(texts[field], static_cast<qsizetype>(FieldLength(texts[field], STOCK_MSG_FIELD_SIZE)));
    return line;
}

int C_STOCK_MSG::LinesHeight(int lineHeight)
{
    // The title takes one line and 2 pixels, each band one line and each field at least one. With
    // a line height of 19 and no wrapping that is 21 + 3 * 19 + 14 * 19 = 344.
    int y = lineHeight + 2;
    for (const Section& s : kSections) {
        y += lineHeight;
        for (int f = s.firstField; f < s.firstField + s.fieldCount; ++f)
            y += std::max<int>(1, static_cast<int>(WrappedLines(FieldLine(f)).size())) * lineHeight;
    }
    return y;
}

std::int32_t C_STOCK_MSG::DrawWrapped(int x, int y, const QByteArray& text, int lineHeight)
{
    Canvas& c = Drawing();
    const std::vector<QByteArray> lines = WrappedLines(text);
    // A field that yields no lines still takes one row, as LinesHeight also counts it.
    if (lines.empty())
        return 1;
    for (const QByteArray& line : lines) {
        c.TextOut(x, y, Decode(line.constData(), static_cast<std::size_t>(line.size())));
        y += lineHeight;
    }
    return static_cast<std::int32_t>(lines.size());
}

void C_STOCK_MSG::Render()
{
    // Starting from 0 makes a page without a code only as tall as its view.
    contentHeight = 0;
    if (offscreen && view && code[0] != '\0') {
        Canvas& c = Drawing();
        c.Font.Size = fontSize - 1;
        c.Font.Bold = false;
        // Measured before ClearCanvas, which sizes the image from this height, and with the same
        // size and plain weight that the lines are drawn in.
        contentHeight = LinesHeight(c.TextHeight(QStringLiteral("日")) + 3);
    }
    ClearCanvas();
    if (!offscreen)
        return;
    Canvas& c = Drawing();
    if (code[0] != '\0') {
        c.Font.Bold = false;
        const int h = c.TextHeight(QStringLiteral("日")) + 3;
        const QString shownName = services.DecodeText(name, sizeof name);
        QString title;
        // In the China market the first character of the code is shown as a market label and the
        // rest as the code itself.
        if (services.China())
            title = QStringLiteral("(%1)%2 %3")
                        .arg(QString::fromUtf8(MarketLabel(code[0], true)), QString::fromLatin1(code + 1), shownName);
        else
            title = QStringLiteral("%1 %2").arg(QString::fromLatin1(code), shownName);
        // The title is two points larger. The size is put back afterwards because the wrapping
        // measures digits in the current font.
        const int size = c.Font.Size;
        c.Font.Bold = true;
        c.Font.Size = size + 2;
        c.Font.Color = kTitleColor;
        c.Brush.Color = backColor;
        // The title is aligned to the right edge, so its width is measured after the bold weight
        // and larger size are set.
        c.TextOut(c.Width() - c.TextWidth(title), 0, title);
        c.Font.Size = size;
        c.Font.Color = kTextColor;
        c.Font.Bold = false;

        const int x = 0;
        int y = h + 2;
        for (const Section& s : kSections) {
            DrawSectionBand(QString::fromUtf8(Pick(TextRule::M, s.title, services.Flags())), s.band, y);
            y += h;
            for (int f = s.firstField; f < s.firstField + s.fieldCount; ++f)
                y += DrawWrapped(x, y, FieldLine(f), h) * h;
        }
    }
    const Rect whole{0, 0, c.Width(), c.Height()};
    target->CopyRect(Rect{0, 0, target->Width(), target->Height()}, c, whole);
    // Last, as it may resize the view at once.
    if (view && view->MinimumHeight() != contentHeight)
        view->SetMinimumHeight(contentHeight);
}

bool C_STOCK_MSG::SaveCache()
{
    // An empty path means that no file can be named for this code, and nothing is written.
    const std::string path = PageCachePath(services.DataDir(), kFolder, code);
    if (path.empty())
        return false;
    std::vector<unsigned char> bytes(STOCK_MSG_FILE_SIZE);
    std::memcpy(bytes.data(), &version, sizeof version);
    std::memcpy(bytes.data() + 8, texts, sizeof texts);
    return WritePageCacheFile(path, bytes);
}

void C_STOCK_MSG::LoadCache(const char* c)
{
    // The length check keeps the copy below within the code field, including its closing zero.
    if (c == nullptr || std::strlen(c) >= sizeof code)
        return;
    std::memset(code, 0, sizeof code);
    std::strcpy(code, c);
    char n[16] = {};
    if (!services.findStockName || !services.findStockName(code, n))
        return;
    // The name is closed here, whatever the lookup wrote into the last byte.
    n[15] = '\0';
    std::memcpy(name, n, sizeof name);
    const std::string path = PageCachePath(services.DataDir(), kFolder, code);
    if (path.empty())
        return;
    std::vector<unsigned char> bytes;
    bool opened = false;
    const bool read = ReadPageCacheFile(path, STOCK_MSG_FILE_SIZE, bytes, &opened);
    // Without a file there is no redraw; a file that opens but is refused still leads to Refresh
    // below.
    if (!opened)
        return;
    // Only a file of exactly the format's length and version is taken; any
    // other keeps the fields as they are, and the title and labels are still drawn.
    std::size_t records = 0;
    if (read && PageCacheRecordCount(bytes.data(), bytes.size(), version, sizeof version, sizeof texts, 1, records)
        && records == 1) {
        // The texts are replaced in one copy after the checks, and each is then closed because the
        // file's bytes need not end in a zero.
        std::memcpy(texts, bytes.data() + sizeof version, sizeof texts);
        for (auto& field : texts)
            field[STOCK_MSG_FIELD_SIZE - 1] = '\0';
    }
    Refresh();
}
