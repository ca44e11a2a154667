/*
 * Draws square pictures by code and returns them as RGBA bytes. Paint checks the name with Knows
 * and picks one painter, which lays filled regions on a Canvas from back to front. Regions are
 * yes-or-no functions of a point, built by helpers such as Circle and RoundRect and joined by
 * Union; colours are constants or functions of position such as Vertical. Coordinates run from 0
 * to 1 with y up, while rows are stored from the top. Canvas::Bytes turns the blended result into
 * straight alpha at the end.
 */
#include "app/window/IconPainter.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace rg {

namespace {

// A square picture in unit coordinates (x right, y up), premultiplied while it is painted.
class Canvas {
public:
    explicit Canvas(int size) : _size(size), _px(static_cast<std::size_t>(size) * size * 4, 0.0f) {}

    using Inside = std::function<bool(float x, float y)>;
    using Paint = std::function<Color(float x, float y)>;

    // Lays a colour over the pixels a region covers, its edges smoothed by 4 x 4 samples.
    void Fill(const Inside& inside, const Paint& paint) {
        const float step = 1.0f / _size;
        for (int row = 0; row < _size; ++row) {
            for (int col = 0; col < _size; ++col) {
                int hits = 0;
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        hits += inside((col + (sx + 0.5f) / 4) * step, 1 - (row + (sy + 0.5f) / 4) * step);
                if (!hits) continue;
                // The colour is taken once, at the pixel's centre. On an edge pixel that centre
                // may lie just outside the region, so a Paint must cope with such points.
                Color c = paint((col + 0.5f) * step, 1 - (row + 0.5f) * step);
                // Coverage scales the alpha: an opaque colour with 8 of 16 samples inside gives
                // 0.5.
                float a = c.a * hits / 16.0f;
                float* p = &_px[(static_cast<std::size_t>(row) * _size + col) * 4];
                // The new colour times its alpha goes over what remains of the old. White at a =
                // 0.5 on an empty pixel stores 0.5 in all four channels, and Bytes divides by the
                // alpha to get white back.
                p[0] = c.r * a + p[0] * (1 - a);
                p[1] = c.g * a + p[1] * (1 - a);
                p[2] = c.b * a + p[2] * (1 - a);
                p[3] = a + p[3] * (1 - a);
            }
        }
    }
    void Fill(const Inside& inside, Color c) {
        Fill(inside, [c](float, float) { return c; });
    }

    // Straight alpha, 8 bits a channel.
    std::vector<std::uint8_t> Bytes() const {
        std::vector<std::uint8_t> out(_px.size());
        for (std::size_t i = 0; i < _px.size(); i += 4) {
            // An empty pixel has alpha 0, so its colour is set to 0 instead of being divided by
            // it.
            float a = _px[i + 3];
            for (int k = 0; k < 3; ++k)
                out[i + k] =
                    static_cast<std::uint8_t>(std::lround(std::clamp(a > 0 ? _px[i + k] / a : 0.0f, 0.0f, 1.0f) * 255));
            out[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255));
        }
        return out;
    }

private:
    int _size;
    // Four floats a pixel (r, g, b, a), with r, g and b already multiplied by a.
    std::vector<float> _px;
};

Canvas::Inside Circle(float cx, float cy, float r) {
    return [=](float x, float y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
}

Canvas::Inside Ring(float cx, float cy, float r0, float r1) {
    return [=](float x, float y) {
        float d = (x - cx) * (x - cx) + (y - cy) * (y - cy);
        return d >= r0 * r0 && d <= r1 * r1;
    };
}

Canvas::Inside RoundRect(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        // qx and qy tell how far the point lies beyond the rectangle shrunk by r on each side, and
        // are 0 within it. Only in a corner are both positive, and there their length must stay
        // within r. For a unit square with r = 0.1, the point (0.98, 0.98) gives 0.08 twice, and
        // 0.0128 is more than 0.01, so it is outside.
        float qx = std::max(std::fabs(x - (x0 + x1) / 2) - ((x1 - x0) / 2 - r), 0.0f);
        float qy = std::max(std::fabs(y - (y0 + y1) / 2) - ((y1 - y0) / 2 - r), 0.0f);
        return std::fabs(x - (x0 + x1) / 2) <= (x1 - x0) / 2 && std::fabs(y - (y0 + y1) / 2) <= (y1 - y0) / 2 &&
               qx * qx + qy * qy <= r * r;
    };
}

Canvas::Inside Triangle(float ax, float ay, float bx, float by, float cx, float cy) {
    return [=](float x, float y) {
        // The sign tells on which side of the line from p to q the point lies. Accepting three
        // signs of either kind lets callers give the corners in either winding order.
        auto edge = [&](float px, float py, float qx, float qy) { return (qx - px) * (y - py) - (qy - py) * (x - px); };
        float e0 = edge(ax, ay, bx, by), e1 = edge(bx, by, cx, cy), e2 = edge(cx, cy, ax, ay);
        return (e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0);
    };
}

// Filling a union blends once where the parts overlap; two separate fills would lay a translucent
// colour or a smoothed edge down twice.
Canvas::Inside Union(Canvas::Inside a, Canvas::Inside b) {
    return [=](float x, float y) { return a(x, y) || b(x, y); };
}

Color Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Color Scaled(Color c, float k) {
    // The cap matters when k is above 1: 0.95 * 1.12 is 1.064 and becomes 1. Alpha is not scaled.
    return {std::min(c.r * k, 1.0f), std::min(c.g * k, 1.0f), std::min(c.b * k, 1.0f), c.a};
}

// A top-to-bottom gradient between two heights.
Canvas::Paint Vertical(Color top, Color bottom, float yTop, float yBottom) {
    // The weight is 1 at yTop and 0 at yBottom, and Mix clamps it, so points beyond either height
    // keep the end colour. The two heights must differ.
    return [=](float, float y) { return Mix(bottom, top, (y - yBottom) / (yTop - yBottom)); };
}

const Color kGoldLight{1.0f, 0.88f, 0.35f, 1};
const Color kGold{0.98f, 0.72f, 0.16f, 1};
const Color kGoldDark{0.78f, 0.5f, 0.08f, 1};
const Color kShine{1, 1, 1, 0.45f};

void PaintCoin(Canvas& c) {
    c.Fill(Circle(0.5f, 0.5f, 0.46f), kGoldDark);
    c.Fill(Circle(0.5f, 0.5f, 0.4f), Vertical(kGoldLight, kGold, 0.9f, 0.1f));
    c.Fill(Ring(0.5f, 0.5f, 0.29f, 0.33f), Color{0.86f, 0.58f, 0.12f, 0.85f});
    c.Fill(Circle(0.38f, 0.64f, 0.1f), kShine);
}

// A lit sphere in greys, so that the image's colour gives it its own.
void PaintBall(Canvas& c) {
    const float r = 0.44f;
    c.Fill(Circle(0.5f, 0.5f, r), [r](float x, float y) {
        float nx = (x - 0.5f) / r, ny = (y - 0.5f) / r;
        // Height of the unit sphere's surface above this point. The max keeps the root real for
        // edge pixels whose centre is just outside the circle.
        float nz = std::sqrt(std::max(0.0f, 1 - nx * nx - ny * ny));
        const float lx = -0.42f, ly = 0.52f, lz = 0.74f;  // light from the upper left, in front
        float diffuse = std::max(0.0f, nx * lx + ny * ly + nz * lz);
        // The light's squares sum to 0.9944, near enough to unit length to be used as it is; the
        // half vector is much longer, so it is divided by hl below.
        float hx = lx, hy = ly, hz = lz + 1;  // half vector towards a viewer in front
        float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
        float specular = std::pow(std::max(0.0f, (nx * hx + ny * hy + nz * hz) / hl), 40.0f);
        float v = std::min(1.0f, 0.38f + 0.62f * diffuse + 0.5f * specular);
        return Color{v, v, v, 1};
    });
}

void PaintCup(Canvas& c) {
    auto gold = Vertical(kGoldLight, kGold, 0.9f, 0.1f);
    auto handle = [](float cx, bool left) {
        auto ring = Ring(cx, 0.68f, 0.08f, 0.13f);
        // Keeps the outer half of the ring and 0.02 more, so the left one is cut at x = 0.29. The
        // bowl is painted later and covers the cut ends.
        return Canvas::Inside([=](float x, float y) { return ring(x, y) && (left ? x < cx + 0.02f : x > cx - 0.02f); });
    };
    c.Fill(handle(0.27f, true), kGoldDark);
    c.Fill(handle(0.73f, false), kGoldDark);
    c.Fill(RoundRect(0.3f, 0.1f, 0.7f, 0.22f, 0.04f), kGoldDark);
    c.Fill(RoundRect(0.44f, 0.2f, 0.56f, 0.4f, 0.02f), kGold);
    auto bowlTop = RoundRect(0.25f, 0.6f, 0.75f, 0.88f, 0.02f);
    // The lower half of a disc, as wide as the bowl's top (0.25 to each side), so the two join
    // without a step at y = 0.6.
    auto bowlCup = [](float x, float y) {
        return y <= 0.6f && (x - 0.5f) * (x - 0.5f) + (y - 0.6f) * (y - 0.6f) <= 0.25f * 0.25f;
    };
    c.Fill(Union(bowlTop, bowlCup), gold);
    c.Fill(RoundRect(0.33f, 0.5f, 0.39f, 0.82f, 0.03f), kShine);
}

void PaintIncome(Canvas& c) {
    c.Fill(Union(Triangle(0.5f, 0.92f, 0.16f, 0.52f, 0.84f, 0.52f), RoundRect(0.37f, 0.1f, 0.63f, 0.56f, 0.03f)),
           Color::white());
}

// A five-pointed star, lit from the top, in light greys for the image's colour to tint.
void PaintStar(Canvas& c) {
    const float cx = 0.5f, cy = 0.47f, outer = 0.47f, inner = 0.2f;
    float px[10], py[10];
    for (int i = 0; i < 10; ++i) {
        // Starts straight up and goes round in steps of 36 degrees: even corners are tips, odd
        // ones lie on the inner radius.
        const float a = 1.5707963f + i * 0.6283185f, r = i % 2 ? inner : outer;
        px[i] = cx + r * std::cos(a);
        py[i] = cy + r * std::sin(a);
    }
    // Each point is the triangle of its tip and the two inner corners beside it; the middle
    // is the fan of the inner corners about the centre.
    const Canvas::Inside star = [=](float x, float y) {
        for (int i = 0; i < 10; i += 2) {
            // Adding 9 is stepping back by one with wrap-around: tip 0 has the inner corners 9 and
            // 1 beside it.
            const int l = (i + 9) % 10, r = (i + 1) % 10;
            if (Triangle(px[i], py[i], px[l], py[l], px[r], py[r])(x, y)) return true;
            if (Triangle(cx, cy, px[l], py[l], px[r], py[r])(x, y)) return true;
        }
        return false;
    };
    c.Fill(star, Vertical(Color{1, 1, 1, 1}, Color{0.78f, 0.78f, 0.78f, 1}, 0.95f, 0.05f));
}

// A hand pointing up, the tip of its finger near the top left, outlined so that it reads on
// any background.
void PaintHand(Canvas& c) {
    struct Part {
        float x0, y0, x1, y1, r;
    };
    const Part skin[] = {
        {0.29f, 0.42f, 0.43f, 0.97f, 0.07f},  // the index finger
        {0.43f, 0.34f, 0.57f, 0.62f, 0.065f}, {0.56f, 0.32f, 0.69f, 0.58f, 0.06f},
        {0.68f, 0.3f, 0.8f, 0.54f, 0.06f},    {0.26f, 0.1f, 0.8f, 0.5f, 0.13f},  // the palm
        {0.12f, 0.2f, 0.32f, 0.44f, 0.09f},                                      // the thumb
    };
    const float line = 0.035f;
    // All outlines are laid before any skin, or the outline of one finger would cross the skin of
    // the finger before it. The radius grows with the box, which keeps the line equally wide round
    // the corners.
    for (const Part& p : skin)
        c.Fill(RoundRect(p.x0 - line, p.y0 - line, p.x1 + line, p.y1 + line, p.r + line),
               Color{0.2f, 0.12f, 0.1f, 0.9f});
    // The cuff comes before the skin, so the palm, which starts at y = 0.1, overlaps its upper
    // part.
    c.Fill(RoundRect(0.26f, 0.0f, 0.8f, 0.14f, 0.03f), Color{0.3f, 0.55f, 0.95f, 1});
    for (const Part& p : skin)
        c.Fill(RoundRect(p.x0, p.y0, p.x1, p.y1, p.r),
               Vertical(Color{1, 0.9f, 0.78f, 1}, Color{0.96f, 0.78f, 0.62f, 1}, 1, 0));
}

// A cog wheel in white with a dark hub, for the options.
void PaintGear(Canvas& c) {
    const float cx = 0.5f, cy = 0.5f;
    const Canvas::Inside wheel = [=](float x, float y) {
        const float dx = x - cx, dy = y - cy, r = std::sqrt(dx * dx + dy * dy);
        if (r <= 0.3f) return true;
        if (r > 0.45f) return false;
        // Eight teeth, each a band a quarter of its step wide.
        const float a = std::atan2(dy, dx) / 0.7853982f;
        // The angle is counted in steps of 45 degrees with a tooth centred on each whole number:
        // 2.2 falls on a tooth, 2.3 in a gap.
        return std::fabs(a - std::round(a)) < 0.24f;
    };
    c.Fill(wheel, Vertical(Color::white(), Color{0.82f, 0.84f, 0.9f, 1}, 0.95f, 0.05f));
    c.Fill(Circle(cx, cy, 0.13f), Color{0.25f, 0.27f, 0.38f, 1});
}

// A folded map of three panels with a red pin, for the level map.
void PaintMap(Canvas& c) {
    const Color panels[] = {{0.93f, 0.95f, 1, 1}, {0.78f, 0.86f, 0.98f, 1}, {0.93f, 0.95f, 1, 1}};
    for (int i = 0; i < 3; ++i) {
        const float x0 = 0.08f + i * 0.28f, x1 = x0 + 0.28f;
        const float lift = i % 2 ? 0.06f : 0.0f;  // the middle panel folds back
        // Two triangles sharing a diagonal make the slanted panel. The lift swaps the slope of the
        // middle one: its left edge runs from 0.2 to 0.86 and its right from 0.14 to 0.8, the same
        // as the neighbours' edges there, so the folds meet.
        c.Fill(Union(Triangle(x0, 0.14f + lift, x1, 0.2f - lift, x1, 0.86f - lift),
                     Triangle(x0, 0.14f + lift, x1, 0.86f - lift, x0, 0.8f + lift)),
               panels[i]);
    }
    c.Fill(Union(Circle(0.6f, 0.64f, 0.12f), Triangle(0.49f, 0.6f, 0.71f, 0.6f, 0.6f, 0.36f)),
           Color{0.9f, 0.2f, 0.22f, 1});
    c.Fill(Circle(0.6f, 0.64f, 0.05f), Color::white());
}

// A padlock, for a level not yet bought.
void PaintLock(Canvas& c) {
    // A whole ring, whose lower half disappears under the body painted next, up to y = 0.6.
    c.Fill(Ring(0.5f, 0.6f, 0.17f, 0.25f), Color{0.78f, 0.8f, 0.86f, 1});
    c.Fill(RoundRect(0.2f, 0.08f, 0.8f, 0.6f, 0.08f), Vertical(kGoldLight, kGoldDark, 0.6f, 0.08f));
    c.Fill(Union(Circle(0.5f, 0.38f, 0.07f), RoundRect(0.47f, 0.18f, 0.53f, 0.38f, 0.02f)),
           Color{0.3f, 0.2f, 0.05f, 1});
}

// The tile of a shape with its row of track elements.
void PaintShape(Canvas& c, const IconPainter::ShapeLook& look) {
    Color top = Scaled(look.color, 1.12f), bottom = Scaled(look.color, 0.9f);
    c.Fill(RoundRect(0.06f, 0.06f, 0.94f, 0.94f, 0.14f), Scaled(look.color, 0.62f));
    // The face starts 0.1 higher than the darker tile beneath, which leaves a dark strip along the
    // bottom.
    c.Fill(RoundRect(0.06f, 0.16f, 0.94f, 0.94f, 0.14f), Vertical(top, bottom, 0.94f, 0.16f));
    // Counting at least 1 keeps n - 1 from wrapping below zero. Three elements give a gap of 0.25
    // and stand at x = 0.25, 0.5 and 0.75; a single one stands in the middle.
    const std::size_t n = std::max<std::size_t>(look.elements.size(), 1);
    const float span = 0.5f, left = 0.5f - span / 2, gap = n > 1 ? span / (n - 1) : 0;
    const Color outline{0.05f, 0.06f, 0.12f, 0.45f};
    for (std::size_t i = 0; i < look.elements.size(); ++i) {
        float x = n > 1 ? left + gap * i : 0.5f, y = 0.56f;
        // Marks shrink as the row fills: three elements reach the cap of 0.12, six have a gap of
        // 0.1 and get 0.105.
        float w = std::min(0.12f, gap * 0.45f + 0.06f);
        switch (look.elements[i]) {
            case 'f':
                c.Fill(RoundRect(x - 0.035f, y - 0.22f, x + 0.035f, y + 0.22f, 0.02f), look.accent);
                break;
            case 'r':
                c.Fill(Triangle(x - w, y - 0.16f, x - w, y + 0.16f, x + w, y), outline);
                c.Fill(Triangle(x - w + 0.03f, y - 0.1f, x - w + 0.03f, y + 0.1f, x + w - 0.04f, y), look.accent);
                break;
            case 'c':
                c.Fill(Union(RoundRect(x - w, y - 0.18f, x - w + 0.07f, y + 0.18f, 0.02f),
                             RoundRect(x - w, y - 0.18f, x + w, y - 0.11f, 0.02f)),
                       look.accent);
                break;
            // A character without a case of its own becomes a white dot, which does not use the
            // accent colour.
            default:
                c.Fill(Circle(x, y, 0.085f), outline);
                c.Fill(Circle(x, y, 0.065f), Color::white());
                break;
        }
    }
}

}  // namespace

int IconPainter::ShapeIndex(const std::string& sprite) const {
    if (sprite.size() < 6 || sprite.compare(0, 5, "shape") != 0) return -1;
    int n = 0;
    for (std::size_t i = 5; i < sprite.size(); ++i) {
        // Checking n before taking another digit holds it to 10009 at most, so a long run of
        // digits cannot overflow.
        if (sprite[i] < '0' || sprite[i] > '9' || n > 1000) return -1;
        n = n * 10 + (sprite[i] - '0');
    }
    // Names count from 1 and indices from 0: with 12 shapes "shape12" gives 11, while "shape0" and
    // "shape13" give -1.
    return n >= 1 && n <= static_cast<int>(_shapes.size()) ? n - 1 : -1;
}

bool IconPainter::Knows(const std::string& sprite) const {
    // Keep these names in step with the chain in Paint: one listed only here would fall through to
    // PaintShape there with an index of -1.
    return sprite == "coin" || sprite == "ball" || sprite == "cup" || sprite == "income" || sprite == "hand" ||
           sprite == "star" || sprite == "gear" || sprite == "map" || sprite == "lock" || ShapeIndex(sprite) >= 0;
}

std::vector<std::uint8_t> IconPainter::Paint(const std::string& sprite, int size) const {
    // Past this check, a name that matches none of the fixed ones must be a valid shape, which the
    // last branch relies on when it indexes _shapes.
    if (size <= 0 || !Knows(sprite)) return {};
    Canvas c(size);
    if (sprite == "coin")
        PaintCoin(c);
    else if (sprite == "ball")
        PaintBall(c);
    else if (sprite == "cup")
        PaintCup(c);
    else if (sprite == "income")
        PaintIncome(c);
    else if (sprite == "gear")
        PaintGear(c);
    else if (sprite == "map")
        PaintMap(c);
    else if (sprite == "lock")
        PaintLock(c);
    else if (sprite == "hand")
        PaintHand(c);
    else if (sprite == "star")
        PaintStar(c);
    else
        PaintShape(c, _shapes[static_cast<std::size_t>(ShapeIndex(sprite))]);
    return c.Bytes();
}

}  // namespace rg
