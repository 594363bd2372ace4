// SPDX-License-Identifier: MIT
#include "tests/distortion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "engine/barcode/drawing.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#define STBI_ONLY_JPEG
#define STBI_ONLY_PNG
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wconversion"
#pragma GCC diagnostic ignored "-Wsign-conversion"
#pragma GCC diagnostic ignored "-Wshadow"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wdouble-promotion"
#pragma GCC diagnostic ignored "-Wimplicit-fallthrough"
#pragma GCC diagnostic ignored "-Wpedantic"
#pragma GCC diagnostic ignored "-Wcast-qual"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wextra"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace velmora::testing {
namespace {

// Grey levels stay in float from Clutter through Paste, Light and Blur, so no stage loses
// fractions to rounding. Finish rounds and clamps once at the end.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<float> v;
    Image(int w, int h, float value)
        : width(w), height(h), v(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), value)
    {
    }
    // Row by row, with no range check: callers clip or clamp x and y first, as rect, Paste and
    // Blur do.
    float& At(int x, int y)
    {
        return v[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                 static_cast<std::size_t>(x)];
    }
};

// A projective map from 4 point pairs.
struct Projective {
    // A 3x3 matrix, row by row. A common factor on the nine entries cancels in Map's division,
    // which Inverse relies on. The all-zero default is no usable map, since Map would divide zero
    // by zero.
    std::array<double, 9> m{};
    std::array<double, 2> Map(double x, double y) const
    {
        const double w = m[6] * x + m[7] * y + m[8];
        return {(m[0] * x + m[1] * y + m[2]) / w, (m[3] * x + m[4] * y + m[5]) / w};
    }
};

// Fixes m[8] at 1 and solves eight linear equations for the other eight entries, two from each
// corner pair. No three corners of either quadrilateral may lie on one line, or a pivot becomes
// zero.
Projective FromCorners(const double (&from)[4][2], const double (&to)[4][2])
{
    std::array<std::array<double, 9>, 8> a{};
    for (int i = 0; i < 4; ++i) {
        const double x = from[i][0], y = from[i][1], u = to[i][0], v = to[i][1];
        // From u = (m0 x + m1 y + m2) / (m6 x + m7 y + 1), multiplied out: m0 x + m1 y + m2 - u x
        // m6 - u y m7 = u. The ninth column holds the right-hand side; the next row does the same
        // for v.
        a[static_cast<std::size_t>(2 * i)] = {x, y, 1, 0, 0, 0, -u * x, -u * y, u};
        a[static_cast<std::size_t>(2 * i + 1)] = {0, 0, 0, x, y, 1, -v * x, -v * y, v};
    }
    // Gauss-Jordan elimination with the largest pivot of the column swapped up. The swap is needed
    // for more than accuracy: row 1 starts with three zeros, so column 1 would otherwise divide by
    // zero.
    for (std::size_t c = 0; c < 8; ++c) {
        std::size_t p = c;
        for (std::size_t r = c + 1; r < 8; ++r)
            if (std::abs(a[r][c]) > std::abs(a[p][c]))
                p = r;
        std::swap(a[c], a[p]);
        for (std::size_t r = 0; r < 8; ++r) {
            if (r == c)
                continue;
            // The factor is taken before the inner loop, which overwrites a[r][c] with its first
            // step. Columns left of c are already zero in the pivot row, so k can start at c.
            const double f = a[r][c] / a[c][c];
            for (std::size_t k = c; k < 9; ++k)
                a[r][k] -= f * a[c][k];
        }
    }
    Projective h;
    // Rows above the pivot were cleared as well, so the matrix is diagonal here and needs no back
    // substitution.
    for (std::size_t i = 0; i < 8; ++i)
        h.m[i] = a[i][8] / a[i][i];
    h.m[8] = 1;
    return h;
}

// Returns the adjugate, which is the inverse times the determinant. Map divides that factor out
// again, so it is not removed here; m[8] of the result is therefore not 1 in general.
Projective Inverse(const Projective& h)
{
    const auto& a = h.m;
    Projective r;
    r.m = {a[4] * a[8] - a[5] * a[7], a[2] * a[7] - a[1] * a[8], a[1] * a[5] - a[2] * a[4],
           a[5] * a[6] - a[3] * a[8], a[0] * a[8] - a[2] * a[6], a[2] * a[3] - a[0] * a[5],
           a[3] * a[7] - a[4] * a[6], a[1] * a[6] - a[0] * a[7], a[0] * a[4] - a[1] * a[3]};
    return r;
}

// A busy background: smooth shading, dark and light shapes, rows of letter-like marks, grain.
void Clutter(Image& image, std::mt19937& rng)
{
    std::uniform_real_distribution<double> unit(0, 1);
    const int gw = 6, gh = 5;
    std::vector<double> grid(static_cast<std::size_t>(gw * gh));
    // Grid levels run from 120 to 230, and the shading between them is bilinear.
    for (double& g : grid)
        g = 120 + 110 * unit(rng);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            // fx stays below gw - 1 and fy below gh - 1, so ix + 1 and iy + 1 are still inside the
            // grid. In a picture 800 wide, x = 799 gives fx = 4.99, so columns 4 and 5 are mixed.
            const double fx = x * (gw - 1.0) / image.width, fy = y * (gh - 1.0) / image.height;
            const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
            const double ax = fx - ix, ay = fy - iy;
            const auto g = [&](int i, int j) { return grid[static_cast<std::size_t>(j * gw + i)]; };
            image.At(x, y) = static_cast<float>(
                (1 - ay) * ((1 - ax) * g(ix, iy) + ax * g(ix + 1, iy)) +
                ay * ((1 - ax) * g(ix, iy + 1) + ax * g(ix + 1, iy + 1)));
        }
    // Clips to the picture, so the shapes and strokes below may start or end outside it.
    const auto rect = [&](int x0, int y0, int w, int h, float value) {
        for (int y = std::max(0, y0); y < std::min(image.height, y0 + h); ++y)
            for (int x = std::max(0, x0); x < std::min(image.width, x0 + w); ++x)
                image.At(x, y) = value;
    };
    // One shape per 20000 pixels: 24 in an 800 x 600 picture. About half are bars 1 to 6 pixels
    // high, the others reach up to about a sixth of the picture's height.
    const int shapes = image.width * image.height / 20000;
    for (int i = 0; i < shapes; ++i) {
        const int w = 2 + static_cast<int>(unit(rng) * image.width / 6);
        const int h = unit(rng) < 0.5 ? 1 + static_cast<int>(unit(rng) * 6)
                                      : 2 + static_cast<int>(unit(rng) * image.height / 6);
        rect(static_cast<int>(unit(rng) * image.width), static_cast<int>(unit(rng) * image.height),
             w, h, static_cast<float>(unit(rng) * 255));
    }
    // Lines of "text": letters of a few strokes.
    const int lines = image.height / 60;
    for (int l = 0; l < lines; ++l) {
        const int size = 6 + static_cast<int>(unit(rng) * 14);
        int x = static_cast<int>(unit(rng) * image.width / 2);
        const int y = static_cast<int>(unit(rng) * image.height);
        const int letters = 10 + static_cast<int>(unit(rng) * 40);
        for (int k = 0; k < letters; ++k) {
            const int strokes = 1 + static_cast<int>(unit(rng) * 3);
            for (int s = 0; s < strokes; ++s) {
                const bool vertical = unit(rng) < 0.6;
                const int sx = x + static_cast<int>(unit(rng) * size * 0.6);
                const int sy = y + static_cast<int>(unit(rng) * size * 0.6);
                // Letter sizes run from 6 to 19, so strokes are 1 or 2 pixels thick; the lower
                // bound keeps size 6 from giving 0.
                const int thick = std::max(1, size / 7);
                rect(sx, sy, vertical ? thick : size / 2, vertical ? size : thick, 30);
            }
            // The step is three quarters of the letter size, and one time in five half a size
            // more, like a word gap. Size 12 moves on by 9 or 15 pixels.
            x += size * 3 / 4 + (unit(rng) < 0.2 ? size / 2 : 0);
        }
    }
    std::normal_distribution<double> grain(0, 6);
    for (float& v : image.v)
        v = static_cast<float>(std::clamp(v + grain(rng), 0.0, 255.0));
}

// to_picture takes symbol units to picture pixels. label holds the paper's corners in pixels,
// margin included, clockwise from the symbol's top-left.
struct Placement {
    Projective to_picture;
    double label[4][2];
};

Placement Place(const Symbol& s, const Distortion& d)
{
    const double m = d.label_margin;
    const double half_w = s.width / 2.0 + m;
    const double half_h = s.height / 2.0 + m;
    // Label corners in a local frame (x right, y down), perspective applied, then turned and
    // scaled into the picture.
    double local[4][2] = {{-half_w, -half_h}, {half_w, -half_h}, {half_w, half_h}, {-half_w, half_h}};
    // With tilt 0.2 and half_w 100 the top corners move to -80 and 80 while the bottom ones stay
    // at -100 and 100. Tilt must stay below 1, because the skew test afterwards still tells right
    // from left by the sign of p[0].
    for (auto& p : local) {
        if (p[1] < 0)
            p[0] *= 1 - d.tilt;
        if (p[0] > 0)
            p[1] *= 1 - d.skew;
    }
    // y grows downwards, hence the signs below: at 90 degrees the local point (1, 0) goes to (0,
    // -1), which is up on screen, so the turn is counter-clockwise.
    const double a = d.angle * std::numbers::pi / 180;
    const double c = std::cos(a), sn = std::sin(a);
    Placement out;
    // The same corner order as local, since FromCorners pairs the points by index.
    double from[4][2] = {{-m, -m}, {s.width + m, -m}, {s.width + m, s.height + m}, {-m, s.height + m}};
    for (int i = 0; i < 4; ++i) {
        const double x = local[i][0] * d.scale, y = local[i][1] * d.scale;
        out.label[i][0] = d.centre_x * d.width + c * x + sn * y;
        out.label[i][1] = d.centre_y * d.height - sn * x + c * y;
    }
    out.to_picture = FromCorners(from, out.label);
    return out;
}

// Works backwards: every pixel in the label's bounding box is split into n x n samples, which the
// inverse map takes to symbol units to look up ink or paper. This leaves no holes at any scale and
// gives edges intermediate greys. It draws no random numbers.
void Paste(Image& image, const Symbol& s, const Distortion& d, Scene* scene)
{
    const Placement place = Place(s, d);
    const Projective back = Inverse(place.to_picture);
    double x0 = 1e9, x1 = -1e9, y0 = 1e9, y1 = -1e9;
    for (const auto& p : place.label) {
        x0 = std::min(x0, p[0]);
        x1 = std::max(x1, p[0]);
        y0 = std::min(y0, p[1]);
        y1 = std::max(y1, p[1]);
    }
    const int n = d.scale < 1.5 ? 8 : 5;  // subsamples per pixel side
    const double g = d.dot_gain / 2;
    const double m = d.label_margin;
    // With positive g a sample is ink if it or a point g away in one of four directions is ink, so
    // bars grow; with negative g all five must be ink, so bars shrink. A dot_gain of 0.5 gives g =
    // 0.25: a sample 0.2 units beside a bar turns to ink, one 0.3 units away does not.
    const auto ink_at = [&](double x, double y) {
        const auto at = [&](double u, double v) {
            // floor, not a plain cast: a cast would turn -0.5 into 0 and smear the symbol's first
            // column into the margin. With -1, Symbol::At returns false, which means paper.
            return s.At(static_cast<int>(std::floor(u)), static_cast<int>(std::floor(v)));
        };
        const bool centre = at(x, y);
        if (g == 0)
            return centre;
        const bool a = at(x - g, y), b = at(x + g, y), c = at(x, y - g), e = at(x, y + g);
        return g > 0 ? (centre || a || b || c || e) : (centre && a && b && c && e);
    };
    for (int py = std::max(0, static_cast<int>(y0)); py < std::min(image.height, static_cast<int>(y1) + 2); ++py)
        for (int px = std::max(0, static_cast<int>(x0)); px < std::min(image.width, static_cast<int>(x1) + 2); ++px) {
            double sum = 0;
            const double background = image.At(px, py);
            bool touched = false;
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i) {
                    const auto q = back.Map(px + (i + 0.5) / n, py + (j + 0.5) / n);
                    if (q[0] < -m || q[1] < -m || q[0] > s.width + m || q[1] > s.height + m) {
                        // Samples beyond the paper keep the old grey, so the label's border blends
                        // into whatever lies behind it.
                        sum += background;
                        continue;
                    }
                    touched = true;
                    sum += ink_at(q[0], q[1]) ? d.ink : d.paper;
                }
            if (touched)
                image.At(px, py) = static_cast<float>(sum / (n * n));
        }
    // These are the symbol's own corners without the margin. Under perspective they cannot be had
    // by shrinking the label, so they go through the map. RenderMany passes null and skips this.
    if (scene) {
        const double corners[4][2] = {{0, 0}, {double(s.width), 0}, {double(s.width), double(s.height)}, {0, double(s.height)}};
        for (int i = 0; i < 4; ++i) {
            const auto p = place.to_picture.Map(corners[i][0], corners[i][1]);
            scene->corners[i][0] = p[0];
            scene->corners[i][1] = p[1];
        }
    }
}

void Blur(Image& image, double sigma)
{
    if (sigma <= 0)
        return;
    // Three sigmas each way: sigma 1.5 gives r = 5 and 11 weights.
    const int r = static_cast<int>(std::ceil(3 * sigma));
    std::vector<double> k(static_cast<std::size_t>(2 * r + 1));
    double total = 0;
    for (int i = -r; i <= r; ++i)
        total += k[static_cast<std::size_t>(i + r)] = std::exp(-0.5 * i * i / (sigma * sigma));
    // Makes the weights sum to 1, so flat areas keep their level although the tails are cut off.
    for (double& v : k)
        v /= total;
    // One pass along rows into tmp, one along columns back into image; a pass writing into its own
    // source would blur values already blurred. Clamped indices repeat the border pixel, so the
    // edges do not darken.
    Image tmp = image;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            double s = 0;
            for (int i = -r; i <= r; ++i)
                s += k[static_cast<std::size_t>(i + r)] * image.At(std::clamp(x + i, 0, image.width - 1), y);
            tmp.At(x, y) = static_cast<float>(s);
        }
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            double s = 0;
            for (int i = -r; i <= r; ++i)
                s += k[static_cast<std::size_t>(i + r)] * tmp.At(x, std::clamp(y + i, 0, image.height - 1));
            image.At(x, y) = static_cast<float>(s);
        }
}

void Light(Image& image, const Distortion& d, std::mt19937& rng)
{
    // Leaves before drawing from rng, so an unlit picture gets its noise from the generator state
    // it had on entry.
    if (d.gradient == 0 && d.shadow == 0)
        return;
    std::uniform_real_distribution<double> unit(0, 1);
    const double ga = unit(rng) * 2 * std::numbers::pi;
    const double sa = unit(rng) * 2 * std::numbers::pi;
    // Shifts the shadow's edge from the centre by up to 0.3 of the shorter side.
    const double so = (unit(rng) - 0.5) * 0.6 * std::min(image.width, image.height);
    // A logistic edge darkens from 10 % to 90 % of the shadow over 4.4 times its softness.
    const double soft = d.shadow_edge > 0 ? d.shadow_edge / 4.4 : 0.04 * std::min(image.width, image.height);
    const double cx = image.width / 2.0, cy = image.height / 2.0;
    const double reach = std::hypot(cx, cy);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const double gx = ((x - cx) * std::cos(ga) + (y - cy) * std::sin(ga)) / reach;  // -1..1
            // The factor falls from 1 at gx = -1 to 1 - gradient at gx = 1.
            double f = 1 - d.gradient * (gx + 1) / 2;
            const double sx = (x - cx) * std::cos(sa) + (y - cy) * std::sin(sa) - so;
            // On the edge itself half the shadow applies, far on the positive side all of it:
            // shadow 0.4 gives 0.8, then 0.6.
            f *= 1 - d.shadow / (1 + std::exp(-sx / soft));
            image.At(x, y) = static_cast<float>(image.At(x, y) * f);
        }
}

// The order matters: blur smooths the lit picture, and noise comes after it so that it stays sharp
// from pixel to pixel. JPEG works on the rounded grey levels. The image passed in is changed.
GreyImage Finish(Image& image, const Distortion& d, std::mt19937& rng)
{
    Light(image, d, rng);
    Blur(image, d.blur);
    // The distribution requires a deviation above 0, so 1 stands in when noise is off and is then
    // not drawn from.
    std::normal_distribution<double> noise(0, d.noise > 0 ? d.noise : 1);
    GreyImage out(image.width, image.height);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const double v = image.At(x, y) + (d.noise > 0 ? noise(rng) : 0);
            out.Row(y)[x] = static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
        }
    return d.jpeg_quality > 0 ? JpegRoundTrip(out, d.jpeg_quality) : out;
}

}  // namespace

Symbol CodeSymbol(int left, int middle, int right)
{
    const Bitmap drawn = DrawPicture(CodeNumbers(left, middle, right));
    Symbol s{drawn.Width(), drawn.Height(), {}};
    s.ink.resize(static_cast<std::size_t>(s.width) * static_cast<std::size_t>(s.height));
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            s.ink[static_cast<std::size_t>(y * s.width + x)] = drawn.IsBlack(x, y);
    return s;
}

// Builds a string of narrow and wide elements, then paints it. Characters must be '0' to '9', as
// they index the table directly.
Symbol ItfSymbol(const std::string& digits, int narrow, int height)
{
    static const char* const kDigits[10] = {"nnwwn", "wnnnw", "nwnnw", "wwnnn", "nnwnw",
                                            "wnwnn", "nwwnn", "nnnww", "wnnwn", "nwnwn"};
    std::string elements = "nnnn";  // start: bar, space, bar, space
    // The first digit of a pair sets the five bars, the second the five spaces between them: "12"
    // gives wnnnw and nwnnw, woven into wnnwnnnnww.
    for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
        const char* bars = kDigits[digits[i] - '0'];
        const char* spaces = kDigits[digits[i + 1] - '0'];
        for (int k = 0; k < 5; ++k) {
            elements += bars[k];
            elements += spaces[k];
        }
    }
    elements += "wnn";  // stop: bar, space, bar
    const int quiet = 10 * narrow;
    // Both quiet zones are part of the symbol. For "12" with narrow = 1 the width is 20 + 4 + 18 +
    // 5 = 47 units.
    int width = 2 * quiet;
    for (char e : elements)
        width += e == 'w' ? 3 * narrow : narrow;
    Symbol s{width, height, std::vector<bool>(static_cast<std::size_t>(width * height))};
    int x = quiet;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const int w = elements[i] == 'w' ? 3 * narrow : narrow;
        // Even positions are bars throughout, because the start has four elements and a pair adds
        // ten. Spaces only move x on.
        if (i % 2 == 0)
            for (int y = 0; y < height; ++y)
                for (int k = 0; k < w; ++k)
                    s.ink[static_cast<std::size_t>(y * width + x + k)] = true;
        x += w;
    }
    return s;
}

Scene Render(const Symbol& symbol, const Distortion& d)
{
    // One generator serves clutter, light and noise in turn, so switching clutter on also changes
    // the light and noise of the same seed.
    std::mt19937 rng(d.seed);
    Image image(d.width, d.height, static_cast<float>(d.paper));
    if (d.clutter)
        Clutter(image, rng);
    Scene scene;
    Paste(image, symbol, d, &scene);
    scene.picture = Finish(image, d, rng);
    return scene;
}

// places must not be empty and needs an entry for each symbol. Ink, paper, margin and dot gain
// come from a symbol's own entry, as do the width and height its centre is a share of, so these
// should match the first entry's. Later labels cover earlier ones.
GreyImage RenderMany(const std::vector<Symbol>& symbols, const std::vector<Distortion>& places)
{
    const Distortion& d = places.front();
    std::mt19937 rng(d.seed);
    Image image(d.width, d.height, static_cast<float>(d.paper));
    if (d.clutter)
        Clutter(image, rng);
    for (std::size_t i = 0; i < symbols.size(); ++i)
        Paste(image, symbols[i], places[i], nullptr);
    return Finish(image, d, rng);
}

GreyImage JpegRoundTrip(const GreyImage& picture, int quality)
{
    std::vector<unsigned char> bytes;
    // The encoder hands over its output in pieces, so each call appends to the vector passed as
    // context.
    const auto write = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<unsigned char>*>(context);
        const auto* p = static_cast<const unsigned char*>(data);
        out->insert(out->end(), p, p + size);
    };
    // The encoder takes one block of pixels without gaps between rows, so the rows are copied
    // together first.
    std::vector<unsigned char> rows(static_cast<std::size_t>(picture.Width()) *
                                    static_cast<std::size_t>(picture.Height()));
    for (int y = 0; y < picture.Height(); ++y)
        std::copy(picture.Row(y), picture.Row(y) + picture.Width(),
                  rows.begin() + static_cast<long>(y) * picture.Width());
    if (!stbi_write_jpg_to_func(write, &bytes, picture.Width(), picture.Height(), 1, rows.data(), quality))
        throw std::runtime_error("JPEG encoding failed");
    int w = 0, h = 0, channels = 0;
    // The last argument asks for one channel whatever the file holds; channels only receives the
    // stored count. The buffer belongs to stb_image and is freed once its rows are copied.
    unsigned char* decoded = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 1);
    if (!decoded)
        throw std::runtime_error("JPEG decoding failed");
    GreyImage out(w, h);
    for (int y = 0; y < h; ++y)
        std::copy(decoded + static_cast<std::ptrdiff_t>(y) * w, decoded + static_cast<std::ptrdiff_t>(y + 1) * w, out.Row(y));
    stbi_image_free(decoded);
    return out;
}

GreyImage LoadPicture(const std::string& path)
{
    int w = 0, h = 0, channels = 0;
    // Only the JPEG and PNG decoders are compiled in, so other formats end in the exception below,
    // just like a file that cannot be opened.
    unsigned char* decoded = stbi_load(path.c_str(), &w, &h, &channels, 1);
    if (!decoded)
        throw std::runtime_error("cannot read " + path);
    GreyImage out(w, h);
    for (int y = 0; y < h; ++y)
        std::copy(decoded + static_cast<std::ptrdiff_t>(y) * w, decoded + static_cast<std::ptrdiff_t>(y + 1) * w, out.Row(y));
    stbi_image_free(decoded);
    return out;
}

}  // namespace velmora::testing
