// The chemical analysis of drawn structures: atoms, bonds, labels and captions of a document
// counted through the selections, the problems it records, and its formula and masses compared
// with RDKit's answers for the same molecules (tests/data/analysis_rdkit.txt).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <numbers>
#include <sstream>

#include "analysis/ChemicalAnalysis.h"
#include "core/kvIsotopes.h"
#include "docio/DocumentWriting.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/tests/ObjectStandIns.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "document/selection/SelectionKinds.h"
#include "text/LabelParser.h"
#include "text/SVText.h"
#include "text/SVTextLayout.h"
#include "text/portable/NicknameGroups.h"

namespace {

// Hands over the whole isotope table whatever force holds on entry, and sets force to say that
// text was delivered. A file that cannot be opened gives -43 and leaves both outputs untouched.
int16_t ReadTable(bool* force, std::string* text) {
    std::ifstream in(SKELVANE_ISOTOPES_TABLE, std::ios::binary);
    if (!in) return -43;
    std::ostringstream all;
    all << in.rdbuf();
    *text = all.str();
    *force = true;
    return 0;
}

// What the graphics layer would answer: ring markers and charge symbols that the tests place.
std::vector<AnalysisRingMarker> g_markers;
// The hooks set by the fixture read these lists at call time, so a test may change them between
// two analyses. They outlive a test, which is why the fixture's constructor clears them.
std::vector<AnalysisChargeSymbol> g_symbols;
std::vector<AnalysisBracket> g_brackets;

// A caption on the page with the text in the given face (0x60: formula style).
SVText* Caption(SVDrawing* page, const std::string& text, uint8_t face = 0x60) {
    // Null when the page gives no text object; tests that go on to use the caption's own members
    // check for it first. The default face 0x60 has the subscript and superscript bits set
    // together.
    SVText* caption = Drawing_CreateText(page, nullptr, -1);
    if (!caption) return nullptr;
    std::vector<TextStyleRun> runs = caption->StyleRuns();
    for (TextStyleRun& run : runs) run.face = face;
    caption->SetStyleRuns(runs);
    caption->SetText(text);
    return caption;
}

// Installs the text, selection, analysis and element services for each test, draws on the first
// page of a fresh document, and takes most of the hooks out again afterwards. The hooks are shared
// by the whole process, so a new one set here needs a matching reset in the destructor.
class AnalysisTest : public ::testing::Test {
protected:
    AnalysisTest() {
        Text_InstallServices();
        Text_LayoutPass() = Text_GeometryPass;
        Selections_Install();
        Analysis_Install();
        kvIsotopeTableHost host;
        host.readIfNewer = ReadTable;
        // The host has to be in place before the load, which gets the table through it; clearing
        // in between drops elements that an earlier test may have loaded.
        Elements_SetHost(host);
        Elements_Clear();
        Elements_Load();
        // The generic nicknames the label definitions would give.
        Labels_SetGenericNicknameReader([](bool* force, std::string* text) -> int16_t {
            if (!*force) return 0; // read once, while the list is empty
            *text = "R\nX\nAr\n";
            *force = true;
            return 0;
        });
        // An empty list is what makes the reader above deliver its three names, so names left from
        // another test cannot stand in for them.
        Labels_GenericNicknames().Clear();
        g_markers.clear();
        g_symbols.clear();
        g_brackets.clear();
        AnalysisGraphics& graphics = Analysis_Graphics();
        // A marker is answered only when the selection contains it or is everything, so a test
        // must put the marker into the object set as well as into g_markers.
        graphics.ringMarkers = [](SvSelection& s, std::vector<AnalysisRingMarker>& out) {
            for (const auto& m : g_markers)
                if (s.Contains(m.marker) || s.IsEverything()) out.push_back(m);
        };
        // Symbols, like the brackets below, are answered whatever is selected. A test that leaves
        // them in place therefore affects its later analyses too.
        graphics.chargeSymbols = [](SvSelection&, std::vector<AnalysisChargeSymbol>& out) {
            out = g_symbols;
        };
        graphics.brackets = [](SvSelection&, std::vector<AnalysisBracket>& out) { out = g_brackets; };
    }
    // Runs before the members are destroyed, so the document and the selection are torn down with
    // these hooks already empty.
    ~AnalysisTest() override {
        Analysis_Graphics() = AnalysisGraphics{};
        Selection_Services() = SelectionServices{};
        Docio_WriterHost().warning = nullptr;
        Docio_WriterHost().isDelocalised = nullptr;
        Objects_LabelServices().makeParser = nullptr;
        Elements_Clear();
        Elements_SetHost(kvIsotopeTableHost{});
        Labels_SetGenericNicknameReader(nullptr);
        Labels_GenericNicknames().Clear();
    }
    // Relies on a new document having a first drawing.
    SVDrawing* Page() { return doc.Drawings()[0].get(); }
    // Callers give x first, while DPoint takes y first; swapping them here would mirror every
    // drawing.
    SVAtom* Atom(double x, double y) { return Page()->CreateAtom(DPoint{y, x}, nullptr, -1); }
    SVBond* Bond(SVAtom* a, SVAtom* b, int8_t order = 1, int8_t style = 1) {
        return Page()->CreateBond(a, b, order, style, -1, -1, -1);
    }
    // Returns null, with no text set, when the atom's label object is not an SVText.
    SVText* Label(SVAtom* atom, const std::string& text) {
        auto* label = dynamic_cast<SVText*>(atom->CreateLabel(nullptr));
        if (label) label->SetText(text);
        return label;
    }
    // A ring of n atoms 1000 units apart on a circle; style 2 alternates double bonds.
    std::vector<SVBond*> Ring(int n, bool alternate, double cx = 5000, double cy = 5000) {
        std::vector<SVAtom*> atoms;
        // The radius that makes neighbours 1000 apart: for n = 6 the sine of 30 degrees is 0.5, so
        // r is 1000.
        const double r = 1000 / (2 * std::sin(std::numbers::pi / n));
        for (int i = 0; i < n; ++i)
            atoms.push_back(Atom(cx + r * std::cos(2 * std::numbers::pi * i / n), cy + r * std::sin(2 * std::numbers::pi * i / n)));
        std::vector<SVBond*> bonds;
        // Bond i joins atom i to the next one, and the modulo closes the ring back to atom 0. With
        // n = 6 and alternation, bonds 0, 2 and 4 are double.
        for (int i = 0; i < n; ++i)
            bonds.push_back(Bond(atoms[i], atoms[(i + 1) % n], alternate && i % 2 == 0 ? 2 : 1));
        return bonds;
    }
    SVObjectSet All() {
        SVObjectSet all;
        for (SVObject* o : Page()->Objects())
            all.insert(o);
        return all;
    }
    // The analysis is built on a reference to the selection, so the selection is kept in a member
    // to outlive this call. The next call replaces it; finish reading one analysis before asking
    // for another.
    std::unique_ptr<ChemicalAnalysis> Analyse(const SVObjectSet& objects, bool reportQueries = false) {
        selection = std::make_unique<SvSetSelection>(Page(), true, objects);
        return std::make_unique<ChemicalAnalysis>(*selection, reportQueries);
    }
    // Drops the faces; a test that needs them calls GetFormula itself.
    static std::string Formula(ChemicalAnalysis& a) {
        std::string text, faces;
        a.GetFormula(text, faces);
        return text;
    }
    // Each entry is the kind, a blank and the text, so one comparison checks both.
    static std::vector<std::string> Texts(const ChemicalAnalysis& a) {
        std::vector<std::string> texts;
        for (const auto& p : a.Problems())
            texts.push_back(std::to_string(p.kind) + " " + p.text);
        return texts;
    }

    // Labels are laid out by the text layer itself, as in the program.
    struct TextServices {
        // Members are built in the order of declaration, so this one installs the text services
        // before doc exists; the fixture's constructor body would be too late for that. Keep it
        // above doc.
        TextServices() { Text_InstallServices(); }
    } textServices;
    Document doc;
    std::unique_ptr<SvSetSelection> selection;
    standin::Box marker{nullptr}; // stands for a circle graphic
};

TEST_F(AnalysisTest, DrawnStructuresCount) {
    {
        Atom(1000, 1000);
        auto a = Analyse(All());
        EXPECT_EQ(Formula(*a), "CH4");
        EXPECT_FALSE(a->IsQuestionable());
    }
    {
        SVAtom* c1 = Atom(3000, 1000);
        SVAtom* c2 = Atom(4000, 1000);
        Bond(c1, c2);
        // The methane carbon is still on the page, so the objects are named one by one; All()
        // would count it as well.
        auto a = Analyse({c1, c2, c1->bonds[0]});
        EXPECT_EQ(Formula(*a), "C2H6");
        // One carbon of ethane: CH3 with the open bond as an unpaired electron.
        auto one = Analyse({c1});
        // The faces are needed here: the bullet for the open bond must be the last character and
        // superscript (0x40).
        std::string text, faces;
        one->GetFormula(text, faces);
        EXPECT_EQ(text, "CH3\x95");
        EXPECT_EQ(faces.back(), 0x40);
    }
    // A labelled substituent selected alone: its bond to the rest is an open valence (a raised
    // bullet), never a charge.
    for (const char* label : {"NH2", "OH"}) {
        SCOPED_TRACE(label);
        SVAtom* c = Atom(6000, 3000);
        SVAtom* x = Atom(7000, 3000);
        Bond(c, x);
        Label(x, label);
        auto part = Analyse({x});
        // Without carbon the elements come in alphabetical order, so the label NH2 is expected as
        // H2N and OH as HO.
        EXPECT_EQ(Formula(*part), std::string(label[0] == 'N' ? "H2N" : "HO") + "\x95");
        EXPECT_EQ(part->Charge(), 0.0);
    }
}

TEST_F(AnalysisTest, BenzeneWithAlternatingBondsOrACircle) {
    Ring(6, true);
    EXPECT_EQ(Formula(*Analyse(All())), "C6H6");
    // Without this the first ring would be counted together with the second.
    Page()->DeleteAllObjects();
    std::vector<SVBond*> ring = Ring(6, false);
    // The ring is drawn with single bonds only, which alone would mean C6H12; the marker listing
    // its six bonds is what makes it C6H6.
    g_markers.push_back(AnalysisRingMarker{&marker, ring, DRect{4500, 4500, 5500, 5500}, false});
    SVObjectSet objects = All();
    objects.insert(&marker);
    auto a = Analyse(objects);
    EXPECT_EQ(Formula(*a), "C6H6");
    // The streamed message is evaluated only when the expectation fails, that is when there is at
    // least one problem, so front() has an element to return.
    EXPECT_TRUE(a->Problems().empty()) << Texts(*a).front();
}

TEST_F(AnalysisTest, FormulaMassesAndAnalysisOfDrawnEthanolAgreeWithRDKit) {
    std::map<std::string, std::vector<std::string>> rdkit;
    std::ifstream in(SKELVANE_ANALYSIS_TEST_DATA "/analysis_rdkit.txt");
    std::string line;
    while (std::getline(in, line)) {
        // Blank lines and lines starting with # are skipped; the others are tab-separated, with
        // the molecule's name first.
        if (line.empty() || line[0] == '#') continue;
        std::istringstream fields(line);
        std::vector<std::string> row;
        for (std::string f; std::getline(fields, f, '\t');)
            row.push_back(f);
        rdkit[row[0]] = row;
    }
    // A file that could not be opened gives an empty map, and this stops the test there.
    ASSERT_GE(rdkit.size(), 15u);
    // Each case draws its molecule only when called, after the page has been emptied. Its name
    // must be a key of the data file, since at() throws for an unknown one.
    struct Case {
        const char* name;
        std::function<void()> draw;
    };
    const Case cases[] = {
        {"ethanol",
         [&] {
             SVAtom* c1 = Atom(1000, 1000);
             SVAtom* c2 = Atom(2000, 1000);
             SVAtom* o = Atom(3000, 1000);
             Bond(c1, c2);
             Bond(c2, o);
             Label(o, "OH");
         }},
        {"acetic_acid",
         [&] {
             SVAtom* c1 = Atom(1000, 1000);
             SVAtom* c2 = Atom(2000, 1000);
             SVAtom* o1 = Atom(3000, 1000);
             SVAtom* o2 = Atom(2000, 2000);
             Bond(c1, c2);
             Bond(c2, o1);
             Bond(c2, o2, 2);
             Label(o1, "OH");
             Label(o2, "O");
         }},
        {"benzene", [&] { Ring(6, true); }},
        {"bromobenzene",
         [&] {
             std::vector<SVBond*> ring = Ring(6, true);
             SVAtom* br = Atom(9000, 9000);
             Bond(ring[0]->atom1, br);
             Label(br, "Br");
         }},
        {"pyridine", [&] { Label(Ring(6, true)[0]->atom1, "N"); }},
        {"chloroform",
         [&] {
             // The carbon has no label, so its fourth valence is filled with a hydrogen: CHCl3.
             // The step of 2.0944 is a third of a full circle in radians.
             SVAtom* c = Atom(5000, 5000);
             for (int i = 0; i < 3; ++i) {
                 SVAtom* cl = Atom(5000 + 1000 * std::cos(i * 2.0944), 5000 + 1000 * std::sin(i * 2.0944));
                 Bond(c, cl);
                 Label(cl, "Cl");
             }
         }},
        {"caffeine", [&] { Caption(Page(), "C8H10N4O2"); }},
    };
    for (const Case& c : cases) {
        Page()->DeleteAllObjects();
        c.draw();
        auto a = Analyse(All());
        const auto& row = rdkit.at(c.name);
        // Field 1 of a row is the formula, field 4 the exact mass and field 5 the molecular
        // weight.
        EXPECT_EQ(Formula(*a), row[1]) << c.name;
        EXPECT_NEAR(a->GetExactMass(), std::stod(row[4]), 2e-5) << c.name;
        // The tolerance grows with the molecule, because small differences between the two sets of
        // atomic weights add up per atom: ethanol with 9 atoms may differ by 0.0054.
        EXPECT_NEAR(a->GetMolecularWeight(), std::stod(row[5]), 6e-4 * a->GetAtomCount()) << c.name;
        // A molecular formula as a caption is no structure: the parser reports the valence of
        // its atoms, and its formula records are what is counted.
        if (c.name != std::string("caffeine")) {
            EXPECT_TRUE(a->Problems().empty()) << c.name << ": " << Texts(*a).front();
        }
    }
    Page()->DeleteAllObjects();
    cases[0].draw();
    auto ethanol = Analyse(All());
    std::string text;
    ethanol->GetElementalAnalysis(text);
    EXPECT_EQ(text, "C, 52.14; H, 13.13; O, 34.73");
    // Hydrogens are counted as atoms: 2 C, 6 H and 1 O.
    EXPECT_EQ(ethanol->GetAtomCount(), 9);
    // Also true when there is no problem at all, as here; an empty selection, by contrast, gives
    // false.
    EXPECT_TRUE(ethanol->HasOnlyProblemsOfKinds({1}));
}

TEST_F(AnalysisTest, CaptionsInFormulaStyleAreReadAsFormulas) {
    SVText* caption = Caption(Page(), "CH3COOH");
    ASSERT_NE(caption, nullptr);
    auto a = Analyse({caption});
    EXPECT_EQ(Formula(*a), "C2H4O2");
    EXPECT_NE(dynamic_cast<LabelParser*>(caption->Parser()), nullptr) << "the parser stays with the text";
    // A caption the parser cannot read records its message, unless it is an atom's charge
    // annotation.
    SVText* note = Caption(Page(), "Qz)(");
    ASSERT_NE(note, nullptr);
    auto unread = Analyse({note});
    // The comparison is fatal because ProblemAt(0) needs an entry.
    ASSERT_EQ(unread->ProblemCount(), 1u);
    EXPECT_EQ(unread->ProblemAt(0).object, note);
    SVAtom* atom = Atom(1000, 1000);
    // Listing the atom in the symbol's last field is what ties the caption to it as a charge
    // annotation, and its message then disappears.
    g_symbols = {AnalysisChargeSymbol{note, false, true, false, DRect{}, {atom}}};
    EXPECT_EQ(Analyse({note})->ProblemCount(), 0u);
    // The hook would go on answering this symbol for the captions below.
    g_symbols.clear();
    // A caption in another style is text, not chemistry: a name, a formula written plainly or a
    // note is neither counted nor checked.
    for (const char* text : {"3,6-Dimethyloctane", "2-methylpropan-2-ol", "CH3COOH", "Qz)(", "Figure 1"}) {
        // The list includes CH3COOH and "Qz)(", which in formula style were counted and reported
        // above, so only the face makes the difference. Face 0 is plain and 0x02 is italic.
        SVText* plain = Caption(Page(), text, 0);
        auto read = Analyse({plain});
        EXPECT_EQ(Formula(*read), "") << text;
        EXPECT_EQ(read->ProblemCount(), 0u) << text;
        SVText* italic = Caption(Page(), text, 0x02);
        EXPECT_EQ(Analyse({italic})->ProblemCount(), 0u) << text;
    }
}

TEST_F(AnalysisTest, ProblemTexts) {
    // A carbon with five bonds.
    SVAtom* centre = Atom(5000, 5000);
    // Five neighbours spread evenly: 1.2566 is a fifth of a full circle in radians.
    for (int i = 0; i < 5; ++i) {
        SVAtom* outer = Atom(5000 + 1000 * std::cos(i * 1.2566), 5000 + 1000 * std::sin(i * 1.2566));
        Bond(centre, outer);
    }
    auto crowded = Analyse(All());
    ASSERT_EQ(crowded->ProblemCount(), 1u);
    EXPECT_EQ(crowded->ProblemAt(0).object, centre);
    EXPECT_EQ(Texts(*crowded)[0], "1 There are too many bonds to this unlabeled Carbon.");
    // The five outer carbons are CH3, which gives 15 hydrogens, and the centre adds none.
    EXPECT_EQ(Formula(*crowded), "C6H15") << "no hydrogens on the crowded carbon";
    // The one problem is of kind 1, so a list with only kind 7 does not cover it.
    EXPECT_FALSE(crowded->HasOnlyProblemsOfKinds({7}));
    // Abnormal valence allowed: no problem, still no negative hydrogens.
    centre->abnormalValence = 1;
    EXPECT_TRUE(Analyse(All())->Problems().empty());
    // The abnormal valence is still allowed at this point, yet this node type brings the problem
    // back; the formula stays the same.
    centre->nodeType = NodeType::HydrogenDot;
    auto dotted = Analyse(All());
    EXPECT_EQ(Texts(*dotted)[0], "1 There are too many bonds to this unlabeled Carbon.");
    EXPECT_EQ(Formula(*dotted), "C6H15");

    Page()->DeleteAllObjects();
    // Two unlabelled atoms and one bond are the whole drawing. The problem is of kind 7 and
    // belongs to the bond, not to an atom.
    SVBond* lone = Bond(Atom(1000, 1000), Atom(2000, 1000));
    auto isolated = Analyse(All());
    ASSERT_EQ(isolated->ProblemCount(), 1u);
    EXPECT_EQ(isolated->ProblemAt(0).object, lone);
    EXPECT_EQ(Texts(*isolated)[0],
              "7 This isolated bond is probably not intended to have chemical significance.");
    // The document writer's warning lookup reads the drawing's analysis.
    ASSERT_NE(Docio_WriterHost().warning, nullptr);
    EXPECT_EQ(Docio_WriterHost().warning(*lone), isolated->ProblemAt(0).text);
}

TEST_F(AnalysisTest, FreeChargeInsideAromaticRings) {
    struct Case {
        int ring;
        std::vector<std::string> problems;
    };
    // With a charge of +1 the five-membered ring has 4 pi electrons and the seven-membered one 6,
    // the aromatic number, so only the first is reported.
    const Case cases[] = {
        {5,
         {"1 There is a valence or charge error somewhere in this aromatic system.",
          "4 This label has conflicting or unassignable charges."}},
        {7, {}},
    };
    for (const Case& c : cases) {
        Page()->DeleteAllObjects();
        g_markers.clear();
        std::vector<SVBond*> ring = Ring(c.ring, false);
        g_markers.push_back(AnalysisRingMarker{&marker, ring, DRect{4700, 4700, 5300, 5300}, false});
        standin::Box plus{nullptr};
        // The empty atom list leaves the charge free, and its box lies at the ring's centre,
        // inside the marker's box.
        g_symbols = {AnalysisChargeSymbol{&plus, false, true, false, DRect{4950, 4950, 5050, 5050}, {}}};
        SVObjectSet objects = All();
        objects.insert(&marker);
        auto a = Analyse(objects);
        EXPECT_EQ(Texts(*a), c.problems) << c.ring;
        // The charge counts in both rings, whether or not a problem is reported.
        EXPECT_EQ(a->Charge(), 1.0);
        if (!c.problems.empty()) {
            // The valence problem belongs to the ring marker, not to the charge symbol.
            EXPECT_EQ(a->ProblemAt(0).object, &marker);
        }
    }
}

TEST_F(AnalysisTest, QueriesAndLabelErrors) {
    // C-C-R and C-C-CH2: chains of three, so no bond is an isolated one.
    SVAtom* x = Atom(3000, 1000);
    // The inner call draws the first bond and its atom2 is the middle of the chain, to which x is
    // then joined.
    Bond(Bond(Atom(1000, 1000), Atom(2000, 1000))->atom2, x);
    Label(x, "R");
    // With the flag off the query is still recognised but not recorded as a problem.
    auto quiet = Analyse(All(), false);
    EXPECT_TRUE(quiet->IsQuery());
    EXPECT_TRUE(quiet->Problems().empty()) << Texts(*quiet).front();
    auto loud = Analyse(All(), true);
    EXPECT_TRUE(loud->IsQuery());
    ASSERT_EQ(loud->ProblemCount(), 1u);
    EXPECT_EQ(Texts(*loud)[0], "13 Formula cannot be computed for queries.");
    // The problem names the label object, not the atom that carries it.
    EXPECT_EQ(loud->ProblemAt(0).object, x->LabelObject());
    // A label the parser cannot read records its message whatever the flag.
    Page()->DeleteAllObjects();
    SVAtom* y = Atom(3000, 1000);
    Bond(Bond(Atom(1000, 1000), Atom(2000, 1000))->atom2, y);
    // At the end of a chain CH2 has one bond and two hydrogens, a valence of 3 where carbon needs
    // 4.
    Label(y, "CH2");
    auto bad = Analyse(All(), false);
    ASSERT_EQ(bad->ProblemCount(), 1u);
    EXPECT_EQ(Texts(*bad)[0], "1 An atom in this label has an invalid valence.");
}

TEST_F(AnalysisTest, BracketRepeatCounts) {
    struct Case {
        const char* tag;
        const char* formula;
    };
    // The lone atom is CH4 and the tag multiplies it: "3" gives C3H12. A tag of "n" or "0" counts
    // once, and " 2.5 units" shows that a leading blank and following words are passed over and
    // that fractions are kept.
    const Case cases[] = {{"3", "C3H12"}, {"n", "CH4"}, {"0", "CH4"}, {" 2.5 units", "C2.5H10"}};
    SVAtom* atom = Atom(1000, 1000);
    standin::Box bracket{nullptr};
    for (const Case& c : cases) {
        // The bracket is not in the selected set, since the hook answers it for any selection; the
        // atom in its list is what gets repeated.
        g_brackets = {AnalysisBracket{&bracket, 16, true, c.tag, {atom}, false, {}}};
        EXPECT_EQ(Formula(*Analyse({atom})), c.formula) << c.tag;
    }
}

TEST_F(AnalysisTest, EmptyOrGraphicsOnlySelections) {
    standin::Box graphic{nullptr};
    // A graphic without chemistry must give the same answers as no objects at all.
    for (const SVObjectSet& objects : {SVObjectSet{}, SVObjectSet{&graphic}}) {
        auto a = Analyse(objects);
        EXPECT_TRUE(a->IsQuestionable());
        EXPECT_EQ(Formula(*a), "");
        EXPECT_EQ(a->GetExactMass(), 0.0);
        EXPECT_EQ(a->GetMolecularWeight(), 0.0);
        // Starts non-empty to show that the call clears the text and does not just leave it alone.
        std::string text = "x";
        a->GetElementalAnalysis(text);
        EXPECT_EQ(text, "");
        EXPECT_FALSE(a->HasOnlyProblemsOfKinds({1}));
    }
    // The selection's own cached analyses come from the installed maker.
    Atom(1000, 1000);
    // This analysis is made by the selection itself, not by the fixture's Analyse, so the cast
    // also checks which maker is installed. The atom has to be drawn before the analysis is asked
    // for.
    SvSelection* all = Document_AllObjects(&doc);
    ASSERT_NE(all, nullptr);
    auto* cached = dynamic_cast<ChemicalAnalysis*>(all->Analysis());
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(Formula(*cached), "CH4");
}

} // namespace
