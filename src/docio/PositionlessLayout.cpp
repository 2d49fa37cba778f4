// The layout of a structure read without positions: the atom and double-bond parities of the
// file's neighbour orderings, then the structure layout from scratch with those parities kept.
#include <map>
#include <set>
#include <vector>

#include "core/StructRecords.h"
#include "docio/SVXReadContext.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "interchange/SVXTags.h"
#include "layout/SDGModes.h"

namespace {

constexpr int32_t kEvenParity = 1;
constexpr int32_t kOddParity = 2;
// Double-bond parities: the lower-numbered neighbours of the two ends on one side, or not.
constexpr int32_t kLowestOnOneSide = 1;
constexpr int32_t kLowestOnOppositeSides = 2;
constexpr int8_t kDativeStyles[] = {12, 13};

// Drawing-order numbers of the page's objects (their place in the drawing's order).
using OrderNumbers = std::map<const SVObject*, int32_t>;

struct NewStructure {
    std::vector<SVAtom*> atoms;   // in drawing order: record i is atoms[i]
    std::vector<SVBond*> bonds;   // bonds with both atoms new
    std::map<const SVAtom*, int16_t> atomRecord;
    std::map<const SVObject*, int16_t> bondRecord;
};

NewStructure CollectNew(SVDrawing& drawing, int32_t startCount, OrderNumbers& order) {
    NewStructure structure;
    int32_t number = 0;
    for (SVObject* object : drawing.Objects()) {
        order[object] = number;
        if (number++ < startCount) continue;
        if (object->Kind() == SVObjectKind::Atom) {
            structure.atomRecord[static_cast<SVAtom*>(object)] = static_cast<int16_t>(structure.atoms.size());
            structure.atoms.push_back(static_cast<SVAtom*>(object));
        }
    }
    for (SVObject* object : drawing.Objects()) {
        if (object->Kind() != SVObjectKind::Bond || order[object] < startCount) continue;
        auto* bond = static_cast<SVBond*>(object);
        if (!structure.atomRecord.count(bond->atom1) || !structure.atomRecord.count(bond->atom2)) continue;
        structure.bondRecord[bond] = static_cast<int16_t>(structure.bonds.size());
        structure.bonds.push_back(bond);
    }
    return structure;
}

// Parity of the exchanges that sort the numbers ascending.
int32_t SortParity(std::vector<int32_t> numbers) {
    int32_t exchanges = 0;
    for (size_t i = 0; i < numbers.size(); ++i)
        for (size_t j = 0; j + 1 < numbers.size() - i; ++j)
            if (numbers[j] > numbers[j + 1]) {
                std::swap(numbers[j], numbers[j + 1]);
                ++exchanges;
            }
    return exchanges % 2 == 0 ? kEvenParity : kOddParity;
}

class ParityReader {
public:
    ParityReader(const SVXReadContext& context, const OrderNumbers& order, int32_t objectCount)
        : context_(context), order_(order), beyond_(objectCount) {}

    // The order number of the atom at the far end of the bond of a file ID, seen from an atom;
    // an ID of 0 (or one naming no bond of that atom) counts as one past the last object.
    int32_t FarAtomNumber(int32_t bondId, const SVAtom* from) const {
        const auto it = context_.bondIndex.find(bondId);
        if (bondId == 0 || it == context_.bondIndex.end() || !it->second ||
            it->second->Kind() != SVObjectKind::Bond)
            return beyond_;
        const auto* bond = static_cast<const SVBond*>(it->second);
        if (bond->atom1 != from && bond->atom2 != from) return beyond_;
        const auto found = order_.find(bond->OtherAtom(from));
        return found == order_.end() ? beyond_ : found->second;
    }

private:
    const SVXReadContext& context_;
    const OrderNumbers& order_;
    int32_t beyond_;
};

std::map<int32_t, int32_t> AtomParities(const SVXReadContext& context, const NewStructure& structure,
                                        const ParityReader& reader) {
    std::map<int32_t, int32_t> parities;
    for (const auto& [atom, ids] : context.tetrahedralOrderings) {
        const auto record = structure.atomRecord.find(atom);
        if (record == structure.atomRecord.end() || ids.empty()) continue;
        std::vector<int32_t> numbers;
        for (int32_t id : ids) numbers.push_back(reader.FarAtomNumber(id, atom));
        parities[record->second] = SortParity(numbers);
    }
    return parities;
}

std::map<int32_t, int32_t> BondParities(const SVXReadContext& context, const NewStructure& structure,
                                        const ParityReader& reader) {
    std::map<int32_t, int32_t> parities;
    for (const auto& [object, ids] : context.bondOrderings) {
        const auto record = structure.bondRecord.find(object);
        if (record == structure.bondRecord.end() || ids.size() != 4) continue;
        const SVBond* bond = structure.bonds[static_cast<size_t>(record->second)];
        const int32_t a = reader.FarAtomNumber(ids[0], bond->atom1);
        const int32_t b = reader.FarAtomNumber(ids[1], bond->atom1);
        const int32_t c = reader.FarAtomNumber(ids[2], bond->atom2);
        const int32_t d = reader.FarAtomNumber(ids[3], bond->atom2);
        // The ordering goes round the bond, so the first place at one end lies on the side of
        // the last place at the other: lower-numbered neighbours at places 0 and 3 (or 1 and 2)
        // lie on one side.
        parities[record->second] = (b <= a) != (d <= c) ? kLowestOnOneSide : kLowestOnOppositeSides;
    }
    return parities;
}

int8_t RecordStyle(const SVBond& bond) {
    if (bond.order == 2) return 2;
    if (bond.order == 1 && bond.displayType >= 1 && bond.displayType <= 17) return bond.displayType;
    return 1;
}

StructRecords RecordsOf(const SVXReadContext& context, const NewStructure& structure) {
    StructRecords records;
    for (const SVAtom* atom : structure.atoms) {
        AtomRecord record;
        const auto element = context.atomElements.find(atom);
        record.element = static_cast<int16_t>(element == context.atomElements.end() ? 6 : element->second);
        record.y = atom->position.y;
        record.x = atom->position.x;
        record.isotope = atom->isotope;
        record.charge = atom->charge;
        records.atoms.push_back(record);
    }
    for (const SVBond* bond : structure.bonds) {
        BondRecord record;
        record.begin = structure.atomRecord.at(bond->atom1);
        record.end = structure.atomRecord.at(bond->atom2);
        record.order = static_cast<int8_t>(bond->order >= 1 && bond->order <= 4 ? bond->order : 1);
        record.style = RecordStyle(*bond);
        const auto index = static_cast<int32_t>(records.bonds.size());
        records.atoms[static_cast<size_t>(record.begin)].bonds.push_back(index);
        records.atoms[static_cast<size_t>(record.end)].bonds.push_back(index);
        records.bonds.push_back(record);
    }
    return records;
}

// New positions, and the single-bond styles (wedges) the layout chose for the kept stereo.
void WriteBack(const StructRecords& records, const NewStructure& structure) {
    for (size_t i = 0; i < structure.atoms.size() && i < records.atoms.size(); ++i)
        structure.atoms[i]->MoveTo(DPoint{records.atoms[i].y, records.atoms[i].x});
    for (size_t i = 0; i < structure.bonds.size() && i < records.bonds.size(); ++i) {
        SVBond* bond = structure.bonds[i];
        const BondRecord& record = records.bonds[i];
        const bool dative = bond->displayType == kDativeStyles[0] || bond->displayType == kDativeStyles[1];
        if (bond->order == 1 && record.order == 1 && !dative) bond->SetTypeAndOrder(record.style, 1);
        bond->RefreshWithAtoms();
    }
}

} // namespace

void SVXReadContext::LayOutPositionless(SVDrawing& drawing, int32_t startCount) {
    if (!nodesSeen || positionsSeen) return;
    OrderNumbers order;
    const NewStructure structure = CollectNew(drawing, startCount, order);
    if (structure.atoms.empty() || structure.atoms.size() > 32000 || structure.bonds.size() > 32000) return;
    const ParityReader reader(*this, order, drawing.CountObjects());
    const std::map<int32_t, int32_t> atomParities = AtomParities(*this, structure, reader);
    const std::map<int32_t, int32_t> bondParities = BondParities(*this, structure, reader);
    StructRecords records = RecordsOf(*this, structure);
    const auto bondLength = static_cast<int16_t>(drawing.Setting(SVXProp::BondLength).doubleValue);
    const auto chainAngle = static_cast<int16_t>(drawing.Setting(SVXProp::ChainAngle).doubleValue);
    bool laidOut = false;
    try {
        laidOut = StructRecords_CleanUp(records, kDeNovo, nullptr, nullptr, bondLength, chainAngle, &atomParities,
                                        &bondParities, nullptr);
    } catch (...) {
        laidOut = false; // a structure the layout cannot take keeps its positions, as after a failure
    }
    if (laidOut) WriteBack(records, structure);
}
