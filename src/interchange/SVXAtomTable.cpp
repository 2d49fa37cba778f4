/*
 * Turns parsed atom and bond records into a document tree with one page. Atoms are added before
 * bonds, because a bond finds its ends through the slot table that the atoms fill. Positions pass
 * through a transform measured from the atom records beforehand, and records that fit no free slot
 * are dropped without an error.
 */
#include "interchange/SVXAtomTable.h"

#include <algorithm>
#include <cstddef>

#include "core/kvPeriodicTable.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXText.h"

namespace {

constexpr double kAtomTableScale = 30.0;  // drawing points per file unit

// The file's double-bond position codes and the interchange values.
struct PositionCode {
    int32_t code;
    int32_t position;
};
// Pairs of file code and stored value: code 2 becomes 0, code 8 becomes 257. A code not listed
// here leaves the bond's DoublePosition at its default.
const PositionCode kPositionCodes[] = {{0, 1}, {1, 2}, {2, 0}, {8, 257}, {9, 258}, {10, 256}};

class AtomTableBuilder {
public:
    explicit AtomTableBuilder(const ParsedAtomTable& table)
        : table_(table),
          transform_(table.atoms, kAtomTableScale),
          nodes_(table.atoms.size(), nullptr),
          bondFilled_(table.bonds.size(), false)
    {
    }

    std::unique_ptr<SVXDocument> Build()
    {
        auto document = std::make_unique<SVXDocument>(0);
        page_ = static_cast<SVXPage*>(document->AddChild(std::make_unique<SVXPage>(0)));
        for (const ParsedAtomRecord& atom : table_.atoms)
            AddAtom(atom);
        for (const ParsedBondRecord& bond : table_.bonds)
            AddBond(bond);
        return document;
    }

private:
    // Increments first, so the first ID is 1; 0 is used for the document and the page.
    uint32_t NextID() { return ++lastID_; }

    // The slot of a 1-based number, or -1 when the number names no slot.
    static ptrdiff_t Slot(int32_t number, size_t count)
    {
        // With three records, 1 to 3 give slots 0 to 2, while 0, negative numbers and 4 give -1.
        return number >= 1 && static_cast<size_t>(number) <= count ? number - 1 : -1;
    }

    void AddAtom(const ParsedAtomRecord& atom)
    {
        // Slots are counted by records, not by the highest number: of three atoms numbered 1, 2
        // and 7, the last is dropped. The first record with a number wins, and a skipped one uses
        // up no ID.
        ptrdiff_t slot = Slot(atom.number, nodes_.size());
        if (slot < 0 || nodes_[slot])
            return;
        auto* node = static_cast<SVXNode*>(page_->AddChild(std::make_unique<SVXNode>(NextID())));
        nodes_[slot] = node;
        SVXPoint point = transform_.Map(atom);
        node->SetPosition(point.x, point.y);
        node->SetDetail(&SVXNodeDetails::Isotope, atom.isotope);
        // The charge is stored in units of 1/16777216 (2 to the power 24), so +1 becomes 16777216.
        node->Charge = SVXTruncate(atom.charge * 16777216.0);
        node->SetDetail(&SVXNodeDetails::Radical, atom.radical);
        node->NumHydrogens = atom.hydrogens;
        node->NodeType = SVXNode::kElementNode;
        node->Element = static_cast<int16_t>(kvPeriodicTable::Instance().NumberOf(atom.symbol));
        if (!atom.label.empty()) {
            auto* label = static_cast<SVXText*>(node->AddChild(std::make_unique<SVXText>(NextID())));
            label->Text = SVXString(atom.label);
        }
    }

    SVXNode* NodeOf(int32_t atomNumber) const
    {
        ptrdiff_t slot = Slot(atomNumber, nodes_.size());
        return slot < 0 ? nullptr : nodes_[slot];
    }

    void AddBond(const ParsedBondRecord& record)
    {
        ptrdiff_t slot = Slot(record.number, bondFilled_.size());
        SVXNode* begin = NodeOf(record.begin);
        SVXNode* end = NodeOf(record.end);
        // A bond needs two distinct atoms; any other record would give a
        // tree that does not read back.
        if (slot < 0 || bondFilled_[slot] || !begin || !end || begin == end)
            return;
        auto* bond = static_cast<SVXBond*>(page_->AddChild(std::make_unique<SVXBond>(NextID())));
        // Marked only once the bond is accepted, so a rejected record leaves its number free for a
        // later one.
        bondFilled_[slot] = true;
        bond->Connect(begin, end);
        bond->Order = record.order;
        bond->SetDetail(&SVXBondDetails::Display, record.display);
        bond->SetDetail(&SVXBondDetails::Display2, record.display2);
        for (const PositionCode& code : kPositionCodes) {
            if (code.code == record.doublePosition)
                bond->DoublePosition = code.position;
        }
    }

    const ParsedAtomTable& table_;
    // Measured over all atom records, so even one that AddAtom skips can shift the origin or
    // reduce the scale.
    AtomTableTransform transform_;
    SVXPage* page_ = nullptr;
    uint32_t lastID_ = 0;
    // Bare pointers by slot; the page owns the nodes. Null marks a slot no atom has taken.
    std::vector<SVXNode*> nodes_;
    std::vector<bool> bondFilled_;
};

}  // namespace

AtomTableTransform::AtomTableTransform(const std::vector<ParsedAtomRecord>& atoms, double scale)
    : scale_(scale)
{
    // front() below needs at least one atom. An empty table keeps the origin at 0 and the scale as
    // given.
    if (atoms.empty())
        return;
    double maxX = atoms.front().x, minY = atoms.front().y;
    minX_ = maxX;
    maxY_ = minY;
    for (const ParsedAtomRecord& atom : atoms) {
        minX_ = std::min(minX_, atom.x);
        maxX = std::max(maxX, atom.x);
        minY = std::min(minY, atom.y);
        maxY_ = std::max(maxY_, atom.y);
    }
    // An extent of 2000 at scale 30 would give 60000, so the scale drops to 15 and the drawing
    // measures 30000. This keeps coordinates within the signed 16-bit whole part of a 16.16
    // number.
    double extent = std::max(maxX - minX_, maxY_ - minY);
    if (extent * scale_ > 32767.0)
        scale_ = 30000.0 / extent;
}

SVXPoint AtomTableTransform::Map(const ParsedAtomRecord& atom) const
{
    SVXPoint point;
    point.x = SVXTruncate((atom.x - minX_) * scale_ * 65536.0);
    // Subtracting from the largest y turns the axis over: the topmost atom gets 0.
    point.y = SVXTruncate((maxY_ - atom.y) * scale_ * 65536.0);
    return point;
}

std::unique_ptr<SVXDocument> SVXBuildFromAtomTable(const ParsedAtomTable& table)
{
    return AtomTableBuilder(table).Build();
}
