#pragma once

#include <vector>

// The rectangles of the screen a frame is known to paint opaque later on (the banners'
// frames, copied over whatever lies under them): what is drawn under one before it is
// painted is never seen, so the big copies and fills leave those pixels out. Each cover is
// ticked off as something opaque paints it whole; one left at the frame's end was never
// painted, and the frame has to be drawn again without covers.
class OpaqueCovers {
public:
    // A rectangle of whole pixels.
    struct Area {
        int x = 0, y = 0, w = 0, h = 0;
        bool operator==(const Area&) const = default;
    };

    // The covers of this frame, within a screen of `width` x `height` (empty ones dropped).
    void Expect(const std::vector<Area>& covers, int width, int height);
    // Forgets every cover: nothing is left out any more.
    void Drop() { pending_.clear(); }
    // `painted` (its pixels within `clip`, null: no clip) was painted opaque: the covers
    // inside it are done, and what comes after is drawn over them as usual.
    void Painted(const Area& painted, const Area* clip);
    // Covers not painted yet.
    bool Pending() const { return !pending_.empty(); }
    const std::vector<Area>& pending() const { return pending_; }

    // The parts of `r` outside every pending cover, as few rectangles that do not overlap
    // (the whole of `r` when nothing covers it). The vector is reused from call to call.
    const std::vector<Area>& Uncovered(const Area& r);

    static Area Intersection(const Area& a, const Area& b);

private:
    std::vector<Area> pending_;
    std::vector<Area> parts_;  // Uncovered's answer
    std::vector<int> edges_;   // Uncovered's bands, reused
    std::vector<Area> band_;   // the covers across one band, reused
};
