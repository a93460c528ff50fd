/*
 * Finds pixel runs by key, first in a small table of recent shapes, then in the kind's hash map.
 * Table slots point at runs stored inside the map, which stay put as it grows. The two must
 * therefore be emptied together.
 */
#include "platform/KeptShapes.h"

void ShapeKey::Append(std::initializer_list<int> more)
{
    for (int v : more)
        values[size++] = v;
}

void ShapeKey::AppendRounding(std::int64_t v, std::int64_t reach)
{
    const std::int64_t lo = v - reach, hi = v + reach;
    auto log2 = [](std::int64_t x) { return 63 - __builtin_clzll(static_cast<unsigned long long>(x)); };
    // The added 1 keeps a range code nonzero, since a leading 0 marks an exact value: v 100 with
    // reach 10 gives {7, 0}, while v 130 spans 128 and gives {0, 130}.
    if (lo > 0 && log2(lo) == log2(hi))
        Append({log2(lo) + 1, 0});
    else if (hi < 0 && log2(-hi) == log2(-lo))
        Append({-(log2(-hi) + 1), 0});
    else
        Append({0, int(v)});
}

void KeptShapes::Table::Clear()
{
    map.clear();
    for (Recent& r : recent)
        r.runs = nullptr;
}

KeptShapes::Recent& KeptShapes::Table::SlotOf(const ShapeKey& key)
{
    std::uint32_t sum = 0;
    for (int k = 0; k < key.size; ++k)
        sum = sum * 31u + static_cast<std::uint32_t>(key.values[k]);
    return recent[(sum ^ (sum >> 11)) % recent.size()];
}

const std::vector<MaskRun>* KeptShapes::Find(Kind kind, const ShapeKey& key)
{
    Table& table = TableOf(kind);
    Recent& slot = table.SlotOf(key);
    if (slot.runs != nullptr && slot.key == key)
        return slot.runs;
    auto it = table.map.find(key.Bytes());
    if (it == table.map.end())
        return nullptr;
    slot.key = key;
    slot.runs = &it->second;
    return slot.runs;
}

const std::vector<MaskRun>& KeptShapes::Keep(Kind kind, const ShapeKey& key, std::vector<MaskRun> runs)
{
    Table& table = TableOf(kind);
    // Clearing invalidates runs handed out earlier for this kind, so it must come before the
    // insertion whose runs are returned.
    if (table.map.size() >= kMaxShapes)
        table.Clear();
    const auto it = table.map.emplace(std::string(key.Bytes()), std::move(runs)).first;
    Recent& slot = table.SlotOf(key);
    slot.key = key;
    slot.runs = &it->second;
    return it->second;
}

std::size_t KeptShapes::Size() const { return strokes_.map.size() + fills_.map.size(); }

void KeptShapes::Flush()
{
    strokes_.Clear();
    fills_.Clear();
}
