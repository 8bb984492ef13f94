/*
 * Blurs, grows and pads coverage masks, each time into a new mask so that the source stays as it
 * was. Blurring runs a box filter alternately along rows and columns. Growing thresholds the mask,
 * finds each pixel's squared distance to the nearest covered one by a line transform over columns
 * and then rows, and turns that distance back into soft coverage.
 */
#include "Canvas.h"

#include <limits>

namespace gen {

// One box-filter pass of half width r along rows (horizontal) or columns.
static void boxPass(const std::vector<float>& in, std::vector<float>& out, int w, int h, int r, bool horizontal)
{
    const int n = horizontal ? w : h, lines = horizontal ? h : w;
    const float k = 1.f / float(2 * r + 1);
    for (int line = 0; line < lines; ++line) {
        auto idx = [&](int i) { return horizontal ? size_t(line) * size_t(w) + size_t(i) : size_t(i) * size_t(w) + size_t(line); };
        auto get = [&](int i) { return i < 0 || i >= n ? 0.f : in[idx(i)]; };
        float sum = 0;
        for (int i = -r; i <= r; ++i) sum += get(i);
        for (int i = 0; i < n; ++i) {
            out[idx(i)] = sum * k;
            // The window slides by one sample in and one out, so the cost does not grow with r.
            // Samples beyond the ends count as 0, which fades coverage at the borders.
            sum += get(i + r + 1) - get(i - r);
        }
    }
}

Mask Mask::blurred(float radius) const
{
    Mask out = *this;
    if (radius <= 0) return out;
    // Three box passes of this width approximate a gaussian of sigma ~ radius / 2.
    const int r = std::max(1, int(std::lround(radius / 1.7f)));
    // A second buffer is needed because the sliding sum rereads samples behind the one just
    // written.
    std::vector<float> tmp(v_.size());
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(out.v_, tmp, w_, h_, r, true);
        boxPass(tmp, out.v_, w_, h_, r, false);
    }
    return out;
}

// Squared distance transform of one line (Felzenszwalb and Huttenlocher).
static void edt1d(const float* f, float* d, int n, std::vector<int>& v, std::vector<float>& z)
{
    const float inf = std::numeric_limits<float>::infinity();
    // Where the parabolas rooted at q and p cross; q > p keeps the divisor above zero.
    auto meet = [&](int q, int p) { return ((f[q] + float(q * q)) - (f[p] + float(p * p))) / float(2 * q - 2 * p); };
    size_t k = 0;
    // v holds the roots of the lower envelope and z the borders between them, hence one more entry
    // in z. The -inf border stops the popping loop below at the first parabola.
    v[0] = 0, z[0] = -inf, z[1] = inf;
    for (int q = 1; q < n; ++q) {
        float s = meet(q, v[k]);
        while (s <= z[k]) s = meet(q, v[--k]);
        ++k;
        v[k] = q, z[k] = s, z[k + 1] = inf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
        while (z[k + 1] < float(q)) ++k;
        const int p = v[k];
        d[q] = float((q - p) * (q - p)) + f[p];
    }
}

Mask Mask::dilated(float radius) const
{
    // Large but finite: two infinite heights would subtract to NaN in the crossing formula.
    const float big = 1e12f;
    const int n = std::max(w_, h_);
    const size_t len = static_cast<size_t>(n);
    std::vector<float> grid(v_.size()), line(len), outLine(len), z(len + 1);
    std::vector<int> v(len);
    for (size_t i = 0; i < v_.size(); ++i) grid[i] = v_[i] >= 0.5f ? 0.f : big;
    for (int x = 0; x < w_; ++x) {
        for (int y = 0; y < h_; ++y) line[size_t(y)] = grid[size_t(y) * size_t(w_) + size_t(x)];
        edt1d(line.data(), outLine.data(), h_, v, z);
        for (int y = 0; y < h_; ++y) grid[size_t(y) * size_t(w_) + size_t(x)] = outLine[size_t(y)];
    }
    for (int y = 0; y < h_; ++y) {
        float* row = &grid[size_t(y) * size_t(w_)];
        edt1d(row, outLine.data(), w_, v, z);
        std::copy(outLine.begin(), outLine.begin() + w_, row);
    }
    Mask out(w_, h_);
    for (size_t i = 0; i < v_.size(); ++i) {
        const float d = std::sqrt(grid[i]);
        // With radius 2, a distance of 2 gives 1, 2.5 gives 0.5 and 3 gives 0. The maximum keeps
        // soft source pixels that lie beyond that reach.
        out.v_[i] = std::max(v_[i], clamp01(radius + 0.5f - d + 0.5f));
    }
    return out;
}

Mask Mask::padded(int pad) const
{
    // Pixel (x, y) moves to (x + pad, y + pad), so a caller has to draw the result pad pixels
    // further up and left.
    Mask out(w_ + 2 * pad, h_ + 2 * pad);
    for (int y = 0; y < h_; ++y)
        for (int x = 0; x < w_; ++x) out.at(x + pad, y + pad) = at(x, y);
    return out;
}

} // namespace gen
