// SPDX-License-Identifier: MIT
// The label templates a user can name: three built in, and those of the template files added
// (the system's gLabels files, a file of the user's own).
//
// Built in, so that sheets work on machines without template files (brand "Velmora"):
//   "Velmora A4-3x7"          A4, 3 x 7 labels of 63.5 x 38.1 mm, the default
//   "Velmora Letter-3x10"     US Letter, 3 x 10 labels of 2 5/8 x 1 in (66.7 x 25.4 mm)
//   "Velmora Rouleau-62x29"   one 62 x 29 mm label on a page of its size, for label printers
//
// A template is named "Brand Part" and found whatever the case of its letters and the spacing
// ("avery  l7160"). A template that copies another (equiv) takes that one's page and labels under
// its own name, through any chain of copies within the brand. The first template of a name wins:
// the built-ins first, then files in the order they were added.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/labels/labeltemplate.h"

namespace velmora {

inline constexpr std::string_view kDefaultTemplateName = "Velmora A4-3x7";

class TemplateCatalogue {
public:
    // The built-in templates, and A4 and US-Letter paper.
    TemplateCatalogue();

    // Paper sizes for the template files added after; throws XmlError or TemplateError.
    void AddPaperSizes(std::string_view document);
    // The templates of a file; throws XmlError or TemplateError for a file that is not one.
    // Returns the names of its templates, in file order.
    std::vector<std::string> AddTemplates(std::string_view document);

    // Whether a template (usable or not) has this name.
    bool Has(std::string_view name) const;

    // The template of a name, equivalents followed; throws TemplateError: "modèle inconnu" or
    // the reason the template is refused.
    LabelTemplate Find(std::string_view name) const;

    // Up to `count` names that look most like an unknown one, best first: those that hold it,
    // then those a few typing mistakes away.
    std::vector<std::string> Closest(std::string_view name, std::size_t count) const;

    struct Listing {
        std::string name;
        std::string description;
        std::string refusal;          // empty for a usable template
        std::size_t labels = 0;       // labels per sheet, for a usable one
        double label_width = 0;       // points
        double label_height = 0;
        double page_width = 0;
        double page_height = 0;
    };
    // Every template whose name or description holds `filter` (any case; all when empty), in
    // the catalogue's order.
    std::vector<Listing> List(std::string_view filter = {}) const;

private:
    void Add(TemplateEntry entry);
    // The template an entry stands for, or the reason it cannot be used.
    LabelTemplate Resolve(std::size_t index) const;

    PaperSizes papers_;
    std::vector<TemplateEntry> entries_;
    std::unordered_map<std::string, std::size_t> by_name_;  // folded names
};

}  // namespace velmora
