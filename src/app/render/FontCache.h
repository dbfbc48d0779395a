#pragma once

#include <map>
#include <string>
#include <utility>

typedef struct _TTF_Font TTF_Font;

// The two faces of the interface text, opened once per pixel size and kept.
// Needs TTF_Init before use; close every font before TTF_Quit (the destructor does).
class FontCache {
public:
    static constexpr const char* kRegular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    FontCache(std::string regularPath = kRegular, std::string boldPath = kBold);
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // False (with the reason) when a face cannot be opened: checked once at start-up.
    bool Check(std::string* error);
    // The face at a pixel size (clamped to 4..400); null when the file cannot be opened.
    TTF_Font* Get(int pixelSize, bool bold);

private:
    std::string regularPath_;
    std::string boldPath_;
    std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};
