// Derived values of selections over a small structure: structures and top-level counts, groups,
// order-four bonds, attached objects, single-object queries and alternative-group names.
#include <gtest/gtest.h>

#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVGroup.h"
#include "document/tests/DocumentFixture.h"
#include "document/tests/ObjectStandIns.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"

using standin::Box;
using standin::Make;
using standin::Tag;

namespace {

// Checks what selections derive from their members: counts of structures and top-level objects,
// group membership, attached tags, single-object answers and group-name prefixes. Tests that need
// a molecule call TwoStructures first, while the others place their own objects on the first
// drawing. Most selections are built only after the objects and their selected state are in place,
// because results are cached. The service table is emptied after every test, so a replaced hook
// lasts for one test.
class SelectionValuesTest : public ::testing::Test {
protected:
    SelectionValuesTest() { Selections_Install(); }
    ~SelectionValuesTest() override { Selection_Services() = SelectionServices{}; }
    SVDrawing* Page() { return doc.Drawings()[0].get(); }

    // Two structures of two atoms each; the second one's bond has order 4.
    void TwoStructures() {
        a1 = Page()->CreateAtom(DPoint{0, 0}, nullptr, -1);
        // Passing the first atom's parent puts the second into the same fragment, whereas nullptr
        // gives an atom a fragment of its own. Without this, the bond's two ends would start out
        // in separate fragments and the counts below would rest on how bonding treats them.
        a2 = Page()->CreateAtom(DPoint{0, 300}, a1->Parent(), -1);
        b1 = Page()->CreateBond(a1, a2, 1, 1, -1, -1, -1);
        a3 = Page()->CreateAtom(DPoint{900, 0}, nullptr, -1);
        a4 = Page()->CreateAtom(DPoint{900, 300}, a3->Parent(), -1);
        b2 = Page()->CreateBond(a3, a4, 4, 1, -1, -1, -1);
    }

    docfix::FactorySettingsScope factory;
    Document doc;
    // Borrowed from the drawing, and null until TwoStructures has run.
    SVAtom *a1 = nullptr, *a2 = nullptr, *a3 = nullptr, *a4 = nullptr;
    SVBond *b1 = nullptr, *b2 = nullptr;
};

TEST_F(SelectionValuesTest, CountsOverTwoStructures) {
    TwoStructures();
    SvAllObjects all(Page(), false);
    EXPECT_EQ(all.SelectedAtoms().size(), 4u);
    EXPECT_EQ(all.BondAtoms().size(), 4u);
    EXPECT_EQ(all.StructureCount(), 2) << "two fragments";
    EXPECT_EQ(all.CountOrderFourBonds(), 1);
    // Counts the members whose parent is not itself a member. The four atoms and two bonds sit
    // inside fragments that are also members, so only the two fragments remain.
    EXPECT_EQ(all.TopLevelCount(), 2) << "only the fragments have no member parent";
    EXPECT_FALSE(all.AnyInGroup()) << "fragments are not groups";
    EXPECT_TRUE(all.IsEverything());

    a1->SetSelected(true);
    a3->SetSelected(true);
    SvLassoedOnly user(Page(), false);
    EXPECT_EQ(user.SelectedAtoms().size(), 2u);
    // Here just one atom of each structure is selected and neither fragment is a member. The count
    // goes by the container of each atom, so it is still 2.
    EXPECT_EQ(user.StructureCount(), 2) << "the fragments are not selected: one container each";
    EXPECT_FALSE(user.IsEverything());
}

TEST_F(SelectionValuesTest, EverySelectedObjectIsEverythingForTheDocumentsSelection) {
    TwoStructures();
    for (SVObject* object : Page()->Objects())
        object->SetSelected(true);
    SvLassoedOnly* user = Drawing_UserSelection(Page(), true);
    ASSERT_NE(user, nullptr);
    // Drops whatever the long-lived selection has cached, so that IsEverything is worked out from
    // the present state. The same is done after the bond is unselected, where one object left out
    // is enough to turn the answer to false.
    user->ForgetCaches();
    EXPECT_TRUE(user->IsEverything()) << user->GetMemberSet().size() << " selected of "
                                      << Drawing_AllObjects(Page(), false)->CountMembers();
    b2->SetSelected(false);
    user->ForgetCaches();
    EXPECT_FALSE(user->IsEverything());
}

TEST_F(SelectionValuesTest, GroupedMembers) {
    TwoStructures();
    SVGroup* group = Page()->CreateGroup(-1);
    // Puts the first fragment inside the group; the second stays at the top level.
    a1->Parent()->SetParent(group);
    SvAllObjects all(Page(), false);
    EXPECT_TRUE(all.AnyInGroup());
    // SelectedGroups takes in fragments as well as true groups, so 2 + 1 gives 3. AnyInGroup is
    // stricter: in CountsOverTwoStructures, fragments alone leave it false.
    EXPECT_EQ(all.SelectedGroups().size(), 3u) << "two fragments and the group";
    EXPECT_EQ(all.StructureCount(), 2) << "the group holds the first structure";
}

TEST_F(SelectionValuesTest, AttachedObjectsAndAllMembers) {
    SVAtom* atom = Page()->CreateAtom(DPoint{0, 0}, nullptr, -1);
    // Uncounted: both tags outlive the test body and die with the document.
    auto* selectedTag = new Tag(Page(), "number", nullptr);
    auto* plainTag = new Tag(Page(), "stereo", nullptr);
    atom->AttachTag("number", selectedTag, true);
    atom->AttachTag("stereo", plainTag, true);
    atom->SetSelected(true);
    // Only this tag is selected. That separates AllMembers, which adds selected attachments, from
    // AttachedObjects, which lists both tags.
    selectedTag->SetSelected(true);
    SvLassoedOnly user(Page(), false);
    EXPECT_EQ(user.Members().count(atom), 1u);
    EXPECT_EQ(user.Members().count(selectedTag), 0u) << "tags are not in the drawing's object set";
    EXPECT_EQ(user.AllMembers().count(selectedTag), 1u) << "a selected attached object joins";
    EXPECT_EQ(user.AllMembers().count(plainTag), 0u);
    EXPECT_EQ(user.AllMembers().size(), user.Members().size() + 1);
    EXPECT_EQ(user.AttachedObjects(), (SVObjectSet{selectedTag, plainTag})) << "unselected ones too";
    // Count follows AllMembers and not Members, so it includes the selected tag.
    EXPECT_EQ(user.Count(), static_cast<int32_t>(user.AllMembers().size()));
    EXPECT_FALSE(user.AllMembersAccept()) << "object tags answer no";
}

TEST_F(SelectionValuesTest, SingleObjectQueries) {
    Box* caption = Make<Box>(Page(), -1, DPoint{}, 10.0, SVObjectKind::Text);
    SVAtom* atom = Page()->CreateAtom(DPoint{0, 900}, nullptr, -1);
    caption->SetSelected(true);
    EXPECT_EQ(SvLassoedOnly(Page(), false).SingleText(), caption);
    EXPECT_EQ(SvLassoedOnly(Page(), false).SingleTarget(), caption);
    // The only selected object is a caption, which is a text and a target but not an atom.
    EXPECT_EQ(SvLassoedOnly(Page(), false).SingleLabeledAtom(), nullptr);
    atom->SetSelected(true);
    EXPECT_EQ(SvLassoedOnly(Page(), false).SingleText(), nullptr) << "two objects";
}

TEST_F(SelectionValuesTest, LongestAlternativeGroupPrefix) {
    static std::map<SVObject*, std::string> names;
    // The map is static and keyed by object addresses, so entries from an earlier run would point
    // to objects that are gone.
    names.clear();
    Selection_Services().alternativeGroup = [](SVObject* text, std::string& name) -> SVAltGroup* {
        auto it = names.find(text);
        // A text without an entry is no alternative group; this is what keeps the plain caption
        // out of the results.
        if (it == names.end()) return nullptr;
        name = it->second;
        // The text's address serves merely as a non-null marker. It is not a real SVAltGroup and
        // must not be dereferenced.
        return reinterpret_cast<SVAltGroup*>(text);
    };
    SVObject* r = Make<Box>(Page(), -1, DPoint{}, 10.0, SVObjectKind::Text);
    SVObject* r1 = Make<Box>(Page(), -1, DPoint{}, 10.0, SVObjectKind::Text);
    Make<Box>(Page(), -1, DPoint{}, 10.0, SVObjectKind::Text); // a plain caption
    names[r] = "R";
    names[r1] = "R1";
    SvAllObjects all(Page(), false);
    EXPECT_EQ(all.AlternativeGroups(), (SVObjectSet{r, r1}));
    EXPECT_EQ(all.ShortestGroupName(), 1);
    EXPECT_EQ(all.LongestGroupName(), 2);
    // Both R and R1 begin this label and the longer name wins. For R2 only R fits, and X begins
    // with neither name, so the answer is null.
    EXPECT_EQ(all.AlternativeGroupPrefix("R1'"), r1);
    EXPECT_EQ(all.AlternativeGroupPrefix("R2"), r);
    EXPECT_EQ(all.AlternativeGroupPrefix("X"), nullptr);
    all.ForgetDerived();
    EXPECT_EQ(all.LongestGroupName(), 2) << "the bounds live with the subset";
}

} // namespace
