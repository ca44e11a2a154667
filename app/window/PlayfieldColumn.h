#pragma once

namespace rg {

// Where the portrait playfield and its HUD go in a window. A window as narrow as the design
// aspect or narrower gives them all of its drawable; a wider one a centred column of the
// design aspect at its full height, the sides left to the level's background.
class PlayfieldColumn {
public:
    struct Area {
        int x = 0, y = 0, width = 1, height = 1;  // drawable pixels, origin at the lower left
        bool operator==(const Area&) const = default;
    };

    // designAspect is width / height (9 / 16 for the game's portrait layout).
    static Area Fit(int drawableWidth, int drawableHeight, float designAspect);
};

}  // namespace rg
