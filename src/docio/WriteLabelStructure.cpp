// The structure a label stands for, spelled out inside the label's node: an inner fragment
// with a node for every atom item of the label, a bond for every bond item, a connection point
// for every bond that leaves the label, the items laid out afresh from the label atom's real
// neighbours; a label read from a file writes the hidden objects it holds.
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "core/StructRecords.h"
#include "docio/DocumentWriting.h"
#include "text/SVAltGroup.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/StereoOrdering.h"
#include "interchange/SVXTags.h"
#include "layout/SDGModes.h"
#include "document/selection/SvSelection.h"
#include "text/LabelParser.h"

namespace {

enum : int16_t { kGenericNicknameItem = 110, kNamedAlternativeGroupItem = 111 };
constexpr size_t kMostDerivedItems = 256;

// The display code of a bond item: plain single bonds, default double and triple bonds.
int32_t ItemDisplay(const LabelBond& bond) {
    return bond.order == 1 ? 1 : 0;
}

int8_t RecordStyle(const LabelBond& bond) {
    return bond.order == 2 ? 2 : 1;
}

// The label atom's bond that the k-th leaving bond item stands for; none past the atom's bonds.
SVBond* LeavingBond(const SVAtom& atom, size_t k) {
    return k < atom.bonds.size() ? atom.bonds[k] : nullptr;
}

StructRecords RecordsOf(const LabelFragment& items) {
    StructRecords records;
    for (const LabelAtom& a : items.atoms) {
        AtomRecord r;
        r.symbol = a.symbol;
        r.element = a.atomicNumber >= 1 && a.atomicNumber <= 103 ? a.atomicNumber : 0;
        r.y = a.y;
        r.x = a.x;
        r.bonds = a.bonds;
        r.isotope = a.isotope;
        r.hydrogens = a.hydrogens;
        r.radical = a.radicals;
        r.charge = a.charge;
        records.atoms.push_back(r);
    }
    for (const LabelBond& b : items.bonds) {
        BondRecord r;
        r.begin = b.first;
        r.end = b.second;
        r.order = static_cast<int8_t>(b.order >= 1 && b.order <= 4 ? b.order : 1);
        r.style = RecordStyle(b);
        records.bonds.push_back(r);
    }
    return records;
}

// Positions of the items, laid out with every bond that leaves the label anchored at the real
// neighbour it goes to (moved by the offset of the inner item from the label atom). A failing
// layout leaves the items where the parser put them.
std::vector<DPoint> LaidOutPositions(const SVAtom& atom, const LabelFragment& items, const SVDrawing& drawing) {
    StructRecords records = RecordsOf(items);
    const size_t atoms = items.atoms.size();
    std::set<int16_t> atomSet, bondSet;
    for (size_t i = 0; i < atoms; ++i) atomSet.insert(static_cast<int16_t>(i));
    size_t leaving = 0;
    for (size_t j = 0; j < items.bonds.size(); ++j) {
        BondRecord& bond = records.bonds[j];
        if (bond.begin >= 0) {
            bondSet.insert(static_cast<int16_t>(j));
            continue;
        }
        const SVBond* real = LeavingBond(atom, leaving++);
        const int16_t inner = bond.end;
        if (!real || inner < 0 || static_cast<size_t>(inner) >= atoms) continue;
        const SVAtom* neighbour = real->OtherAtom(&atom);
        if (!neighbour) continue;
        AtomRecord anchor;
        anchor.element = 6;
        anchor.y = neighbour->position.y + items.atoms[size_t(inner)].y - atom.position.y;
        anchor.x = neighbour->position.x + items.atoms[size_t(inner)].x - atom.position.x;
        anchor.bonds.push_back(static_cast<int32_t>(j));
        bond.begin = static_cast<int16_t>(records.atoms.size());
        records.atoms.push_back(anchor);
    }
    const auto bondLength = static_cast<int16_t>(drawing.Setting(SVXProp::BondLength).doubleValue);
    const auto chainAngle = static_cast<int16_t>(drawing.Setting(SVXProp::ChainAngle).doubleValue);
    try {
        StructRecords_CleanUp(records, kDeNovo, &atomSet, &bondSet, bondLength, chainAngle, nullptr, nullptr, nullptr);
    } catch (...) {
        // the items keep the places they have
    }
    std::vector<DPoint> positions;
    for (size_t i = 0; i < atoms; ++i) positions.push_back(DPoint{records.atoms[i].y, records.atoms[i].x});
    return positions;
}

// The named alternative group of the drawing titled with the text, or none.
SVAltGroup* GroupTitled(const SVDrawing& drawing, const std::string& title) {
    for (SVObject* object : drawing.KindList(SVObjectKind::Text))
        if (auto* group = dynamic_cast<SVAltGroup*>(object); group && group->Characters() == title) return group;
    return nullptr;
}

std::vector<int32_t> IDsOf(const std::vector<SVBond*>& bonds) {
    std::vector<int32_t> ids;
    for (const SVBond* bond : bonds) ids.push_back(bond ? bond->ID() : 0);
    return ids;
}

} // namespace

void SVXDocumentWriter::WriteLabelExpansion(SVAtom& atom, const LabelFragment& items) {
    const auto fragmentID = static_cast<uint32_t>(TakeNextID());
    const int32_t atomBase = static_cast<int32_t>(fragmentID) + 1;
    const int32_t bondBase = atomBase + static_cast<int32_t>(items.atoms.size());
    for (size_t i = 0; i < items.atoms.size() + items.bonds.size(); ++i) TakeNextID();
    records_.BeginObject(SVXObj::Fragment, fragmentID);

    SVDrawing* drawing = atom.GetDrawing();
    const std::vector<DPoint> positions =
        drawing ? LaidOutPositions(atom, items, *drawing) : std::vector<DPoint>(items.atoms.size());
    std::vector<StereoTableAtom> tableAtoms;
    for (size_t i = 0; i < items.atoms.size(); ++i)
        tableAtoms.push_back(StereoTableAtom{items.atoms[i].bonds, positions[i]});
    std::vector<StereoTableBond> tableBonds;
    for (const LabelBond& b : items.bonds)
        tableBonds.push_back(StereoTableBond{b.first, b.second, static_cast<int8_t>(b.order),
                                             static_cast<int8_t>(ItemDisplay(b))});

    for (size_t i = 0; i < items.atoms.size(); ++i) {
        const LabelAtom& item = items.atoms[i];
        records_.BeginObject(SVXObj::Node, static_cast<uint32_t>(atomBase + static_cast<int32_t>(i)));
        records_.WritePosition(SVXProp::p, positions[i]);
        std::vector<int16_t> ordered;
        const int32_t code = StereoTable_OrderNeighbours(static_cast<int32_t>(i), tableAtoms, tableBonds, ordered);
        if (code != 0) {
            std::vector<int32_t> ids;
            for (int16_t index : ordered) ids.push_back(index >= 0 ? bondBase + index : 0);
            records_.WriteInt8(SVXProp::Geometry, code);
            records_.WriteIDs(SVXProp::BondOrdering, ids);
        }
        if (item.atomicNumber == kGenericNicknameItem) {
            records_.WriteInt16(SVXProp::NodeType, SVXNodeType::GenericNickname);
            records_.WriteString(SVXProp::GenericNickname, item.symbol);
        } else if (item.atomicNumber == kNamedAlternativeGroupItem) {
            records_.WriteInt16(SVXProp::NodeType, SVXNodeType::NamedAlternativeGroup);
            if (SVAltGroup* group = drawing ? GroupTitled(*drawing, item.symbol) : nullptr)
                records_.WriteInt32(SVXProp::AltGroupID, PageID(group));
            if (item.bonds.size() >= 2) {
                std::vector<int32_t> ids;
                for (int32_t index : item.bonds) ids.push_back(bondBase + index);
                records_.WriteIDs(SVXProp::BondOrdering, ids);
            }
        } else {
            SVXLabelElement element;
            element.element = item.atomicNumber;
            element.isotope = item.isotope;
            element.hydrogens = item.hydrogens;
            element.radical = item.radicals;
            element.charge = item.charge;
            WriteElementProperties(element);
        }
        records_.EndObject();
    }

    std::vector<int32_t> connections;
    size_t leaving = 0;
    for (size_t j = 0; j < items.bonds.size(); ++j) {
        const LabelBond& item = items.bonds[j];
        int32_t begin = atomBase + item.first;
        const SVBond* real = nullptr;
        if (item.first < 0) {
            begin = TakeNextID();
            connections.push_back(begin);
            records_.BeginObject(SVXObj::Node, static_cast<uint32_t>(begin));
            records_.WriteInt16(SVXProp::NodeType, SVXNodeType::ExternalConnectionPoint);
            records_.EndObject();
            real = LeavingBond(atom, leaving++);
        }
        records_.BeginObject(SVXObj::Bond, static_cast<uint32_t>(bondBase + static_cast<int32_t>(j)));
        records_.WriteInt32(SVXProp::B, begin);
        records_.WriteInt32(SVXProp::E, atomBase + item.second);
        // A bond drawn to the label (a wedge, a double bond) is written on the bond that leaves
        // its structure.
        if (real) WriteBondOrderDisplay(real->order, real->displayType, false);
        else WriteBondOrderDisplay(item.order, ItemDisplay(item), false);
        records_.EndObject();
    }
    if (connections.size() >= 2) records_.WriteIDs(SVXProp::ConnectionOrder, connections);
    records_.EndObject();
}

void SVXDocumentWriter::WriteLabelStructure(SVAtom& atom) {
    SVLabelParser* parser = atom.Label() ? atom.Label()->Parser() : nullptr;
    if (auto* contracted = dynamic_cast<LabelParserContracted*>(parser)) {
        SVObjectSet held;
        contracted->GetObjects(held);
        if (held.empty()) return;
        WriteFragment(std::vector<SVObject*>(held.begin(), held.end()), TakeNextID());
        // The bonds drawn to the label, in the order of the connection points they stand for.
        const std::map<SVAtom*, SVBond*>& ends = contracted->AttachmentMap();
        if (ends.size() < 2) return;
        std::vector<SVObject*> points;
        for (SVObject* object : held)
            if (object->Kind() == SVObjectKind::Atom && static_cast<SVAtom*>(object)->nodeType == NodeType::ConnectionPoint)
                points.push_back(object);
        std::stable_sort(points.begin(), points.end(), [](const SVObject* a, const SVObject* b) {
            const int32_t sa = SVObject::GetSerial(a), sb = SVObject::GetSerial(b);
            return sa != sb ? sa < sb : a->ID() < b->ID();
        });
        std::vector<int32_t> ids;
        for (SVObject* point : points) {
            const auto end = ends.find(static_cast<SVAtom*>(point));
            ids.push_back(end != ends.end() && end->second ? end->second->ID() : 0);
        }
        records_.WriteIDs(SVXProp::BondOrdering, ids);
        return;
    }
    auto* derived = dynamic_cast<LabelParserDerived*>(parser);
    if (!derived) return;
    const int32_t status = derived->GetStatus();
    const LabelFragment& items = derived->Fragment();
    if (items.atoms.empty() || items.atoms.size() + items.bonds.size() >= kMostDerivedItems) return;
    if (status != 0 && status != 1) return;
    WriteLabelExpansion(atom, items);
    if (atom.bonds.size() >= 2) records_.WriteIDs(SVXProp::BondOrdering, IDsOf(atom.bonds));
}
