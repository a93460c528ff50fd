// The stock window's overlay switches of the decision charts, the hints of
// its buttons, and the switches stored per window number.
#include "platform/MessageService.h"
#include "store/Register.h"
#include "windows/ClientAP.h"

#include <cstdio>

void TFormClient::UpdateButtonHints()
{
    const bool gb = ModeFlags.GbTexts != 0;
    for (int i = 0; i < ClientForm::kSelectorCount; ++i) {
        const BiText& hint = ClientTexts::SelectorHints[i];
        ui.Selector(i)->SetHint(gb ? (hint.cn != nullptr ? QString::fromUtf8(hint.cn) : QString())
                                   : QString::fromUtf8(hint.tw));
    }
    ui.ToolButtonAddUserStock->SetHint(QString::fromUtf8(Pick(TextRule::G, ClientTexts::AddUserStock)));
    ui.ToolButtonNameList->SetHint(QString::fromUtf8(
        Pick(TextRule::G, ui.ToolButtonNameList->Down() ? ClientTexts::NameListDown : ClientTexts::NameListUp)));
    for (int i = 0; i < ClientForm::kOverlayCount; ++i) {
        FormToolButton* b = ui.OverlayButton(i);
        b->SetHint(QString::fromUtf8(
            Pick(TextRule::G, b->Down() ? ClientTexts::OverlayDownHints[i] : ClientTexts::OverlayUpHints[i])));
    }
}

bool TFormClient::ChartsPresent() const
{
    return Engine(ClientPage::DayK) != nullptr && Engine(ClientPage::Min10K) != nullptr &&
           Engine(ClientPage::Min20K) != nullptr;
}

void TFormClient::ApplyOverlay(int overlay, bool down)
{
    const std::uint8_t on = down ? 1 : 0;
    for (ClientPage page : {ClientPage::DayK, ClientPage::Min10K, ClientPage::Min20K}) {
        StockPageEngine* engine = Engine(page);
        K_CHAR_FRAME_INFO* frame = engine != nullptr ? engine->Frame() : nullptr;
        if (frame == nullptr)
            continue;
        switch (overlay) {
        case ClientForm::PriceLine: frame->PriceLine = on; break;
        case ClientForm::BuySellMark: frame->BuySellMark = on; break;
        case ClientForm::Decision: frame->Decision = on; break;
        case ClientForm::Trend: frame->Trend = on; break;
        case ClientForm::StorageMark: frame->StorageMark = on; break;
        case ClientForm::EnergyMark: frame->EnergyMark = on; break;
        case ClientForm::BarTrend: frame->BarTrend = on; break;
        default: break;
        }
    }
}

void TFormClient::ToolButtonPriceLineClick(FormToolButton* sender)
{
    // Only a window with the three decision charts has overlays.
    if (!ChartsPresent())
        return;
    // The pressed button switches its overlay on every chart and marks itself.
    int overlay = -1;
    for (int i = 0; i < ClientForm::kOverlayCount; ++i)
        if (ui.OverlayButton(i) == sender)
            overlay = i;
    if (overlay >= 0) {
        Beep(0);
        ApplyOverlay(overlay, sender->Down());
        sender->SetMarked(sender->Down());
    }
    // Every chart redraws, and the hints follow the buttons' new state.
    Engine(ClientPage::DayK)->Refresh();
    Engine(ClientPage::Min10K)->Refresh();
    Engine(ClientPage::Min20K)->Refresh();
    PostSelf(UM_UPDATE_HINTS);
}

void TFormClient::LoadWindowSettings()
{
    if (ChartsPresent()) {
        char key[64];
        std::snprintf(key, sizeof key, REG_KEY_WINDOW_FORMAT, Tag);
        C_REGISTER settings(key);
        for (int i = 0; i < ClientForm::kOverlayCount; ++i) {
            const auto value = settings.ReadText(ClientTexts::OverlayValues[i]);
            // A window without stored settings shows every layer.
            if (!value || *value == "1") {
                ui.OverlayButton(i)->SetDown(true);
                ToolButtonPriceLineClick(ui.OverlayButton(i));
            }
        }
        UpdateButtonHints();
    }
    // Also without the charts: no two windows share one quote cache file.
    if (StockPageEngine* quote = Engine(ClientPage::Quote))
        quote->SetWindowNumber(Tag);
}

void TFormClient::SaveWindowSettings()
{
    if (!ChartsPresent())
        return;
    char key[64];
    std::snprintf(key, sizeof key, REG_KEY_WINDOW_FORMAT, Tag);
    C_REGISTER settings(key);
    for (const char* value : ClientTexts::OverlayValues)
        settings.WriteString(value, "0");
    for (int i = 0; i < ClientForm::kOverlayCount; ++i)
        if (ui.OverlayButton(i)->Down())
            settings.WriteString(ClientTexts::OverlayValues[i], "1");
}
