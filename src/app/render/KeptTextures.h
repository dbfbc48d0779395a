#pragma once

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <vector>

// What the caches of drawn textures share: maps to entries that hold a `texture` and the frame
// they were last drawn in, `lastUsed`.
namespace kept_textures {

// Destroys the entries not drawn in the last `frames` frames, with their textures.
template <class Map, class Frame>
void SweepUnused(Map& entries, Frame frame, Frame frames) {
    std::erase_if(entries, [&](auto& kv) {
        if (frame - kv.second.lastUsed < frames)
            return false;
        if (kv.second.texture)
            SDL_DestroyTexture(kv.second.texture);
        return true;
    });
}

// While `bytes` is over `budget`, drops the least recently drawn entries that were last drawn
// before frame `before`, through `drop` (which lowers `bytes`).
template <class Map, class Frame, class Drop>
void DropLeastRecent(Map& entries, Frame before, const std::size_t& bytes, std::size_t budget,
                     Drop drop) {
    if (bytes <= budget)
        return;
    std::vector<typename Map::iterator> old;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it->second.lastUsed < before)
            old.push_back(it);
    }
    std::sort(old.begin(), old.end(),
              [](auto a, auto b) { return a->second.lastUsed < b->second.lastUsed; });
    for (auto it : old) {
        if (bytes <= budget)
            break;
        drop(it);
    }
}

}  // namespace kept_textures
