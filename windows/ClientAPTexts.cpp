// The stock window's texts: hints of its buttons and the registry names of
// its overlay switches.
#include "windows/ClientAP.h"


const BiText ClientTexts::SelectorHints[ClientForm::kSelectorCount] = {
    {"自選股", "自选股"},
    {"參考買進股", "参考买进股"},
    {"參考賣出股", "参考卖出股"},
    {"參考獲利金額前100排名股", "参考获利金额前100排名股"},
    {"參考獲利比率前100排名股", "参考获利比率前100排名股"},
    {"能量力道正向30名股", nullptr},
    {"能量力道負向30名股", nullptr},
    {"即時能量力道正向30名股", nullptr},
    {"即時能量力道負向30名股", nullptr},
    {"盤後參考買進選股", nullptr},
    {"盤後參考賣出選股", nullptr},
    {"即時參考買進選股", nullptr},
    {"即時參考賣出選股", nullptr},
    {"顯示所有股名", "显示所有股名"},
};

const BiText ClientTexts::OverlayDownHints[ClientForm::kOverlayCount] = {
    {"關閉-價位線", "关闭-价位线"},         {"關閉-買賣標記", "关闭-买卖标记"},     {"關閉-決策價線", "关闭-决策价线"},
    {"關閉-導航線", "关闭-导航线"},         {"關閉-能量平均線", "关闭-能量平均线"}, {"關閉-澄峰能量線", "关闭-澄峰能量线"},
    {"關閉-多空趨勢線", "关闭-多空趋势线"},
};
const BiText ClientTexts::OverlayUpHints[ClientForm::kOverlayCount] = {
    {"打開-價位線", "打开-价位线"},         {"打開-買賣標記", "打开-买卖标记"},     {"打開-決策價線", "打开-决策价线"},
    {"打開-導航線", "打开-导航线"},         {"打開-能量平均線", "打开-能量平均线"}, {"打開-澄峰能量線", "打开-澄峰能量线"},
    {"打開-多空趨勢線", "打开-多空趋势线"},
};
const char* const ClientTexts::OverlayValues[ClientForm::kOverlayCount] = {
    "ShowCursorPrice", "ShowBSInfo", "ShowDecision", "ShowTrend", "ShowStorageMark", "ShowEnergy", "ShowBarTrend"};
