// SPDX-License-Identifier: MIT
// Reading one code from a band candidate (engine/reader/candidates.h): both ways round, the code's map
// into the picture first fitted to the band's edges and ends and the bars' lower ends, then
// refined from the bars themselves, followed one by one along four bands across them, and their
// ends; then every check of engine/reader/reader.h.
#pragma once

#include <optional>

#include "engine/reader/candidates.h"
#include "engine/reader/firstlook.h"
#include "engine/reader/greyimage.h"
#include "engine/reader/reader.h"

namespace velmora::reader {

std::optional<FoundCode> ReadCandidate(const GreyView& picture, const BandCandidate& candidate);

// The same from bars seen along a line (engine/reader/firstlook.h).
std::optional<FoundCode> ReadBarsSeen(const GreyView& picture, const BarsSeen& bars);

}  // namespace velmora::reader
