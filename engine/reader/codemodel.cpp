// SPDX-License-Identifier: MIT
#include "engine/reader/codemodel.h"

#include "engine/barcode/drawing.h"

namespace velmora::reader {
namespace {

// Runs of black pixels along column x between rows from and to (exclusive).
std::vector<Span> ColumnRuns(const Bitmap& picture, int x, int from, int to)
{
    std::vector<Span> runs;
    for (int y = from; y < to; ++y) {
        if (!picture.IsBlack(x, y))
            continue;
        if (!runs.empty() && runs.back().to == y)
            runs.back().to = y + 1;
        else
            runs.push_back({double(y), double(y + 1)});
    }
    return runs;
}

CodeModel Measure()
{
    const Bitmap picture = DrawPicture(CodeNumbers(0, 0, 0));
    CodeModel m;
    m.width = kPictureWidth;
    m.height = kPictureHeight;
    m.bars = kBarCount;
    m.firstBar = kFirstBarX;
    m.pitch = kBarPitch;
    m.narrow = kNarrowBar;
    m.wide = kWideBar;
    m.barRows = {double(kBarTop), double(kBarLastRow + 1)};

    // The frame: the first and last rows, the first and last columns.
    m.topLine = {0, 1};
    m.bottomLine = {m.height - 1, m.height};
    m.leftLine = {0, 1};
    m.rightLine = {m.width - 1, m.width};
    m.leftSides = ColumnRuns(picture, 0, 0, kPictureHeight);
    m.rightSides = ColumnRuns(picture, kPictureWidth - 1, 0, kPictureHeight);

    // The band: the rows below the bars and inside the frame that hold black pixels.
    double sum_x = 0;
    double sum_y = 0;
    double count = 0;
    for (int y = kBarLastRow + 1; y < kPictureHeight - 1; ++y) {
        int first = -1;
        int last = -1;
        for (int x = 1; x < kPictureWidth - 1; ++x) {
            if (picture.IsBlack(x, y)) {
                if (first < 0)
                    first = x;
                last = x;
            }
        }
        if (first < 0)
            continue;
        if (m.bandRow.empty())
            m.bandRows.from = y;
        m.bandRows.to = y + 1;
        m.bandRow.push_back({double(first), double(last + 1)});
        const double n = last + 1 - first;
        sum_x += n * (first + last + 1) / 2.0;
        sum_y += n * (y + 0.5);
        count += n;
    }
    m.bandLength = m.bandRow.front().Length();
    m.bandCentreX = sum_x / count;
    m.bandCentreY = sum_y / count;
    return m;
}

}  // namespace

const CodeModel& Model()
{
    static const CodeModel model = Measure();
    return model;
}

}  // namespace velmora::reader
