#pragma once
// The widget of a stock window's form that shows a page: the image or grid its
// engine draws on.
#include "forms/ClientForm.h"
#include "windows/StockPageEngine.h"

#include <QWidget>

inline QWidget* PageWidget(const ClientForm& form, ClientPage page)
{
    switch (page) {
    case ClientPage::Quote: return form.StringGridQuote;
    case ClientPage::Tick: return form.ImageTick;
    case ClientPage::DayK: return form.ImageDayK;
    case ClientPage::Min20K: return form.Image20MinK;
    case ClientPage::Min10K: return form.Image10MinK;
    case ClientPage::Msg: return form.ImageMsg;
    case ClientPage::Trading: return form.StringGridTrading;
    }
    return nullptr;
}
