// SPDX-License-Identifier: MIT
#include "engine/labels/templatecatalogue.h"

#include <algorithm>
#include <utility>

namespace velmora {
namespace {

// Keeps label templates in a list, with an index from folded "brand part" names to list positions.
// The built-in templates go in first and Add ignores a name already present, so documents read
// later cannot replace them. An entry carries its own label, a refusal or the name of an
// equivalent, and Resolve turns it into a usable label or throws. Find and List go through
// Resolve, while Closest and Has look at names only. Entries are only appended, so the indexed
// positions stay valid.
constexpr int kMaxEquivalentChain = 16;

// A name as compared: ASCII letters in lower case, white space runs as one space, trimmed.
std::string Folded(std::string_view name)
{
    std::string folded;
    folded.reserve(name.size());
    bool space = false;
    for (char c : name) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
            // A space is only remembered here and written before the next visible character, which
            // drops leading and trailing ones: "  Velmora   A4-3x7 " becomes "velmora a4-3x7".
            space = !folded.empty();
            continue;
        }
        if (space)
            folded += ' ';
        space = false;
        // Only ASCII letters change; the bytes of accented letters are kept, so É and é stay
        // different.
        folded += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return folded;
}

std::size_t EditDistance(std::string_view a, std::string_view b)
{
    // One row of the Levenshtein table is enough: after pass i, row[j] is the number of edits
    // between the first i bytes of a and the first j of b. The first row counts plain insertions.
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // The old value is saved before being overwritten, because it is the diagonal
            // neighbour of the next column.
            const std::size_t above = row[j];
            // The cheapest of a deletion, an insertion and a replacement, which is free when the
            // bytes match. "a4-3x7" and "a4-3x8" are 1 apart; two swapped letters cost 2.
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] != b[j - 1])});
            diagonal = above;
        }
    }
    return row[b.size()];
}

LabelTemplate BuiltIn(std::string part, std::string description, double page_width,
                      double page_height, double width, double height, double radius,
                      LabelGrid grid)
{
    LabelTemplate label;
    label.brand = "Velmora";
    label.part = std::move(part);
    label.description = std::move(description);
    label.page_width = page_width;
    label.page_height = page_height;
    label.label_width = width;
    label.label_height = height;
    label.corner_radius = radius;
    label.grids = {grid};
    return label;
}

std::vector<LabelTemplate> BuiltIns()
{
    const auto mm = PointsFromMillimetres;
    constexpr double in = kPointsPerInch;
    // The grid's margins are half of what the labels leave free. For 3 x 7 on A4: (210 - 3 * 63.5
    // - 2 * 2.5) / 2 = 7.25 mm across and (297 - 7 * 38.1) / 2 = 15.15 mm down, with a column step
    // of 63.5 + 2.5 = 66 mm.
    return {
        // 3 x 7 on A4: 2.5 mm between columns, the grid centred on the page.
        BuiltIn("A4-3x7", "Étiquettes 63,5 × 38,1 mm, 21 par feuille A4", mm(210), mm(297),
                mm(63.5), mm(38.1), mm(2), {3, 7, mm(7.25), mm(15.15), mm(66), mm(38.1)}),
        // 3 x 10 on US Letter: 1/8 in between columns, the grid centred on the page.
        BuiltIn("Letter-3x10", "Étiquettes 66,7 × 25,4 mm, 30 par feuille US Letter", 8.5 * in,
                11 * in, 2.625 * in, 1 * in, 0.0625 * in,
                {3, 10, 0.1875 * in, 0.5 * in, 2.75 * in, 1 * in}),
        BuiltIn("Rouleau-62x29", "Étiquette 62 × 29 mm en rouleau, une par page", mm(62), mm(29),
                mm(62), mm(29), mm(2), {1, 1, 0, 0, 0, 0}),
    };
}

}  // namespace

TemplateCatalogue::TemplateCatalogue()
{
    for (LabelTemplate& label : BuiltIns()) {
        TemplateEntry entry;
        // The names are copied out before the label is moved into the entry.
        entry.brand = label.brand;
        entry.part = label.part;
        entry.description = label.description;
        entry.label = std::move(label);
        Add(std::move(entry));
    }
}

void TemplateCatalogue::AddPaperSizes(std::string_view document)
{
    papers_.Add(document);
}

std::vector<std::string> TemplateCatalogue::AddTemplates(std::string_view document)
{
    std::vector<std::string> names;
    // Uses the paper sizes added so far. The returned names include entries that Add then drops
    // because their name is taken.
    for (TemplateEntry& entry : ReadTemplates(document, papers_)) {
        names.push_back(entry.brand + " " + entry.part);
        Add(std::move(entry));
    }
    return names;
}

void TemplateCatalogue::Add(TemplateEntry entry)
{
    // The index stores the position the entry is about to get, so the push must follow at once,
    // and only when the name was new.
    if (by_name_.emplace(Folded(entry.brand + " " + entry.part), entries_.size()).second)
        entries_.push_back(std::move(entry));
}

LabelTemplate TemplateCatalogue::Resolve(std::size_t index) const
{
    const TemplateEntry& named = entries_[index];
    const TemplateEntry* entry = &named;
    // Follows equivalents until an entry has a label or a refusal. An entry with its own label
    // ends the loop at once.
    for (int step = 0; entry->refusal.empty() && !entry->label; ++step) {
        // Stops circular references, such as two entries naming each other: after 16 links without
        // a result the chain is given up.
        if (step == kMaxEquivalentChain)
            throw TemplateError(std::string(Text(Reason::kEquivalentLoop)));
        // An equivalent is looked up within the brand of the entry that names it.
        const auto found = by_name_.find(Folded(entry->brand + " " + entry->equiv));
        if (found == by_name_.end())
            throw TemplateError(Describe(Reason::kUnknownEquivalent, {entry->equiv}));
        entry = &entries_[found->second];
    }
    // A refusal at the end of the chain also refuses the entry that was asked for.
    if (!entry->refusal.empty())
        throw TemplateError(entry->refusal);
    // Works on a copy, so the equivalent's entry stays unchanged while the result carries the name
    // asked for, and its description if it has one.
    LabelTemplate label = *entry->label;
    label.brand = named.brand;
    label.part = named.part;
    if (!named.description.empty())
        label.description = named.description;
    return label;
}

bool TemplateCatalogue::Has(std::string_view name) const
{
    // Tells only that the name is known; Find can still throw for it when the entry is refused or
    // its chain fails.
    return by_name_.contains(Folded(name));
}

LabelTemplate TemplateCatalogue::Find(std::string_view name) const
{
    const auto found = by_name_.find(Folded(name));
    if (found == by_name_.end())
        throw TemplateError(Describe(Reason::kTemplateNotFound, {name}), std::string(name));
    const TemplateEntry& entry = entries_[found->second];
    const std::string full = entry.brand + " " + entry.part;
    try {
        return Resolve(found->second);
    } catch (const TemplateError& error) {
        // Wraps the reason with the catalogue's spelling of the name, whereas an unknown name is
        // reported as typed.
        throw TemplateError(Describe(Reason::kTemplateRefused, {full, error.Message()}), full);
    }
}

std::vector<std::string> TemplateCatalogue::Closest(std::string_view name,
                                                    std::size_t count) const
{
    const std::string wanted = Folded(name);
    // An empty string is contained in each name and would rank the whole catalogue as a match.
    if (wanted.empty())
        return {};
    // Rank 0: the name holds what was typed; then by typing mistakes against the whole name or
    // the part alone, at most a third of what was typed (and at least 2).
    const std::size_t limit = std::max<std::size_t>(2, wanted.size() / 3);
    std::vector<std::pair<std::size_t, std::size_t>> ranked;  // (rank, entry)
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const TemplateEntry& entry = entries_[i];
        const std::string full = Folded(entry.brand + " " + entry.part);
        std::size_t rank = 0;
        if (full.find(wanted) == std::string::npos) {
            // Adding 1 keeps near misses behind names that contain the text. "a4-3x8" has 6
            // characters, so its limit is 2; it is 1 edit from the part "a4-3x7", which gives rank
            // 2 and is kept.
            rank = 1 + std::min(EditDistance(wanted, full), EditDistance(wanted, Folded(entry.part)));
            if (rank > limit + 1)
                continue;
        }
        ranked.emplace_back(rank, i);
    }
    // A stable sort leaves equal ranks in catalogue order.
    std::stable_sort(ranked.begin(), ranked.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> names;
    for (std::size_t i = 0; i < ranked.size() && names.size() < count; ++i) {
        const TemplateEntry& entry = entries_[ranked[i].second];
        names.push_back(entry.brand + " " + entry.part);
    }
    return names;
}

std::vector<TemplateCatalogue::Listing> TemplateCatalogue::List(std::string_view filter) const
{
    const std::string wanted = Folded(filter);
    std::vector<Listing> listing;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const TemplateEntry& entry = entries_[i];
        Listing item;
        item.name = entry.brand + " " + entry.part;
        // A template that cannot be resolved is still listed, with its refusal and no sizes,
        // instead of ending the listing.
        try {
            const LabelTemplate label = Resolve(i);
            item.description = label.description;
            item.labels = label.LabelsPerSheet();
            item.label_width = label.label_width;
            item.label_height = label.label_height;
            item.page_width = label.page_width;
            item.page_height = label.page_height;
        } catch (const TemplateError& error) {
            item.description = entry.description;
            item.refusal = error.Message();
        }
        // Filtered after resolving, because the description may come from an equivalent. An empty
        // filter keeps each entry.
        if (!wanted.empty() && Folded(item.name).find(wanted) == std::string::npos &&
            Folded(item.description).find(wanted) == std::string::npos)
            continue;
        listing.push_back(std::move(item));
    }
    return listing;
}

}  // namespace velmora
