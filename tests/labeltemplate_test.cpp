// SPDX-License-Identifier: MIT
// Label templates: lengths, gLabels template files, the built-ins, lookup and listing, and every
// template of the system's gLabels files when they are installed.
#include "engine/labels/templatecatalogue.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>

namespace velmora {
namespace {

// Feeds XML text to a TemplateCatalogue and checks what Find, List and Closest then give back,
// with lengths held in points. AddTemplates returns the names it took in; a fault in one template
// stays silent there, shows as a refusal in List and is thrown by Find as a TemplateError. A fault
// of the whole file is thrown at once by the Add call. Paper sizes are added before the templates
// that name them. The constant is the number of points in a millimetre: 25.4 of them make 72.
constexpr double kMm = 72.0 / 25.4;

// Supplies the XML declaration and the root element that AddTemplates requires, so a test writes
// only its Template elements.
std::string Templates(const std::string& body)
{
    return "<?xml version=\"1.0\"?>\n<Glabels-templates>\n" + body + "</Glabels-templates>\n";
}

TEST(Lengths, UnitsAndRefusals)
{
    // A number without a unit counts as points, and spaces may stand around it and before the
    // unit. Exponents are read too: 1e-999 is too small for a double and is accepted as 0, whereas
    // the overflowing 1e1000 below is refused.
    const struct {
        const char* text;
        double points;
    } good[] = {
        {"72pt", 72}, {"1in", 72}, {"25.4mm", 72}, {"2.54cm", 72}, {"6pc", 72}, {"5", 5},
        {" 3 mm ", 3 * kMm}, {".5in", 36}, {"108.0", 108}, {"-1.5mm", -1.5 * kMm}, {"+2pt", 2}, {"3.9e-16pt", 3.9e-16}, {"1E2", 100}, {"1e-999", 0},
    };
    for (const auto& c : good) {
        // The ASSERT ends the test before an empty optional can be dereferenced on the next line.
        const std::optional<double> value = ParseLength(c.text);
        ASSERT_TRUE(value.has_value()) << c.text;
        EXPECT_NEAR(*value, c.points, 1e-9) << c.text;
    }
    // Some of these are numbers to the C library's strtod (0x10, nan, inf) but not lengths here. A
    // decimal comma, an exponent without digits and text after the unit are refused as well.
    // 2000000 is well formed and is refused for its size alone.
    for (const char* bad : {"", "mm", "1.2.3mm", "1e", "1e+", "e3", "1e1000", "9e999", "0x10", "abc", "1mmmm", "nan", "inf", "1km",
                            "1 in mm", "-", ".", "1,5mm", "2000000"})
        EXPECT_FALSE(ParseLength(bad).has_value()) << bad;
}

// Reads one template file into a catalogue and gives each entry's template or reason.
struct Read {
    // Must stay declared before names: members are initialised in declaration order, and the
    // initialiser of names calls AddTemplates on this catalogue.
    TemplateCatalogue catalogue;
    std::vector<std::string> names;
    explicit Read(const std::string& file) : names(catalogue.AddTemplates(Templates(file))) {}
    // Turns Find's exception into text, with an empty string for a usable template. Only
    // TemplateError is caught, so an exception of another type still fails the test.
    std::string Problem(const std::string& name) const
    {
        try {
            catalogue.Find(name);
            return {};
        } catch (const TemplateError& error) {
            return error.Message();
        }
    }
};

TEST(TemplateFile, ReadsRectanglesAndFollowsEquivalents)
{
    // L7160 points to 7160, which comes later in the file, and Chain reaches 7160 through L7160,
    // so equivalents have to be followed forwards and over more than one step. The second
    // definition gives its own paper size in inches and spreads its labels over two Layout
    // elements.
    const Read read(
        "<Template brand=\"Avery\" part=\"L7160\" equiv=\"7160\"/>\n"
        "<Template brand=\"Avery\" part=\"7160\" size=\"A4\" _description=\"Mailing labels\">\n"
        "  <Meta category=\"label\"/>\n"
        "  <Label-rectangle id=\"0\" width=\"181.4\" height=\"108.0\" round=\"5\">\n"
        "    <Markup-margin size=\"5\"/>\n"
        "    <Layout nx=\"3\" ny=\"7\" x0=\"21.2\" y0=\"43.9\" dx=\"187.2\" dy=\"108.0\"/>\n"
        "  </Label-rectangle>\n</Template>\n"
        "<Template brand=\"Avery\" part=\"Chain\" equiv=\"L7160\" description=\"own\"/>\n"
        "<Template brand=\"Other\" part=\"Two\" size=\"Other\" width=\"4in\" height=\"6in\">\n"
        "  <Label-rectangle width=\"1in\" height=\"1in\">\n"
        "    <Layout nx=\"1\" ny=\"2\" x0=\"2in\" y0=\"1in\" dy=\"3in\"/>\n"
        "    <Layout nx=\"2\" ny=\"1\" x0=\"0.5in\" y0=\"2.5in\" dx=\"2in\"/>\n"
        "  </Label-rectangle>\n</Template>\n");
    // The names come back in file order, equivalents included, each made of the brand, a space and
    // the part.
    EXPECT_EQ(read.names, (std::vector<std::string>{"Avery L7160", "Avery 7160", "Avery Chain",
                                                     "Other Two"}));

    // Lookup ignores case, doubled spaces and a trailing space. The three entries lead to one
    // layout, so the same figures are expected for the four spellings.
    for (const char* name : {"Avery L7160", "avery  l7160 ", "AVERY 7160", "Avery Chain"}) {
        const LabelTemplate t = read.catalogue.Find(name);
        EXPECT_DOUBLE_EQ(t.label_width, 181.4) << name;
        EXPECT_DOUBLE_EQ(t.label_height, 108) << name;
        EXPECT_DOUBLE_EQ(t.corner_radius, 5) << name;
        // A4 in points: 210 mm x 72 / 25.4 = 595.2756 and 297 mm gives 841.8898.
        EXPECT_NEAR(t.page_width, 595.2756, 1e-4) << name;
        EXPECT_NEAR(t.page_height, 841.8898, 1e-4) << name;
        // Stops here if there is no grid, since the next line takes the first one by index.
        ASSERT_EQ(t.grids.size(), 1u);
        const LabelGrid& g = t.grids[0];
        EXPECT_EQ(g.nx, 3);
        EXPECT_EQ(g.ny, 7);
        EXPECT_DOUBLE_EQ(g.x0, 21.2);
        EXPECT_DOUBLE_EQ(g.y0, 43.9);
        EXPECT_DOUBLE_EQ(g.dx, 187.2);
        EXPECT_DOUBLE_EQ(g.dy, 108);
        EXPECT_EQ(t.LabelsPerSheet(), 21u);
    }
    // An equivalent borrows the layout but keeps its own name. Its description is its own when it
    // has one, as Chain does, and otherwise that of the template it leads to.
    EXPECT_EQ(read.catalogue.Find("avery l7160").Name(), "Avery L7160");
    EXPECT_EQ(read.catalogue.Find("avery l7160").description, "Mailing labels");
    EXPECT_EQ(read.catalogue.Find("Avery Chain").description, "own");

    // Several grids: filled row by row across them.
    const LabelTemplate two = read.catalogue.Find("Other Two");
    EXPECT_EQ(two.page_width, 288);
    // The first grid has its labels at (144, 72) and, 3 in or 216 points lower, at (144, 288); the
    // second has both of its labels at y = 180. Ordered by y and then x, the second grid's row
    // falls between the two labels of the first.
    EXPECT_EQ(two.Origins(), (std::vector<LabelOrigin>{{144, 72}, {36, 180}, {180, 180}, {144, 288}}));
}

TEST(TemplateFile, RefusesWithReasons)
{
    // A label with nothing wrong in it, so that a template built around it can only be refused for
    // its own attributes or for holding two of them.
    const std::string rect = "<Label-rectangle width=\"10mm\" height=\"10mm\">"
                             "<Layout nx=\"1\" ny=\"1\"/></Label-rectangle>";
    // Each template has a single fault, and adding them must not throw. In "off", label 3 starts
    // at 2 x 2.8 = 5.6 in and ends at 8.6 in, past the 8.5 in of US-Letter. In "many", 101 x 100 =
    // 10100 labels exceed the limit of 10000, although they fit on the page.
    const Read read(
        "<Template brand=\"B\" part=\"round\" size=\"A4\"><Label-round radius=\"1in\">"
        "<Layout nx=\"1\" ny=\"1\"/></Label-round></Template>\n"
        "<Template brand=\"B\" part=\"ellipse\" size=\"A4\"><Label-ellipse width=\"1in\" height=\"2in\">"
        "<Layout nx=\"1\" ny=\"1\"/></Label-ellipse></Template>\n"
        "<Template brand=\"B\" part=\"cd\" size=\"A4\"><Label-cd radius=\"2in\" hole=\"1in\">"
        "<Layout nx=\"1\" ny=\"1\"/></Label-cd></Template>\n"
        "<Template brand=\"B\" part=\"copy-of-round\" equiv=\"round\"/>\n"
        "<Template brand=\"B\" part=\"lost\" equiv=\"nowhere\"/>\n"
        "<Template brand=\"B\" part=\"loop1\" equiv=\"loop2\"/>\n"
        "<Template brand=\"B\" part=\"loop2\" equiv=\"loop1\"/>\n"
        "<Template brand=\"B\" part=\"nosize\">" + rect + "</Template>\n"
        "<Template brand=\"B\" part=\"paper\" size=\"Folio\">" + rect + "</Template>\n"
        "<Template brand=\"B\" part=\"other\" size=\"Other\" width=\"0\" height=\"1in\">" + rect +
        "</Template>\n"
        "<Template brand=\"B\" part=\"empty\" size=\"A4\"/>\n"
        "<Template brand=\"B\" part=\"nolayout\" size=\"A4\">"
        "<Label-rectangle width=\"1in\" height=\"1in\"/></Template>\n"
        "<Template brand=\"B\" part=\"count\" size=\"A4\"><Label-rectangle width=\"1in\" height=\"1in\">"
        "<Layout nx=\"0\" ny=\"1\"/></Label-rectangle></Template>\n"
        "<Template brand=\"B\" part=\"width\" size=\"A4\"><Label-rectangle width=\"wide\" height=\"1in\">"
        "<Layout nx=\"1\" ny=\"1\"/></Label-rectangle></Template>\n"
        "<Template brand=\"B\" part=\"off\" size=\"US-Letter\"><Label-rectangle width=\"3in\" height=\"1in\">"
        "<Layout nx=\"3\" ny=\"1\" dx=\"2.8in\"/></Label-rectangle></Template>\n"
        "<Template brand=\"B\" part=\"many\" size=\"A4\"><Label-rectangle width=\"1pt\" height=\"1pt\">"
        "<Layout nx=\"101\" ny=\"100\" dx=\"1pt\" dy=\"1pt\"/></Label-rectangle></Template>\n"
        "<Template brand=\"B\" part=\"two\" size=\"A4\">" + rect + rect + "</Template>\n"
        "<Template part=\"nobrand\" size=\"A4\">" + rect + "</Template>\n");
    // The copy of a round template reports the round one's reason under its own name. Without a
    // brand the name starts with the separating space, hence the key " nobrand". "B unknown" is
    // not in the file and gets the message for a name that is not found, which differs from a
    // refusal.
    const std::map<std::string, std::string> expected = {
        {"B round", "modèle « B round » inutilisable : étiquettes rondes : seules les étiquettes "
                    "rectangulaires sont prises en charge"},
        {"B ellipse", "modèle « B ellipse » inutilisable : étiquettes elliptiques : seules les "
                      "étiquettes rectangulaires sont prises en charge"},
        {"B cd", "modèle « B cd » inutilisable : étiquettes de CD ou DVD : seules les étiquettes "
                 "rectangulaires sont prises en charge"},
        {"B copy-of-round", "modèle « B copy-of-round » inutilisable : étiquettes rondes : seules "
                            "les étiquettes rectangulaires sont prises en charge"},
        {"B lost", "modèle « B lost » inutilisable : copie du modèle « nowhere », introuvable"},
        {"B loop1", "modèle « B loop1 » inutilisable : équivalences en boucle"},
        {"B nosize", "modèle « B nosize » inutilisable : attribut « size » manquant dans <Template>"},
        {"B paper", "modèle « B paper » inutilisable : format de papier inconnu « Folio »"},
        {"B other", "modèle « B other » inutilisable : valeur incorrecte « 0 » pour l'attribut "
                    "« width » de <Template>"},
        {"B empty", "modèle « B empty » inutilisable : aucune étiquette"},
        {"B nolayout", "modèle « B nolayout » inutilisable : aucune disposition (Layout)"},
        {"B count", "modèle « B count » inutilisable : valeur incorrecte « 0 » pour l'attribut "
                    "« nx » de <Layout>"},
        {"B width", "modèle « B width » inutilisable : valeur incorrecte « wide » pour l'attribut "
                    "« width » de <Label-rectangle>"},
        {"B off", "modèle « B off » inutilisable : l'étiquette 3 déborde de la page"},
        {"B many", "modèle « B many » inutilisable : plus de 10000 étiquettes par feuille"},
        {"B two", "modèle « B two » inutilisable : plusieurs formes d'étiquettes"},
        {" nobrand", "modèle «  nobrand » inutilisable : attribut « brand » manquant dans "
                     "<Template>"},
        {"B unknown", "modèle d'étiquettes inconnu : « B unknown »"},
    };
    for (const auto& [name, message] : expected)
        EXPECT_EQ(read.Problem(name), message) << name;
    // Listed with their reasons, not hidden.
    const auto listing = read.catalogue.List("B ");
    // Seventeen templates of brand B, loop2 among them, and the one without a brand.
    ASSERT_EQ(listing.size(), 18u);  // " nobrand" holds a b too
    // The listing holds the bare reason; the words naming the template, seen in the messages
    // above, come with Find's exception.
    EXPECT_EQ(listing[0].refusal, "étiquettes rondes : seules les étiquettes rectangulaires sont "
                                  "prises en charge");
}

TEST(TemplateFile, WholeFileRefusals)
{
    // One catalogue serves the whole test, so the additions at the end also show that it still
    // works after three refused files.
    TemplateCatalogue catalogue;
    try {
        catalogue.AddTemplates("<Glabels-paper-sizes/>");
        ADD_FAILURE();
    } catch (const TemplateError& error) {
        EXPECT_EQ(error.Message(),
                  "ce n'est pas un fichier de modèles d'étiquettes (Glabels-templates)");
    }
    // An unclosed root is a fault of the XML itself and has its own exception type; a well-formed
    // file with the wrong root, as on the next line, is a TemplateError.
    EXPECT_THROW(catalogue.AddTemplates("<Glabels-templates>"), XmlError);
    EXPECT_THROW(catalogue.AddPaperSizes("<Glabels-templates/>"), TemplateError);
    // A paper size file makes more papers known.
    catalogue.AddPaperSizes("<Glabels-paper-sizes><Paper-size id=\"A5\" width=\"148mm\" "
                            "height=\"210mm\"/></Glabels-paper-sizes>");
    catalogue.AddTemplates(Templates("<Template brand=\"B\" part=\"a5\" size=\"A5\">"
                                     "<Label-rectangle width=\"1in\" height=\"1in\">"
                                     "<Layout nx=\"1\" ny=\"1\"/></Label-rectangle></Template>"));
    EXPECT_NEAR(catalogue.Find("B a5").page_height, 210 * kMm, 1e-9);
}

TEST(BuiltInTemplates, SizesAndLayouts)
{
    // Nothing is added: a new catalogue already holds the built-in templates.
    const TemplateCatalogue catalogue;
    const struct {
        std::string_view name;
        double page_w_mm, page_h_mm, label_w_mm, label_h_mm;
        std::size_t labels;
    } cases[] = {
        {kDefaultTemplateName, 210, 297, 63.5, 38.1, 21},
        {"Velmora Letter-3x10", 215.9, 279.4, 66.675, 25.4, 30},
        {"Velmora Rouleau-62x29", 62, 29, 62, 29, 1},
    };
    for (const auto& c : cases) {
        const LabelTemplate t = catalogue.Find(c.name);
        EXPECT_NEAR(MillimetresFromPoints(t.page_width), c.page_w_mm, 1e-9) << c.name;
        EXPECT_NEAR(MillimetresFromPoints(t.page_height), c.page_h_mm, 1e-9) << c.name;
        EXPECT_NEAR(MillimetresFromPoints(t.label_width), c.label_w_mm, 1e-9) << c.name;
        EXPECT_NEAR(MillimetresFromPoints(t.label_height), c.label_h_mm, 1e-9) << c.name;
        EXPECT_EQ(t.LabelsPerSheet(), c.labels) << c.name;
        // An empty string means that TemplateProblem finds nothing to object to.
        EXPECT_EQ(TemplateProblem(t), "") << c.name;
        // The grids are centred on the page.
        const auto origins = t.Origins();
        // Origins runs from the top left label to the bottom right one. With equal margins m, the
        // first x is m and the last x plus the label width is the page width less m, so the sum is
        // the page width. On the 62 mm roll that is 0 + 0 + 62.
        EXPECT_NEAR(origins.front().x + origins.back().x + t.label_width, t.page_width, 1e-9);
        EXPECT_NEAR(origins.front().y + origins.back().y + t.label_height, t.page_height, 1e-9);
    }
    // Without a filter List gives everything. With one it ignores case and looks in the
    // description as well as in the name.
    EXPECT_EQ(catalogue.List().size(), 3u);
    EXPECT_EQ(catalogue.List("letter").size(), 1u);  // found by its description
    EXPECT_EQ(catalogue.List("ROULEAU").at(0).name, "Velmora Rouleau-62x29");
}

TEST(TemplateLookup, ClosestNames)
{
    TemplateCatalogue catalogue;
    std::string file;
    // L4730 names itself as its equivalent and the others lead to it, so none of them can give a
    // layout. Closest still proposes them, as it works from names and not from usable templates.
    for (const char* part : {"L7160", "L7161", "L7163", "J8160", "5160", "L4730"})
        file += std::string("<Template brand=\"Avery\" part=\"") + part + "\" equiv=\"L4730\"/>";
    catalogue.AddTemplates(Templates(file));
    // The brand may be left out of what is typed. For "7160", L7160 comes first because it
    // contains the text, then 5160, one character away, then L7161, which needs two changes. A
    // text near to nothing, or an empty one, gives no proposal at all.
    const struct {
        std::string typed;
        std::vector<std::string> closest;
    } cases[] = {
        {"Avery L7106", {"Avery L7160", "Avery L7161", "Avery L7163"}},  // a swap
        {"l7160", {"Avery L7160", "Avery L7161", "Avery L7163"}},        // part alone
        {"7160", {"Avery L7160", "Avery 5160", "Avery L7161"}},          // held, then nearest
        {"rouleau", {"Velmora Rouleau-62x29"}},
        {"Zebra Z1", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(catalogue.Closest(c.typed, 3), c.closest) << c.typed;
}

// Every template Debian's glabels-data installs loads or is refused with a reason.
TEST(SystemTemplates, EveryTemplateLoadsOrIsRefused)
{
    const std::filesystem::path folder = "/usr/share/libglabels-3.0/templates";
    // The data belongs to a system package, so the test is skipped, not failed, where it is not
    // installed.
    if (!std::filesystem::exists(folder / "paper-sizes.xml"))
        GTEST_SKIP() << "glabels-data absent";
    // Binary mode hands the file's bytes to the XML reader unchanged; the empty braces are the
    // end-of-stream iterator.
    const auto slurp = [](const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    TemplateCatalogue catalogue;
    // Comes before the templates because their size attributes refer to these papers by
    // identifier.
    catalogue.AddPaperSizes(slurp(folder / "paper-sizes.xml"));
    std::size_t templates = 0, files = 0;
    for (const auto& file : std::filesystem::directory_iterator(folder)) {
        const std::string name = file.path().filename().string();
        // The suffix is 14 characters long. The length is tested first because the subtraction is
        // unsigned: on a shorter name it would wrap round and substr would throw.
        if (name.size() < 14 || name.substr(name.size() - 14) != "-templates.xml")
            continue;
        ++files;
        templates += catalogue.AddTemplates(slurp(file.path())).size();
    }
    EXPECT_EQ(files, 38u - 3u);  // paper sizes, categories and vendors hold no templates
    // Counts the names returned, equivalents included, and is exact, so it has to follow the
    // installed data.
    EXPECT_EQ(templates, 1756u);

    std::map<std::string, std::size_t> reasons;
    std::size_t usable = 0;
    for (const auto& item : catalogue.List()) {
        if (item.refusal.empty()) {
            ++usable;
            EXPECT_GT(item.labels, 0u) << item.name;
            EXPECT_EQ(TemplateProblem(catalogue.Find(item.name)), "") << item.name;
        } else {
            // Groups refusals by what precedes the first " : ", so "étiquettes rondes : seules..."
            // counts under "étiquettes rondes". A reason without that separator is kept whole,
            // since find then returns npos.
            ++reasons[item.refusal.substr(0, item.refusal.find(" : "))];
        }
    }
    std::ostringstream report;
    for (const auto& [reason, count] : reasons)
        report << count << " : " << reason << "\n";
    RecordProperty("usable", static_cast<int>(usable));
    std::printf("%zu modèles utilisables sur %zu ; refusés :\n%s", usable, templates,
                report.str().c_str());
    // A floor, so that the test cannot pass with most templates merely refused with a reason.
    EXPECT_GT(usable, 1400u);

    // The installed L7160 must give the figures of the hand-written one above, which ties that
    // sample to real data.
    const LabelTemplate l7160 = catalogue.Find("Avery L7160");
    EXPECT_DOUBLE_EQ(l7160.label_width, 181.4);
    EXPECT_DOUBLE_EQ(l7160.label_height, 108);
    const LabelGrid& g = l7160.grids.at(0);
    EXPECT_EQ(std::tie(g.nx, g.ny), std::make_tuple(3, 7));
    EXPECT_DOUBLE_EQ(g.x0, 21.2);
    EXPECT_DOUBLE_EQ(g.y0, 43.9);
    EXPECT_DOUBLE_EQ(g.dx, 187.2);
    EXPECT_DOUBLE_EQ(g.dy, 108);
    // US Letter is 8.5 in wide, and 8.5 x 72 = 612.
    EXPECT_NEAR(catalogue.Find("Avery 5160").page_width, 612, 1e-9);
}

}  // namespace
}  // namespace velmora
