// SPDX-License-Identifier: MIT
// Pictures of codes as scanners, screens and cameras give them, built the same way every time
// from a seed: a bilevel symbol (a drawn code, or another kind of barcode) on a white label,
// placed into a picture at a scale, turn and perspective, over a plain or cluttered background,
// then lit unevenly, blurred, made noisy, reduced in contrast and saved as JPEG.
//
// Symbol units: one unit is one pixel of the symbol as drawn; `scale` is picture pixels per unit.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "engine/reader/greyimage.h"

namespace velmora::testing {

// A bilevel symbol: width x height units, ink[y * width + x] true for black.
struct Symbol {
    int width = 0;
    int height = 0;
    std::vector<bool> ink;
    bool At(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < width && y < height &&
               ink[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                   static_cast<std::size_t>(x)];
    }
};

// The code of three numbers as DrawPicture draws it.
Symbol CodeSymbol(int left, int middle, int right);

// Interleaved 2 of 5 of an even number of digits, narrow element `narrow` units, wide three
// times that, bars `height` units tall.
Symbol ItfSymbol(const std::string& digits, int narrow, int height);

struct Distortion {
    int width = 800;           // of the picture
    int height = 600;
    double scale = 2;          // pixels per symbol unit
    double angle = 0;          // degrees, counter-clockwise on screen
    double centre_x = 0.5;     // where the symbol's centre lies, as a share of the picture
    double centre_y = 0.5;
    double tilt = 0;           // perspective: the symbol's top edge shorter by this share (< 1)
    double skew = 0;           // perspective: its right edge shorter by this share
    double label_margin = 12;  // white paper around the symbol, in units
    bool clutter = false;      // a busy background (shapes, text-like marks, texture)
    double dot_gain = 0;       // every ink edge moved outwards by half this, in units
    double ink = 0;            // grey of the ink, 0 black
    double paper = 255;        // grey of the paper
    double gradient = 0;       // light falls by this share from one side of the picture to the other
    double shadow = 0;         // a shadow over part of the picture darkens it by this share
    double shadow_edge = 0;    // the shadow edge's width (10 % to 90 % of it) in pixels; 0: soft
    double blur = 0;           // Gaussian sigma, in pixels
    double noise = 0;          // Gaussian sensor noise, grey levels
    int jpeg_quality = 0;      // 1-100: saved and read back as JPEG; 0: not
    std::uint32_t seed = 1;
};

// The picture, and where the symbol's corners went (top-left, top-right, bottom-right,
// bottom-left of the upright symbol).
struct Scene {
    GreyImage picture;
    double corners[4][2] = {};
};

Scene Render(const Symbol& symbol, const Distortion& d);
// Several symbols, each with its own placement (the picture-wide settings come from the first).
GreyImage RenderMany(const std::vector<Symbol>& symbols, const std::vector<Distortion>& places);

// The picture's grey levels through JPEG at the given quality and back (stb_image_write and
// stb_image).
GreyImage JpegRoundTrip(const GreyImage& picture, int quality);

// A PNG or JPEG file as grey levels (stb_image's luminance); throws std::runtime_error when it
// cannot be read.
GreyImage LoadPicture(const std::string& path);

}  // namespace velmora::testing
