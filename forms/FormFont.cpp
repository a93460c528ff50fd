/*
 * Makes the user-interface font and registers the installed faces that stand in for its names;
 * each request registers them first, before the font is built.
 */
#include "forms/FormFont.h"

#include <QWidget>

namespace {
void AddSubstitutions()
{
    // A static initialiser runs once per process, so repeated calls do not register the list
    // again.
    static const bool done = [] {
        const QStringList cjk = {QStringLiteral("WenQuanYi Zen Hei Mono"), QStringLiteral("WenQuanYi Zen Hei"),
                                 QStringLiteral("Noto Sans Mono CJK TC"), QStringLiteral("Noto Sans Mono CJK SC"),
                                 QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Noto Sans CJK SC")};
        QFont::insertSubstitutions(QString::fromUtf8("宋体"), cjk);
        QFont::insertSubstitutions(QString::fromUtf8("細明體"), cjk);
        return true;
    }();
    (void)done;
}
} // namespace

QFont FormFont(const MODE_FLAGS& flags, int points)
{
    AddSubstitutions();
    // A face named in the flags wins; only an empty name falls back to the market's face.
    QFont font(QString::fromUtf8(flags.FontName[0] != '\0'
                                     ? flags.FontName
                                     : (flags.ChinaMarket ? "宋体" : "細明體")));
    font.setPointSize(points);
    font.setFixedPitch(true);
    return font;
}

void ApplyFormFont(QWidget* form, const MODE_FLAGS& flags, int points)
{
    if (form != nullptr)
        form->setFont(FormFont(flags, points));
}
