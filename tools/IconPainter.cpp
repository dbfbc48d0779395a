// Paints the game's icon, a red car on a blue tile, into a 256 x 256 PNG:
//   dealer_icon_painter OUTPUT.png
// Run by the build; the picture is made of a few shapes, each pixel covered by 4 x 4 samples
// so the edges are smooth.

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

// Draws a picture by testing sample points against shapes and blending the covered share of each
// pixel into an SDL surface. A Shape is a function that says whether a point lies inside;
// Canvas::Fill samples it over the whole picture and hands partly or fully covered pixels to
// Blend. main fills the shapes from back to front, so the order of its calls decides what hides
// what, and then saves the surface.
constexpr int kSize = 256;
constexpr int kSamples = 4;

struct Colour {
    Uint8 r, g, b;
};

using Shape = std::function<bool(float x, float y)>;

Shape RoundedRect(float left, float top, float right, float bottom, float radius) {
    return [=](float x, float y) {
        // The nearest point of the rectangle shrunk by the radius; a point is inside if it lies
        // within the radius of it. For the tile, (10, 128) is 42 from (52, 128) and inside, while
        // (10, 10) is about 59 from (52, 52) and is cut off by the corner.
        const float cx = std::clamp(x, left + radius, right - radius);
        const float cy = std::clamp(y, top + radius, bottom - radius);
        return x >= left && x <= right && y >= top && y <= bottom &&
               (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

Shape Circle(float cx, float cy, float radius) {
    return [=](float x, float y) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
    };
}

// The cabin: a trapezoid with a flat roof, windscreen and rear window sloped.
Shape Cabin(float left, float right, float roofLeft, float roofRight, float top, float bottom) {
    return [=](float x, float y) {
        if (y < top || y > bottom)
            return false;
        // t runs from 0 at the roof to 1 at the base and slides both sides outwards. For the
        // body's cabin at y = 101, t is 0.5 and the span is 83 to 178.
        const float t = (y - top) / (bottom - top);
        return x >= roofLeft + (left - roofLeft) * t && x <= roofRight + (right - roofRight) * t;
    };
}

class Canvas {
public:
    explicit Canvas(SDL_Surface* surface) : surface_(surface) {}

    // Covers shape with colour at the given opacity, blending over what is there.
    void Fill(const Shape& shape, Colour colour, float opacity = 1.0f) {
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                int hits = 0;
                for (int sy = 0; sy < kSamples; ++sy)
                    for (int sx = 0; sx < kSamples; ++sx)
                        hits += shape(x + (sx + 0.5f) / kSamples, y + (sy + 0.5f) / kSamples);
                // Coverage scales the opacity: 8 of 16 samples at 0.35 blend at 0.175. Skipping
                // uncovered pixels also spares Blend a division by zero where the picture is still
                // transparent.
                if (hits)
                    Blend(x, y, colour, opacity * hits / (kSamples * kSamples));
            }
        }
    }

private:
    void Blend(int x, int y, Colour c, float a) {
        Uint8* p = static_cast<Uint8*>(surface_->pixels) + y * surface_->pitch + x * 4;
        const float under = p[3] / 255.0f;
        // Source-over blending with colours not multiplied by alpha, hence the division by out.
        // Half-covering a transparent pixel gives alpha 128 but the full colour, so edges do not
        // darken.
        const float out = a + under * (1.0f - a);
        auto mix = [&](Uint8 top, Uint8 bottom) {
            return static_cast<Uint8>(std::lround((top * a + bottom * under * (1.0f - a)) / out));
        };
        p[0] = mix(c.r, p[0]);
        p[1] = mix(c.g, p[1]);
        p[2] = mix(c.b, p[2]);
        p[3] = static_cast<Uint8>(std::lround(out * 255.0f));
    }

    SDL_Surface* surface_;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png\n", argv[0]);
        return 2;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        std::fprintf(stderr, "%s: %s\n", argv[0], SDL_GetError());
        return 1;
    }
    // Starts wholly transparent, and pixels no shape touches stay so.
    SDL_memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * kSize);
    Canvas canvas(surface);
    const Colour tile{0x3a, 0x7b, 0xd5}, road{0x28, 0x30, 0x38}, body{0xd0, 0x40, 0x40},
        glass{0xbf, 0xe3, 0xf5}, tyre{0x1c, 0x1c, 0x1c}, hub{0xc8, 0xc8, 0xc8},
        light{0xff, 0xd8, 0x4a}, shadow{0, 0, 0};

    canvas.Fill(RoundedRect(8, 8, 248, 248, 44), tile);
    canvas.Fill(RoundedRect(8, 186, 248, 248, 44), road);
    canvas.Fill(RoundedRect(34, 176, 222, 192, 8), shadow, 0.35f);
    canvas.Fill(Cabin(70, 190, 96, 166, 78, 124), body);
    // Each window has one upright edge, at 126 and at 134, which leaves a strip of body colour
    // between them as the pillar.
    canvas.Fill(Cabin(84, 126, 104, 126, 88, 122), glass);
    canvas.Fill(Cabin(134, 178, 134, 160, 88, 122), glass);
    canvas.Fill(RoundedRect(28, 118, 228, 172, 18), body);
    canvas.Fill(RoundedRect(204, 128, 226, 142, 6), light);
    canvas.Fill(RoundedRect(28, 150, 228, 156, 3), shadow, 0.2f);
    // Wheels come last, centred on the body's lower edge, so their upper halves cover it.
    for (float cx : {74.0f, 182.0f}) {
        canvas.Fill(Circle(cx, 172, 26), tyre);
        canvas.Fill(Circle(cx, 172, 12), hub);
    }

    const int rc = IMG_SavePNG(surface, argv[1]);
    if (rc != 0)
        std::fprintf(stderr, "%s: cannot write %s: %s\n", argv[0], argv[1], IMG_GetError());
    SDL_FreeSurface(surface);
    return rc == 0 ? 0 : 1;
}
