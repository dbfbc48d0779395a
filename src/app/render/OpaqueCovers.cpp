/*
 * Tracks the rectangles that will be painted opaque later in a frame and cuts other drawing around
 * them. Expect replaces the list, Painted removes what an opaque paint has hidden, and Uncovered
 * splits a rectangle around the covers still pending. Uncovered returns its own reused vector, so
 * a result holds only until the next call.
 */
#include "app/render/OpaqueCovers.h"

#include <algorithm>

OpaqueCovers::Area OpaqueCovers::Intersection(const Area& a, const Area& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // Areas that merely touch give the all-zero Area, which is why callers can test the width
    // alone.
    if (x1 <= x0 || y1 <= y0)
        return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

void OpaqueCovers::Expect(const std::vector<Area>& covers, int width, int height) {
    pending_.clear();
    for (const Area& c : covers) {
        const Area inside = Intersection(c, {0, 0, width, height});
        if (inside.w > 0 && inside.h > 0)
            pending_.push_back(inside);
    }
}

void OpaqueCovers::Painted(const Area& painted, const Area* clip) {
    if (pending_.empty())
        return;
    const Area done = clip ? Intersection(painted, *clip) : painted;
    // Each paint is compared on its own, so a cover painted half by one call and half by another
    // stays pending.
    std::erase_if(pending_, [&](const Area& c) { return Intersection(c, done) == c; });
}

const std::vector<OpaqueCovers::Area>& OpaqueCovers::Uncovered(const Area& r) {
    parts_.clear();
    if (r.w <= 0 || r.h <= 0)
        return parts_;
    // Horizontal bands between the covers' top and bottom edges; in each, the runs of `r`
    // between the covers across it. A run like the one just above it extends that one.
    edges_.assign({r.y, r.y + r.h});
    for (const Area& c : pending_) {
        const Area in = Intersection(c, r);
        if (in.w > 0) {
            edges_.push_back(in.y);
            edges_.push_back(in.y + in.h);
        }
    }
    std::sort(edges_.begin(), edges_.end());
    edges_.erase(std::unique(edges_.begin(), edges_.end()), edges_.end());
    // For r 0, 0, 100, 100 and a cover 20, 30, 40, 10 the edges are 0, 30, 40, 100: the middle
    // band gives runs from 0 to 20 and 60 to 100, the others the full width.
    for (size_t e = 0; e + 1 < edges_.size(); ++e) {
        const int y0 = edges_[e], y1 = edges_[e + 1];
        band_.clear();
        for (const Area& c : pending_) {
            const Area in = Intersection(c, {r.x, y0, r.w, y1 - y0});
            if (in.w > 0)
                band_.push_back(in);
        }
        std::sort(band_.begin(), band_.end(),
                  [](const Area& a, const Area& b) { return a.x < b.x; });
        int x = r.x;
        const auto run = [&](int x0, int x1) {
            if (x1 <= x0)
                return;
            for (Area& a : parts_) {
                if (a.x == x0 && a.w == x1 - x0 && a.y + a.h == y0) {
                    a.h += y1 - y0;
                    return;
                }
            }
            parts_.push_back({x0, y0, x1 - x0, y1 - y0});
        };
        for (const Area& c : band_) {
            run(x, c.x);
            // Covers may overlap; the maximum stops x from moving back when one ends inside an
            // earlier, wider one.
            x = std::max(x, c.x + c.w);
        }
        run(x, r.x + r.w);
    }
    return parts_;
}
