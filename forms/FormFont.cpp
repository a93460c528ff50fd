/*
 * Builds the forms' font from the mode flags and sets it on a widget. Every font made here comes
 * after a one-time registration of Qt substitution lists for four CJK face names.
 */
#include "forms/FormFont.h"

#include "platform/Canvas.h"

#include <QWidget>

namespace {
void AddSubstitutions()
{
    // The static initialiser runs the registration once per process; later calls skip it.
    static const bool done = [] {
        // The forms show the face the canvas draws the same names in, then
        // other CJK faces for characters it lacks.
        const QStringList others = {QStringLiteral("WenQuanYi Zen Hei Mono"), QStringLiteral("WenQuanYi Zen Hei"),
                                    QStringLiteral("Noto Sans Mono CJK TC"), QStringLiteral("Noto Sans Mono CJK SC"),
                                    QStringLiteral("Noto Sans CJK TC"), QStringLiteral("Noto Sans CJK SC")};
        for (const char* face : {"宋体", "細明體", "新宋体", "新細明體"}) {
            const QString name = QString::fromUtf8(face);
            QStringList faces = others;
            // Drops the canvas face from the fallbacks first, so it is not listed twice once it
            // leads.
            faces.removeAll(CanvasFontFamily(name));
            faces.prepend(CanvasFontFamily(name));
            QFont::insertSubstitutions(name, faces);
        }
        return true;
    }();
    (void)done;
}
} // namespace

QFont FormFont(const MODE_FLAGS& flags, int points)
{
    AddSubstitutions();
    // A non-empty FontName wins over the market's default face.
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
