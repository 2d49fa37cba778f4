// Template names: the marker splits the component records off a fused
// record, and each named component is merged back into the template's
// numbering, hydro prefix and name.
#include <gtest/gtest.h>

#include <string>

#include "naming/FusedRings.h"
#include "naming/RingClassification.h"
#include "naming/tests/NamingTestSupport.h"

using namespace tavlex;

namespace {

class TemplateNamesTest : public naming_test::EngineTest {
protected:
    // 1,2,3,4-Tetrahydro-1,4-epoxynaphthalene: the benzene ring 1-6, the
    // bridgeheads 7 (on 1) and 10 (on 6), the ethano bridge 8-9 and the
    // oxygen 11 between the bridgeheads; the record of the whole system
    // with the atoms 7-10 as its component atoms.
    RingParent* EpoxyTemplate(const char* name) {
        naming_test::SetStructure({6, 6, 6, 6, 6, 6, 6, 6, 6, 6, 8},
                                  {{1, 2, 2}, {2, 3, 1}, {3, 4, 2}, {4, 5, 1}, {5, 6, 2}, {6, 1, 1}, {1, 7, 1},
                                   {7, 8, 1}, {8, 9, 1}, {9, 10, 1}, {10, 6, 1}, {7, 11, 1}, {10, 11, 1}});
        RingParent r;
        r.ringClass = kDictionaryFused;
        r.mancude = 1;
        r.doubleBonds = 3;
        for (int a = 1; a <= 11; ++a) {
            r.atomList.Push(uint8_t(a));
            r.numberings[0][size_t(a - 1)] = LocantPair{uint8_t(a), kFusedBlankLetter};
        }
        for (int a = 7; a <= 10; ++a)
            r.junctionAtoms.Add(a);
        r.name.Assign(name);
        return AppendRingParent(Engine().RingParentList, r);
    }
};

std::string Atoms(const RingParent& r) {
    std::string out;
    for (size_t i = 0; i < r.atomList.Size(); ++i)
        out += std::to_string(r.atomList[i]) + " ";
    return out;
}

TEST_F(TemplateNamesTest, CaretMarkerGivesAHeteroBridgedAndACarbocyclicComponent) {
    RingParent* r = EpoxyTemplate("epoxy_x_benzo|x|^");
    int anchor = 0;
    AtomSet excluded;
    ASSERT_TRUE(SplitTemplateComponents(*r, *ReadTemplateMarker(*r), true, anchor, excluded));
    EngineState& s = Engine();
    EXPECT_EQ(s.ErrorCode, 0);
    EXPECT_EQ(s.FusedResultKind, 9);
    EXPECT_EQ(anchor, 1);
    EXPECT_EQ(r->name.Str(), "epoxy_x_benzo|x|");
    // The anchor 1 first, then the component atoms with the oxygen bonded
    // to them; the rest of the system with the anchor.
    ASSERT_TRUE(s.ComponentRecords[1] && s.ComponentRecords[2]);
    EXPECT_EQ(s.ComponentRecords[1]->ringClass, kBridgedHeteroBicycle);
    EXPECT_EQ(Atoms(*s.ComponentRecords[1]), "1 7 8 9 10 11 ");
    EXPECT_EQ(s.ComponentRecords[1]->alternatives, 1);
    EXPECT_EQ(s.ComponentRecords[2]->ringClass, kCarbocycle);
    EXPECT_EQ(Atoms(*s.ComponentRecords[2]), "1 2 3 4 5 6 ");
    EXPECT_EQ(s.ComponentRecords[2]->alternatives, 0);
    EXPECT_EQ(s.ComponentRecords[2]->doubleBonds, 3);
    EXPECT_EQ(s.FusedParentList, s.ComponentRecords[1]);
    EXPECT_TRUE(r->atoms.Has(7) && r->atoms.Has(10));
}

TEST_F(TemplateNamesTest, TemplatesFailInsideAnAssemblyAndWithoutComponentAtoms) {
    RingParent* r = EpoxyTemplate("x^");
    AtomSet saturated;
    NameFusedRingSystem(*r, 1, 1, 0, 0, PrefixList{}, saturated, 0);
    EXPECT_EQ(Engine().ErrorCode, 262);
    Restart();
    r = EpoxyTemplate("x^");
    r->junctionAtoms.Clear();
    int anchor = 0;
    AtomSet excluded;
    EXPECT_FALSE(SplitTemplateComponents(*r, *ReadTemplateMarker(*r), true, anchor, excluded));
    EXPECT_EQ(Engine().ErrorCode, 274);
    // A component that its class's naming cannot name (here no bicycle:
    // the ring 7-11 with the anchor beside it) refuses the template.
    Restart();
    r = EpoxyTemplate("epoxy_x_benzo|x|^");
    NameFusedRingSystem(*r, 1, 1, 0, 0, PrefixList{}, saturated, 1);
    EXPECT_EQ(Engine().ErrorCode, 274);
    // A name that ends in a letter is no template.
    Restart();
    r = EpoxyTemplate("naphthalene");
    const TemplateMarker* marker = ReadTemplateMarker(*r);
    EXPECT_EQ(marker, nullptr);
}

TEST_F(TemplateNamesTest, ComponentNamesGoIntoTheMarkedPlace) {
    struct Case {
        const char* templ;
        const char* component;
        uint8_t componentClass;
        bool final, parent;
        const char* merged;
    } cases[] = {
        // No mark of the component's class: unchanged, no ending, no mark.
        {"benzo$x$ene", "cyclohept", kCarbocycle, true, false, "benzo$x$ene"},
        {"benzo|x|ene", "cyclohept", kCarbocycle, true, true, "\xFC" "benzocycloheptene"},
        // A prefix: the e before the closing bracket goes, the locant is
        // cited even when it is 1.
        {"[benzo|x|ene]", "cyclohept", kCarbocycle, true, false, "\xFC[benzocyclohepten]-1\x0E-yl"},
        // A first merge of two: the name only.
        {"$x$|x|", "bicyclo[2.2.1]heptane", kBridgedBicycle, false, false, "bicyclo[2.2.1]heptane|x|"},
        // A first mark without its second: unchanged.
        {"benzo|x", "cyclohepta", kCarbocycle, true, true, "benzo|x"},
    };
    for (const Case& c : cases) {
        Restart();
        RingParent* templ = EpoxyTemplate(c.templ);
        RingParent component;
        component.ringClass = c.componentClass;
        component.atomList.Push(1);
        component.numberings[0][0] = LocantPair{1, kBlankLetter};
        component.name.Assign(c.component);
        MergeTemplateComponent(component, *templ, 1, 1, c.final, c.parent);
        EXPECT_EQ(templ->name.Str(), c.merged) << c.templ;
    }
}

TEST_F(TemplateNamesTest, ComponentNumberingBecomesTheTemplates) {
    RingParent* templ = EpoxyTemplate("x|y|");
    RingParent component;
    component.ringClass = kCarbocycle;
    // The component numbered 2, 1, 3: atom 2 at its locant 1.
    for (int a : {2, 1, 3})
        component.atomList.Push(uint8_t(a));
    component.numberings[0][0] = LocantPair{2, kBlankLetter};
    component.numberings[0][1] = LocantPair{1, kBlankLetter};
    component.numberings[0][2] = LocantPair{3, kBlankLetter};
    templ->alternatives = 1;
    MergeTemplateComponent(component, *templ, 1, 0, true, true);
    EXPECT_EQ(templ->numberings[0][0].number, 2); // atom 1 at the component's locant 2
    EXPECT_EQ(templ->numberings[0][1].number, 1);
    EXPECT_EQ(templ->numberings[0][2].number, 3);
    EXPECT_EQ(templ->numberings[0][3].number, 4); // atoms outside keep theirs
    EXPECT_EQ(templ->alternatives, 0);
}

TEST_F(TemplateNamesTest, HydroDescriptorsOfTemplateAndHeteromonocycleJoin) {
    const std::string templ = std::string("\x02") + "5,6\xF8" "7*\xF8" "rest";
    const std::string component = std::string("\x02") + "2,3\xF8" "1*\xF8" "oxole";
    struct Case {
        bool componentLast, doubleBonds, parent;
        std::string merged;
    } cases[] = {
        {false, true, true, "2,3,5,6-tetrahydro-1*,7*-rest"},
        {true, true, true, "5,6,2,3-tetrahydro-7*,1*-rest"},
        // No double bonds in the template: one prefix, no locants, no
        // indicated hydrogen.
        {false, false, true, "tetrahydro-rest"},
        {false, true, false, "\xFB" "2,3,5,6-tetrahydro-1*,7*-rest"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MergeHydroDescriptors(templ, component, c.componentLast, c.doubleBonds, c.parent), c.merged)
            << c.componentLast << c.doubleBonds << c.parent;
    EXPECT_EQ(MergeHydroDescriptors("no descriptor", component, false, true, true), "no descriptor");
    // Nothing saturated in either: the rest alone.
    EXPECT_EQ(MergeHydroDescriptors(std::string("\x00\xF8\xF8rest", 7), std::string("\x00\xF8\xF8", 3), false, true,
                                    true),
              "rest");
}

} // namespace
