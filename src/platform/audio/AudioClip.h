#pragma once

#include <vector>

namespace eng {

// A mono sound held in memory as float samples in [-1, 1].
struct AudioClip {
    int sampleRate = 44100;
    std::vector<float> samples;

    float length() const {
        return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f;
    }
};

}  // namespace eng
