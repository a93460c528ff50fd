#pragma once
// Shared pieces of the list tests: the test environment (its data folder
// holds the caches), and recorders of what the lists post and call.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/StockList.h"
#include "store/CacheStore.h"
#include "store/Common.h"
#include "support/TestEnvironment.h"

struct SlotCall {
    std::string code, name;
    int n;
};

class ListTest : public ::testing::Test {
protected:
    ListTest()
    {
        lists.CacheFolder = env.MadeDataPath();
        lists.hooks.SetSlot = [this](const char* code, const char* name, int n) { slotCalls.push_back({code, name, n}); };
        lists.hooks.PostToClients = [this](UINT msg) { toClients.push_back(msg); };
        lists.hooks.PostToMainWindow = [this](UINT msg) { toMain.push_back(msg); };
        lists.hooks.SendUserStocks = [this] { ++sends; };
        lists.hooks.StockListReady = [this] { ++ready; };
    }

    // Writes a list cache as the receive path does.
    void WriteCache(ListCache which, const std::string& content)
    {
        WriteScrambledFile(lists.CachePath(which).c_str(), content.data(), static_cast<std::int32_t>(content.size()));
    }
    void Load(const std::string& payload) { lists.LoadStockNames(payload.data(), static_cast<int>(payload.size())); }
    void LoadTail(const std::string& tail) { lists.LoadUserStocks(tail.data(), static_cast<int>(tail.size())); }
    std::vector<std::string> Codes() const
    {
        std::vector<std::string> out;
        for (const STOCK_ENTRY& e : lists.AllStocks)
            out.push_back(e.code);
        return out;
    }
    std::vector<std::string> SlotCodes() const
    {
        std::vector<std::string> out;
        // Empty slots are left out, so an index in the result is not a slot number: slots A,
        // empty, B give A, B.
        for (const STOCK_ENTRY& e : lists.UserStockSlots)
            if (!IsEmptySlot(e))
                out.push_back(e.code);
        return out;
    }
    bool Posted(const std::vector<UINT>& to, UINT msg) const
    {
        return std::find(to.begin(), to.end(), msg) != to.end();
    }

    TestEnvironment env;
    StockList lists;
    std::vector<SlotCall> slotCalls;
    std::vector<UINT> toClients;
    std::vector<UINT> toMain;
    int sends = 0;
    int ready = 0;
};

// Big5 bytes of a few names.
inline const std::string kBig5Tsmc = "\xA5\x78\xBF\x6E\xB9\x71";         // 台積電
inline const std::string kBig5Eight = "\xA4\x40\xA4\x47\xA4\x54\xA5\x7C\xA4\xAD\xA4\xBB\xA4\x43\xA4\x4B"; // 一二三四五六七八
