// SPDX-License-Identifier: MIT
// Any bytes as a label template file: the XML reader and the template reader either refuse them
// with a French reason or give templates that every later step accepts: lookup by their names,
// the listing, and a layout of codes on their labels (which may only refuse with a reason).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/labels/sheetlayout.h"
#include "engine/labels/templatecatalogue.h"

using namespace velmora;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    TemplateCatalogue catalogue;
    std::vector<std::string> names;
    try {
        names = catalogue.AddTemplates(text);
    } catch (const XmlError& error) {
        if (error.Message().rfind("XML incorrect, ligne ", 0) != 0)
            std::abort();
        return 0;
    } catch (const TemplateError& error) {
        if (error.Message().empty())
            std::abort();
        return 0;
    }
    for (const std::string& name : names) {
        LabelTemplate label;
        try {
            label = catalogue.Find(name);
        } catch (const TemplateError& error) {
            if (error.Message().empty())
                std::abort();
            continue;
        }
        if (!TemplateProblem(label).empty() || label.LabelsPerSheet() == 0)
            std::abort();
        try {
            const SheetLayout layout(label, {.dpi = 300, .text = true});
            if (layout.LabelsPerSheet() != label.LabelsPerSheet() || layout.Scale() < 1)
                std::abort();
        } catch (const TemplateError& error) {
            if (error.Message().empty())
                std::abort();
        }
    }
    if (catalogue.List().size() < 3 || catalogue.Closest(text.substr(0, 16), 5).size() > 5)
        std::abort();
    return 0;
}
