/*
 * Reduces an RGBA picture to a palette of at most 256 colours with alpha, and saves it as an
 * indexed PNG. quantise counts the distinct colours, repeatedly splits the group with the largest
 * squared error, then refines the group means by reassigning each colour to its nearest mean. The
 * means become palette entries and each pixel is looked up through its exact colour. Colours are
 * compared premultiplied, so differences hidden by transparency weigh little, and ties are broken
 * in a fixed order so that results repeat.
 */
#include "Palette.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace gen {

namespace {

// One colour of the picture: as stored (straight), as blended (premultiplied), how many pixels have it.
struct Colour {
    // The exact bytes of the pixel: they identify the colour in the final lookup and break ties in
    // sorting.
    std::array<int, 4> straight;
    std::array<double, 4> c;
    uint32_t count;
};

using Centre = std::array<double, 4>;

// Totals of a run of colours: enough for its mean and its squared error about the mean.
struct Totals {
    double n = 0;
    std::array<double, 4> sum{}, squares{};
    void add(const Colour& k)
    {
        n += k.count;
        for (int i = 0; i < 4; ++i) {
            sum[size_t(i)] += k.c[size_t(i)] * k.count;
            squares[size_t(i)] += k.c[size_t(i)] * k.c[size_t(i)] * k.count;
        }
    }
    // The squared error about the mean is the sum of squares less sum * sum / n. One pixel of 10
    // and three of 20 give n = 4, sum 70 and squares 1300, so 1300 - 1225 = 75.
    double error(int axis) const { return n > 0 ? squares[size_t(axis)] - sum[size_t(axis)] * sum[size_t(axis)] / n : 0; }
    double error() const { return error(0) + error(1) + error(2) + error(3); }
    Centre mean() const
    {
        Centre m{};
        for (int i = 0; i < 4; ++i) m[size_t(i)] = n > 0 ? sum[size_t(i)] / n : 0;
        return m;
    }
};

struct Box {
    size_t begin, end; // the colours [begin, end) of the sorted histogram
    double error;
};

Totals totalsOf(const std::vector<Colour>& colours, size_t begin, size_t end)
{
    Totals t;
    for (size_t i = begin; i < end; ++i) t.add(colours[i]);
    return t;
}

// Splits the box along its widest axis where the two halves' squared errors add up least.
// False when the box holds a single colour.
bool split(std::vector<Colour>& colours, const Box& box, Box& low, Box& high)
{
    if (box.end - box.begin < 2) return false;
    const Totals all = totalsOf(colours, box.begin, box.end);
    int axis = 0;
    for (int i = 1; i < 4; ++i)
        if (all.error(i) > all.error(axis)) axis = i;
    // Reorders only this box's own range, so the ranges of the other boxes stay valid.
    std::sort(colours.begin() + long(box.begin), colours.begin() + long(box.end), [axis](const Colour& a, const Colour& b) {
        return a.c[size_t(axis)] != b.c[size_t(axis)] ? a.c[size_t(axis)] < b.c[size_t(axis)] : a.straight < b.straight;
    });
    Totals left;
    double best = std::numeric_limits<double>::max();
    size_t cut = box.begin + 1;
    // Stops one short of the end so that the right half is not empty. The left totals grow by one
    // colour a step and the right ones follow by subtraction, which saves summing the box again
    // for each cut.
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
        left.add(colours[i]);
        // Only between different values of the axis, so that equal colours stay together.
        if (colours[i].c[size_t(axis)] == colours[i + 1].c[size_t(axis)]) continue;
        Totals right;
        right.n = all.n - left.n;
        for (int k = 0; k < 4; ++k) {
            right.sum[size_t(k)] = all.sum[size_t(k)] - left.sum[size_t(k)];
            right.squares[size_t(k)] = all.squares[size_t(k)] - left.squares[size_t(k)];
        }
        const double e = left.error() + right.error();
        if (e < best) best = e, cut = i + 1;
    }
    if (best == std::numeric_limits<double>::max()) return false; // one value along the widest axis
    low = Box{box.begin, cut, totalsOf(colours, box.begin, cut).error()};
    high = Box{cut, box.end, totalsOf(colours, cut, box.end).error()};
    return true;
}

// Left squared, since it is only compared.
double distance(const Colour& k, const Centre& c)
{
    double d = 0;
    for (int i = 0; i < 4; ++i) {
        const double v = k.c[size_t(i)] - c[size_t(i)];
        d += v * v;
    }
    return d;
}

// Needs at least one centre and a valid guess. A centre must be strictly closer to win, so on a
// tie a colour stays with its present owner.
size_t nearest(const Colour& k, const std::vector<Centre>& centres, size_t guess)
{
    size_t best = guess;
    double bestDistance = distance(k, centres[guess]);
    for (size_t j = 0; j < centres.size(); ++j) {
        const double d = distance(k, centres[j]);
        if (d < bestDistance) bestDistance = d, best = j;
    }
    return best;
}

uint8_t byte(double v) { return uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

} // namespace

IndexedPicture quantise(const std::vector<uint8_t>& rgba, int width, int height, int colours)
{
    colours = std::clamp(colours, 2, 256);
    const size_t n = size_t(width) * size_t(height);
    IndexedPicture out;
    out.width = width;
    out.height = height;
    out.pixels.assign(n, 0);

    // The histogram of colours; transparent pixels all take entry 0.
    auto key = [&](size_t i) {
        const uint8_t* p = &rgba[i * 4];
        return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
    };
    std::unordered_map<uint32_t, uint32_t> counts;
    // Fully transparent pixels are left out, so their invisible colours use up no palette entries.
    for (size_t i = 0; i < n; ++i)
        if (rgba[i * 4 + 3] != 0) ++counts[key(i)];
    std::vector<Colour> histogram;
    histogram.reserve(counts.size());
    for (const auto& [k, count] : counts) {
        const std::array<int, 4> s{int(k & 255), int(k >> 8 & 255), int(k >> 16 & 255), int(k >> 24)};
        // Premultiplied: a red of 200 at alpha 51 becomes 40. Alpha itself keeps its range of 0 to
        // 255.
        const double a = s[3] / 255.0;
        histogram.push_back(Colour{s, {s[0] * a, s[1] * a, s[2] * a, double(s[3])}, count});
    }
    // A fixed order, whatever the map's: the same picture always gives the same file.
    std::sort(histogram.begin(), histogram.end(), [](const Colour& a, const Colour& b) { return a.straight < b.straight; });

    std::vector<Centre> centres;
    std::vector<size_t> owner(histogram.size(), 0);
    if (!histogram.empty()) {
        std::vector<Box> boxes{Box{0, histogram.size(), totalsOf(histogram, 0, histogram.size()).error()}};
        // One entry is kept back for transparency, so 256 colours allow 255 boxes and an index
        // still fits in a byte.
        while (int(boxes.size()) < colours - 1) {
            size_t worst = 0;
            for (size_t b = 1; b < boxes.size(); ++b)
                if (boxes[b].error > boxes[worst].error) worst = b;
            Box low{}, high{};
            // If the worst box has no error, no other has any either, and more boxes would gain
            // nothing.
            if (boxes[worst].error <= 0 || !split(histogram, boxes[worst], low, high)) break;
            boxes[worst] = low;
            boxes.push_back(high);
        }
        for (size_t b = 0; b < boxes.size(); ++b) {
            centres.push_back(totalsOf(histogram, boxes[b].begin, boxes[b].end).mean());
            // Owners are positions in the histogram, so this must wait until the splitting, which
            // reorders it, is over.
            for (size_t i = boxes[b].begin; i < boxes[b].end; ++i) owner[i] = b;
        }
        // Each entry to the mean of the colours nearest to it, a few times over.
        for (int round = 0; round < 4; ++round) {
            std::vector<Totals> members(centres.size());
            for (size_t i = 0; i < histogram.size(); ++i) {
                owner[i] = nearest(histogram[i], centres, owner[i]);
                members[owner[i]].add(histogram[i]);
            }
            for (size_t j = 0; j < centres.size(); ++j)
                if (members[j].n > 0) centres[j] = members[j].mean();
        }
        // The last round moved the centres after assigning the colours, so they are assigned once
        // more to match.
        for (size_t i = 0; i < histogram.size(); ++i) owner[i] = nearest(histogram[i], centres, owner[i]);
    }

    // Entries in order of alpha, then brightness: the opaque ones last (the transparency chunk can
    // stop before them) and neighbouring shades near in index.
    std::vector<size_t> order(centres.size());
    std::iota(order.begin(), order.end(), size_t(0));
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        const Centre &p = centres[a], &q = centres[b];
        const double la = p[0] * 0.3 + p[1] * 0.59 + p[2] * 0.11, lb = q[0] * 0.3 + q[1] * 0.59 + q[2] * 0.11;
        // Alpha is compared as the rounded byte that gets stored; the centre's number decides
        // between equals.
        return byte(p[3]) != byte(q[3]) ? byte(p[3]) < byte(q[3]) : la != lb ? la < lb : a < b;
    });
    std::vector<uint8_t> indexOf(centres.size());
    out.palette.push_back({0, 0, 0, 0});
    for (size_t j : order) {
        const Centre& c = centres[j];
        const uint8_t a = byte(c[3]);
        indexOf[j] = uint8_t(out.palette.size());
        // Shares the transparent entry and keeps the division below away from zero.
        if (a == 0) {
            indexOf[j] = 0;
            continue;
        }
        // Back to straight colour: 40 at alpha 51 gives 200 again.
        out.palette.push_back({byte(c[0] * 255 / a), byte(c[1] * 255 / a), byte(c[2] * 255 / a), a});
    }

    std::unordered_map<uint32_t, uint8_t> entry;
    entry.reserve(histogram.size());
    for (size_t i = 0; i < histogram.size(); ++i) {
        const auto& s = histogram[i].straight;
        // Must pack the bytes in the same order as key(), or the pixels below would not find their
        // colours.
        entry[uint32_t(s[0]) | uint32_t(s[1]) << 8 | uint32_t(s[2]) << 16 | uint32_t(s[3]) << 24] = indexOf[owner[i]];
    }
    for (size_t i = 0; i < n; ++i)
        if (rgba[i * 4 + 3] != 0) out.pixels[i] = entry[key(i)];
    return out;
}

// Back to four bytes a pixel; transparent pixels return as all zeros, whatever colour they held
// before.
std::vector<uint8_t> expand(const IndexedPicture& picture)
{
    std::vector<uint8_t> rgba(picture.pixels.size() * 4);
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        const auto& c = picture.palette[picture.pixels[i]];
        std::copy(c.begin(), c.end(), rgba.begin() + long(i * 4));
    }
    return rgba;
}

std::vector<uint8_t> encodeIndexedPng(const IndexedPicture& picture)
{
    return encodePngRows(picture.pixels.data(), picture.width, picture.height, &picture.palette);
}

bool saveIndexedPng(const Canvas& c, const std::string& path)
{
    return saveEncoded(encodeIndexedPng(quantise(c.toRGBA8(), c.width(), c.height())), path);
}

} // namespace gen
