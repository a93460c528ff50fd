#pragma once
// The wide strokes and polygon interiors that the canvas keeps as pixel runs.
//
// Shapes are rasterised relative to their first point, so the same shape
// anywhere on the canvas (a column's round end, a marker's arrow) is one
// rasterisation. Only small shapes are kept, and only a bounded number.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// One row's run of covered pixels, [dx0, dx1) on row dy, relative to a shape's anchor.
struct MaskRun {
    int dy, dx0, dx1;
};

// A shape's name among the kept ones: its numbers. Strokes and polygons of
// more points than a name holds are not kept (the pages draw none).
struct ShapeKey {
    static constexpr std::size_t kMaxStrokePoints = 8;
    static constexpr std::size_t kMaxFillPoints = 24;
    int size = 0;
    int values[2 + 6 * kMaxStrokePoints];
    static_assert(2 * kMaxFillPoints <= 2 + 6 * kMaxStrokePoints);

    void Append(std::initializer_list<int> more);
    // Appends what Qt's rounding near v depends on: the power-of-two range and
    // sign that every value within reach of v shares, or v itself when they
    // span two ranges (a shape there is only reused at the same coordinate).
    void AppendRounding(std::int64_t v, std::int64_t reach);

    std::string_view Bytes() const
    {
        return {reinterpret_cast<const char*>(values), static_cast<std::size_t>(size) * sizeof(int)};
    }
    bool operator==(const ShapeKey& other) const { return Bytes() == other.Bytes(); }
};

class KeptShapes {
public:
    enum class Kind { Stroke, Fill };
    // A shape is kept when the box of its pixels holds at most this many.
    static constexpr std::int64_t kMaxPixels = 1 << 16;
    // Strokes and fills are kept apart, each up to this many; when one kind
    // is full, all of that kind are let go.
    static constexpr std::size_t kMaxShapes = 512;

    // The runs kept under key, or null.
    const std::vector<MaskRun>* Find(Kind kind, const ShapeKey& key);
    // Keeps the runs of a shape not kept yet under key, and gives them back.
    const std::vector<MaskRun>& Keep(Kind kind, const ShapeKey& key, std::vector<MaskRun> runs);

    // The number of shapes kept, strokes and fills.
    std::size_t Size() const;
    // Lets go of every kept shape: the next drawing of each makes it afresh.
    void Flush();

    // Every shape drawn through a coverage mask over the whole visible box
    // and none kept: the slow form whose pixels the kept ones reproduce.
    bool Reference = false;

private:
    // The key's bytes are looked up as they lie, without a string made for it.
    struct KeyBytesHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view bytes) const { return std::hash<std::string_view>{}(bytes); }
    };
    // A page draws a few shapes hundreds of times (a column's two round
    // ends), so a small table of the last shapes, picked by a cheap sum of the
    // key, answers most calls before the map is asked.
    struct Recent {
        ShapeKey key;
        const std::vector<MaskRun>* runs = nullptr;
    };
    struct Table {
        std::unordered_map<std::string, std::vector<MaskRun>, KeyBytesHash, std::equal_to<>> map;
        std::array<Recent, 64> recent;
        void Clear();
        Recent& SlotOf(const ShapeKey& key);
    };
    Table& TableOf(Kind kind) { return kind == Kind::Stroke ? strokes_ : fills_; }
    Table strokes_;
    Table fills_;
};
