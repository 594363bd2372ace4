// SPDX-License-Identifier: MIT
#include "engine/labels/labeltemplate.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <tuple>

namespace velmora {
namespace {

// Why a label shape other than a rectangle is refused.
std::string ShapeRefusal(std::string_view shape)
{
    std::string what;
    if (shape == "Label-round")
        what = Text(Reason::kRoundLabels);
    else if (shape == "Label-ellipse")
        what = Text(Reason::kEllipseLabels);
    else if (shape == "Label-cd")
        what = Text(Reason::kCdLabels);
    else
        what = Describe(Reason::kOtherShape, {shape});
    return Describe(Reason::kShapeRefused, {what});
}

// A label may reach this far past the page's edge and still count as on the page: some files'
// figures add up to a little more than the paper (three labels of 199 pt on A4's 595.3 pt). Where a
// code then lands off the page, the layout says so.
constexpr double kEdgeTolerance = PointsFromMillimetres(2);
constexpr int kMaxLabelsAcross = 1000;

std::string_view Trim(std::string_view text) noexcept
{
    const auto first = text.find_first_not_of(" \t\n\r");
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(" \t\n\r") + 1 - first);
}

std::optional<double> ParseDecimal(std::string_view text) noexcept
{
    // Digits with at most one point, optionally signed, optionally with an exponent ("7.8e-17",
    // as some files were written by programs): no "inf" or "nan", no hexadecimal.
    std::size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    bool digit = false, point = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] >= '0' && text[i] <= '9')
            digit = true;
        else if (text[i] == '.' && !point)
            point = true;
        else
            return std::nullopt;
    }
    if (!digit)
        return std::nullopt;
    if (i < text.size()) {
        std::size_t k = i + 1;
        if (k < text.size() && (text[k] == '+' || text[k] == '-'))
            ++k;
        if (k == text.size() || text.size() - k > 3)
            return std::nullopt;
        for (; k < text.size(); ++k)
            if (text[k] < '0' || text[k] > '9')
                return std::nullopt;
    }
    if (text[0] == '+')
        text.remove_prefix(1);
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    const bool tiny = text.find("e-") != std::string_view::npos ||
                      text.find("E-") != std::string_view::npos;
    if (error == std::errc::result_out_of_range && tiny)
        return 0.0;  // far below a point
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<int> ParseCount(std::string_view text) noexcept
{
    text = Trim(text);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

// The attribute of an element as a length; missing gives `fallback` or, with no fallback, an
// error; refusals are thrown as TemplateError and turned into the entry's reason by the caller.
double Length(const XmlElement& element, std::string_view name,
              std::optional<double> fallback = std::nullopt)
{
    const std::string* text = element.Attribute(name);
    if (text == nullptr) {
        if (fallback)
            return *fallback;
        throw TemplateError(Describe(Reason::kMissingAttribute, {element.name, name}));
    }
    const std::optional<double> value = ParseLength(*text);
    if (!value)
        throw TemplateError(Describe(Reason::kBadAttribute, {element.name, name, *text}));
    return *value;
}

double PositiveLength(const XmlElement& element, std::string_view name)
{
    const double value = Length(element, name);
    if (!(value > 0))
        throw TemplateError(Describe(Reason::kBadAttribute, {element.name, name, *element.Attribute(name)}));
    return value;
}

int Count(const XmlElement& element, std::string_view name)
{
    const std::string* text = element.Attribute(name);
    if (text == nullptr)
        throw TemplateError(Describe(Reason::kMissingAttribute, {element.name, name}));
    const std::optional<int> value = ParseCount(*text);
    if (!value || *value < 1 || *value > kMaxLabelsAcross)
        throw TemplateError(Describe(Reason::kBadAttribute, {element.name, name, *text}));
    return *value;
}

std::string_view ShapeName(std::string_view element) noexcept
{
    constexpr std::string_view kPrefix = "Label-";
    return element.substr(0, kPrefix.size()) == kPrefix ? element : std::string_view{};
}

LabelTemplate ReadTemplate(const XmlElement& element, const PaperSizes& papers)
{
    LabelTemplate label;
    const std::string* size = element.Attribute("size");
    if (size == nullptr)
        throw TemplateError(Describe(Reason::kMissingAttribute, {element.name, "size"}));
    if (*size == "Other") {
        label.page_width = PositiveLength(element, "width");
        label.page_height = PositiveLength(element, "height");
    } else {
        const std::optional<PaperSizes::Size> paper = papers.Find(*size);
        if (!paper)
            throw TemplateError(Describe(Reason::kUnknownPaper, {*size}));
        label.page_width = paper->width;
        label.page_height = paper->height;
    }
    const XmlElement* shape = nullptr;
    for (const XmlElement& child : element.children) {
        if (ShapeName(child.name).empty())
            continue;
        if (shape != nullptr)
            throw TemplateError(std::string(Text(Reason::kSeveralLabelShapes)));
        shape = &child;
    }
    if (shape == nullptr)
        throw TemplateError(std::string(Text(Reason::kNoLabel)));
    if (shape->name != "Label-rectangle")
        throw TemplateError(ShapeRefusal(shape->name));
    label.label_width = PositiveLength(*shape, "width");
    label.label_height = PositiveLength(*shape, "height");
    label.corner_radius = Length(*shape, "round", 0.0);
    if (label.corner_radius < 0)
        throw TemplateError(Describe(Reason::kBadAttribute, {shape->name, "round", *shape->Attribute("round")}));
    for (const XmlElement& child : shape->children) {
        if (child.name != "Layout")
            continue;
        LabelGrid grid;
        grid.nx = Count(child, "nx");
        grid.ny = Count(child, "ny");
        grid.x0 = Length(child, "x0", 0.0);
        grid.y0 = Length(child, "y0", 0.0);
        grid.dx = Length(child, "dx", 0.0);
        grid.dy = Length(child, "dy", 0.0);
        label.grids.push_back(grid);
    }
    if (label.grids.empty())
        throw TemplateError(std::string(Text(Reason::kNoLayout)));
    return label;
}

std::string Description(const XmlElement& element)
{
    if (const std::string* text = element.Attribute("_description"))
        return *text;
    if (const std::string* text = element.Attribute("description"))
        return *text;
    return {};
}

}  // namespace

std::optional<double> ParseLength(std::string_view text) noexcept
{
    text = Trim(text);
    struct Unit {
        std::string_view suffix;
        double points;
    };
    static constexpr Unit kUnits[] = {
        {"pt", 1.0},
        {"in", kPointsPerInch},
        {"mm", kPointsPerInch / kMillimetresPerInch},
        {"cm", 10 * kPointsPerInch / kMillimetresPerInch},
        {"pc", 12.0},
    };
    double factor = 1.0;
    for (const Unit& unit : kUnits) {
        if (text.size() >= unit.suffix.size() &&
            text.substr(text.size() - unit.suffix.size()) == unit.suffix) {
            text = Trim(text.substr(0, text.size() - unit.suffix.size()));
            factor = unit.points;
            break;
        }
    }
    const std::optional<double> number = ParseDecimal(text);
    if (!number || std::abs(*number) > 1e6)
        return std::nullopt;
    return *number * factor;
}

std::size_t LabelTemplate::LabelsPerSheet() const noexcept
{
    std::size_t count = 0;
    for (const LabelGrid& grid : grids)
        count += static_cast<std::size_t>(grid.nx) * static_cast<std::size_t>(grid.ny);
    return count;
}

std::vector<LabelOrigin> LabelTemplate::Origins() const
{
    std::vector<LabelOrigin> origins;
    origins.reserve(LabelsPerSheet());
    for (const LabelGrid& grid : grids)
        for (int row = 0; row < grid.ny; ++row)
            for (int column = 0; column < grid.nx; ++column)
                origins.push_back({grid.x0 + column * grid.dx, grid.y0 + row * grid.dy});
    // Rows are compared to a thousandth of a point, so that the same row reached through two
    // grids' different figures stays one row.
    const auto key = [](const LabelOrigin& origin) {
        return std::make_tuple(std::llround(origin.y * 1000), std::llround(origin.x * 1000));
    };
    std::stable_sort(origins.begin(), origins.end(),
                     [&](const LabelOrigin& a, const LabelOrigin& b) { return key(a) < key(b); });
    return origins;
}

std::string TemplateProblem(const LabelTemplate& label)
{
    if (label.grids.empty())
        return std::string(Text(Reason::kNoLayout));
    const std::size_t count = label.LabelsPerSheet();
    if (count > kMaxLabelsPerSheet)
        return DescribeWith(Reason::kTooManyLabels, kMaxLabelsPerSheet);
    if (!(label.page_width > 0 && label.page_height > 0 && label.label_width > 0 &&
          label.label_height > 0 && label.corner_radius >= 0))
        return std::string(Text(Reason::kNoLabel));
    const std::vector<LabelOrigin> origins = label.Origins();
    for (std::size_t i = 0; i < origins.size(); ++i) {
        const LabelOrigin& o = origins[i];
        if (o.x < -kEdgeTolerance || o.y < -kEdgeTolerance ||
            o.x + label.label_width > label.page_width + kEdgeTolerance ||
            o.y + label.label_height > label.page_height + kEdgeTolerance)
            return DescribeWith(Reason::kLabelOffPage, i + 1);
    }
    return {};
}

PaperSizes::PaperSizes()
    : sizes_{{"A4", {PointsFromMillimetres(210), PointsFromMillimetres(297)}},
             {"US-Letter", {8.5 * kPointsPerInch, 11 * kPointsPerInch}}}
{
}

void PaperSizes::Add(std::string_view document)
{
    const XmlElement root = ReadXml(document);
    if (root.name != "Glabels-paper-sizes")
        throw TemplateError(std::string(Text(Reason::kNotPaperFile)));
    for (const XmlElement& paper : root.children) {
        if (paper.name != "Paper-size")
            continue;
        const std::string* id = paper.Attribute("id");
        if (id == nullptr || Find(*id))
            continue;
        // A size that cannot be read is left out: templates on that paper are then refused as on
        // an unknown paper.
        try {
            sizes_.emplace_back(*id, Size{PositiveLength(paper, "width"), PositiveLength(paper, "height")});
        } catch (const TemplateError&) {
        }
    }
}

std::optional<PaperSizes::Size> PaperSizes::Find(std::string_view id) const
{
    for (const auto& [name, size] : sizes_)
        if (name == id)
            return size;
    return std::nullopt;
}

std::vector<TemplateEntry> ReadTemplates(std::string_view document, const PaperSizes& papers)
{
    const XmlElement root = ReadXml(document);
    if (root.name != "Glabels-templates")
        throw TemplateError(std::string(Text(Reason::kNotTemplateFile)));
    std::vector<TemplateEntry> entries;
    for (const XmlElement& element : root.children) {
        if (element.name != "Template")
            continue;
        TemplateEntry entry;
        const std::string* brand = element.Attribute("brand");
        const std::string* part = element.Attribute("part");
        entry.brand = brand != nullptr ? *brand : std::string();
        entry.part = part != nullptr ? *part : std::string();
        entry.description = Description(element);
        try {
            if (brand == nullptr || Trim(*brand).empty())
                throw TemplateError(Describe(Reason::kMissingAttribute, {element.name, "brand"}));
            if (part == nullptr || Trim(*part).empty())
                throw TemplateError(Describe(Reason::kMissingAttribute, {element.name, "part"}));
            if (const std::string* equiv = element.Attribute("equiv")) {
                entry.equiv = *equiv;
            } else {
                LabelTemplate label = ReadTemplate(element, papers);
                label.brand = entry.brand;
                label.part = entry.part;
                label.description = entry.description;
                std::string problem = TemplateProblem(label);
                if (!problem.empty())
                    throw TemplateError(problem);
                entry.label = std::move(label);
            }
        } catch (const TemplateError& error) {
            entry.refusal = error.Message();
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string MillimetresText(double mm)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", std::round(mm * 10) / 10);
    std::string result = text;
    if (result.size() > 2 && result.compare(result.size() - 2, 2, ".0") == 0)
        result.resize(result.size() - 2);
    std::replace(result.begin(), result.end(), '.', ',');
    return result;
}

}  // namespace velmora
