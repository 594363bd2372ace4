// SPDX-License-Identifier: MIT
// Label templates: a page and one or more grids of rectangular labels, read from template files in
// the gLabels XML format.
//
// Lengths are points (1/72 inch) everywhere here. In the files a length is a decimal number
// followed by a unit, pt, in, mm, cm or pc, or by nothing for points ("17.8mm", "0.0625in", "5").
//
// A template file is a <Glabels-templates> root holding <Template> elements:
//   <Template brand="B" part="P" size="A4" _description="...">      size: a paper name, or "Other"
//     <Label-rectangle width=".." height=".." round="..">           with width and height here
//       <Layout nx="3" ny="7" x0=".." y0=".." dx=".." dy=".."/>     one or more grids
//     </Label-rectangle>
//   </Template>
//   <Template brand="B" part="Q" equiv="P"/>                         a copy of B P under its own name
// Paper names come from a <Glabels-paper-sizes> file of <Paper-size id=".." width=".." height="..">
// (A4 and US-Letter are known without it). Layout positions are the top-left corners of the labels,
// measured from the page's top-left corner; x0, y0, dx and dy default to 0. Meta and Markup elements
// (categories, links, design margins) are not used. The other label shapes (Label-round,
// Label-ellipse, Label-cd) are refused, as is a template whose labels are not all on the page.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/barcode/failure.h"
#include "engine/labels/xmlreader.h"

namespace velmora {

inline constexpr double kPointsPerInch = 72.0;
inline constexpr double kMillimetresPerInch = 25.4;
// A sheet holds at most this many labels (the largest sheets made have a few hundred).
inline constexpr std::size_t kMaxLabelsPerSheet = 10000;

constexpr double PointsFromMillimetres(double mm) noexcept
{
    return mm * kPointsPerInch / kMillimetresPerInch;
}
constexpr double MillimetresFromPoints(double points) noexcept
{
    return points * kMillimetresPerInch / kPointsPerInch;
}

// A length in millimetres as French writes it: one decimal after a comma, none when whole
// ("63,5", "38,1", "70").
std::string MillimetresText(double mm);

// A length of a template file in points, or nothing when the text is not one.
std::optional<double> ParseLength(std::string_view text) noexcept;

// One grid of labels: nx columns and ny rows, the first label's top-left corner at (x0, y0) from
// the page's top-left corner, the next ones dx to the right and dy further down.
struct LabelGrid {
    int nx = 1;
    int ny = 1;
    double x0 = 0;
    double y0 = 0;
    double dx = 0;
    double dy = 0;
};

// A label's top-left corner, from the page's top-left corner, in points.
struct LabelOrigin {
    double x = 0;
    double y = 0;
    friend bool operator==(const LabelOrigin&, const LabelOrigin&) = default;
};

struct LabelTemplate {
    std::string brand;
    std::string part;
    std::string description;
    double page_width = 0;
    double page_height = 0;
    double label_width = 0;
    double label_height = 0;
    double corner_radius = 0;
    std::vector<LabelGrid> grids;

    // "Brand Part", the name the template is asked for by.
    std::string Name() const { return brand + " " + part; }
    std::size_t LabelsPerSheet() const noexcept;
    // Every label of a sheet in the order labels are filled: row by row from the top, left to
    // right in a row, whatever grid a label belongs to.
    std::vector<LabelOrigin> Origins() const;
};

// A template that cannot be used, or a name that names none; the message says why.
class TemplateError : public Exception {
public:
    using Exception::Exception;
};

// Paper sizes by name, in points: A4 and US-Letter, then those a paper-sizes file adds.
class PaperSizes {
public:
    PaperSizes();
    // Adds the sizes of a <Glabels-paper-sizes> document; throws XmlError or TemplateError.
    void Add(std::string_view document);
    struct Size {
        double width = 0;
        double height = 0;
    };
    std::optional<Size> Find(std::string_view id) const;

private:
    std::vector<std::pair<std::string, Size>> sizes_;
};

// One <Template> element as read: a template, or the reason it is refused, or the part it is
// a copy of (resolved by the catalogue, which knows the other files).
struct TemplateEntry {
    std::string brand;
    std::string part;
    std::string description;
    std::optional<LabelTemplate> label;
    std::string refusal;  // why it is refused, when it is
    std::string equiv;    // the part of the same brand it copies, when it does
};

// The templates of a <Glabels-templates> document, in file order. A malformed document throws
// XmlError, a document of another kind TemplateError; a template that cannot be used is an entry
// with its reason, so that one bad template does not hide the others.
std::vector<TemplateEntry> ReadTemplates(std::string_view document, const PaperSizes& papers);

// Checks a template made in code (built-ins, equivalents): every label on the page, sizes
// positive, counts in range. Returns the reason it cannot be used, or an empty text.
std::string TemplateProblem(const LabelTemplate& label);

}  // namespace velmora
