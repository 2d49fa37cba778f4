// Bonds from interchange bonds, between atoms that the node converter made among the bond's own
// siblings.
#include "docio/DocumentProperties.h"
#include "docio/SVXReadContext.h"
#include "docio/portable/BondTypeFromInterchange.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "interchange/SVXTags.h"

namespace {

// Raises the crossing and refresh suspension counters for a scope, also when it raises.
class BondCreationScope {
public:
    // The counters are raised and lowered by one, not set, so scopes can nest within other
    // suspensions.
    BondCreationScope() {
        ++Objects_CrossingRefreshSuspension();
        ++Objects_DependentUpdateSuspension();
    }
    ~BondCreationScope() {
        --Objects_DependentUpdateSuspension();
        --Objects_CrossingRefreshSuspension();
    }
};

// The caller supplies the value for a missing property, so a missing one can be told from a stored
// 0.
int32_t Signed(const CSVXObject& record, uint16_t tag, int32_t absent) {
    return record.HasProperty(tag) ? static_cast<int32_t>(record.GetPropertyValue(tag)) : absent;
}

// The valence share of a file bond order; 0 for the query and dative orders, which count by the
// drawn bond.
double ValenceOfOrder(int32_t order) {
    struct Share {
        int32_t order;
        double valence;
    };
    // The orders are single-bit codes, not bond counts: 4 stands for a valence of 3 and 128 for
    // 1.5. A value with several bits set, such as 3, matches no row and gives 0.
    static constexpr Share kShares[] = {{1, 1.0}, {2, 2.0}, {4, 3.0}, {8, 4.0}, {128, 1.5}, {256, 2.5}, {512, 3.5}};
    for (const Share& share : kShares)
        if (share.order == order) return share.valence;
    return 0.0;
}

// -1 marks an end without an attachment index, which keeps a stored 0 distinct.
int8_t EndIndex(const CSVXObject& record, uint16_t tag) {
    return record.HasProperty(tag) ? static_cast<int8_t>(record.GetPropertyValue(tag)) : int8_t{-1};
}

int8_t InRange(uint32_t value, uint32_t low, uint32_t high) {
    return value >= low && value <= high ? static_cast<int8_t>(value) : int8_t{0};
}

// A parser taken off an atom's label while its bond is made.
struct HeldParser {
    SVAtom* atom = nullptr;
    std::unique_ptr<SVLabelParser> parser;

    // Taking the parser moves its ownership here, so the label has none while CreateBond runs.
    explicit HeldParser(SVAtom* a) : atom(a) {
        if (SVAtomLabel* label = atom->Label()) parser = label->TakeParser();
    }
    // A contracted parser goes back; any other is dropped, so the label is parsed afresh.
    void GiveBack() {
        // The test is an optional service; when none is installed, the parser is dropped just as
        // an uncontracted one is.
        auto isContracted = Docio_ReadServices().isContractedParser;
        SVAtomLabel* label = atom->Label();
        if (parser && label && isContracted && isContracted(parser.get())) label->SetParser(std::move(parser));
        parser.reset();
    }
};

} // namespace

// Needs both end nodes converted and linked beforehand. A bond without a parent, with an end that
// is not an atom, or with the same atom at both ends is skipped without an error.
void SVXReadContext::ConvertBond(const CSVXObject& record, SVDrawing& drawing) {
    // Declared first so that it is destroyed last, after the held parsers, on the early returns
    // and the throw alike.
    BondCreationScope suspension;
    const CSVXObject* parent = record.Parent();
    if (!parent) return;
    auto atomOf = [&](uint16_t tag) -> SVAtom* {
        if (!record.HasProperty(tag)) return nullptr;
        // The end ids are looked up among the parent's children only, so a bond cannot reach a
        // node in another group.
        const CSVXObject* node = parent->FindChild(SVXObj::Node, Signed(record, tag, 0));
        SVObject* object = node ? LinkOf(node) : nullptr;
        return object && object->Kind() == SVObjectKind::Atom ? static_cast<SVAtom*>(object) : nullptr;
    };
    SVAtom* first = atomOf(SVXProp::B);
    SVAtom* second = atomOf(SVXProp::E);
    if (!first || !second || first == second) return;

    const SVBondCodes codes = BondTypeFromInterchange(static_cast<int16_t>(Signed(record, SVXProp::Order, 1)),
                                                      Signed(record, SVXProp::Display, 0),
                                                      Signed(record, SVXProp::Display2, 0),
                                                      Signed(record, SVXProp::DoublePosition, 0));
    // Both parsers must be off their labels before the bond is made.
    HeldParser heldFirst(first), heldSecond(second);
    SVBond* bond = drawing.CreateBond(first, second, static_cast<int8_t>(codes.order),
                                      static_cast<int8_t>(codes.display), EndIndex(record, SVXProp::BeginAttach),
                                      EndIndex(record, SVXProp::EndAttach), record.ID());
    // Done before the null check, so that contracted parsers return to their labels even when no
    // bond was made.
    heldFirst.GiveBack();
    heldSecond.GiveBack();
    if (!bond) throw memFullErr;

    bondIndex[record.ID()] = bond;
    // A missing order counts as 1 and notes a valence of 1.0. Orders without a share get no entry,
    // so a lookup can tell them from a known valence.
    if (const double valence = ValenceOfOrder(Signed(record, SVXProp::Order, 1)); valence > 0) bondValences[bond] = valence;
    if (record.HasProperty(SVXProp::Z)) NoteDrawingOrder(bond, Signed(record, SVXProp::Z, 0));
    // The ids are kept as the file gives them, under the new bond; they are not resolved to bonds
    // here.
    if (const auto* ordering = record.FindPropertyAs<CSVXINT32Array>(SVXProp::BondCircularOrdering)) {
        std::vector<int32_t>& ids = bondOrderings[bond];
        ids.insert(ids.end(), ordering->Values().begin(), ordering->Values().end());
    }
    // Values outside the accepted range become 0, the value that Bond_HasQueryValues takes as no
    // query.
    bond->topology = InRange(record.GetPropertyValue(SVXProp::Topology), 1, 3);
    bond->reactionParticipation = InRange(record.GetPropertyValue(SVXProp::RxnParticipation), 1, 7);
    if (record.HasProperty(SVXProp::color)) bond->SetColor(MapColor(Signed(record, SVXProp::color, 3)));
    if (record.HasProperty(SVXProp::BS)) bond->SetStereoDescriptor(static_cast<int8_t>(record.GetPropertyValue(SVXProp::BS)));
    ConvertTags(record, bond, drawing);
    ApplyObjectProperties(bond, record);
}
