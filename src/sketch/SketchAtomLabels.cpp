// The label pass of the sketch conversion: label texts with their style runs,
// explicit hydrogen counts, and fragment nodes for labels that a plain
// element node cannot show.
#include <cstdlib>

#include "core/kvIsotopes.h"
#include "formats/FormatShared.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"
#include "sketch/MDLSketchRecords.h"
#include "sketch/SketchNames.h"
#include "sketch/SketchToSVXConverter.h"

namespace {

// The element's allowed valences for the charge, as a count byte and values.
std::string ValenceListOf(int32_t element, int32_t charge)
{
    // An element outside 1 to 109 gives a single zero byte, a count of zero with no values after
    // it.
    if (element < 1 || element > 109) return std::string(1, '\0');
    const ElementValences& valences = Elements_GetByNumber(element).Valences(charge);
    std::string list(1, static_cast<char>(valences.count));
    for (int32_t i = 0; i < valences.count && i < ElementValences::kMaxValues; ++i)
        list.push_back(static_cast<char>(valences.values[i]));
    return list;
}

// The whole charge sits in the top byte and the shift keeps its sign: 0x02000000 gives 2,
// 0xFF000000 gives -1. A charge smaller than one unit is nonzero in the node but gives 0 here.
int32_t ChargeOf(const SVXNode& node) { return node.Charge >> 24; }

} // namespace

void SketchToSVXConverter::LabelAtoms()
{
    for (AtomLabelEntry& entry : labelEntries_) LabelAtom(entry);
}

// Works in a fixed order: the stated valence sets the hydrogen count that the display step reads,
// both decide the label text and whether a fragment is needed, and the caption comes after that.
// Attachment and connection order are handled last and apply even when the node gets no label.
void SketchToSVXConverter::LabelAtom(AtomLabelEntry& entry)
{
    SVXNode& node = *entry.node;
    if (node.NodeType == SVXNode::kLinkNode) return;
    std::string label = entry.labelText;
    bool needLabel = false;
    bool makeFragment = false;
    int32_t hydrogens = 0;
    int32_t displayFlags = entry.displayFlags;
    int32_t charge = ChargeOf(node);

    if (entry.valence >= 0) {
        // A valence below the bonds drawn gives no hydrogens, not a negative count.
        int32_t count = entry.valence - SVXNode_ValenceSum(node, false);
        // The count is the stated valence less the bonds drawn: valence 4 with a bond sum of 3
        // gives 1 hydrogen, valence 2 with the same sum gives 0. A negative entry valence skips
        // this and leaves NumHydrogens as it was.
        node.SetDetail(&SVXNodeDetails::AbnormalValence, true);
        node.NumHydrogens = static_cast<int16_t>(count > 0 ? count : 0);
    }
    // A charge, radical or isotope sets bit 0x20, which makes an unlabelled carbon show its symbol
    // below. A negative flag value stays negative after the OR, so the flag block is still
    // skipped; only flags of exactly 0 ask for a fragment.
    if (node.Details().Radical != 0 || node.Charge != 0 || node.Details().Isotope != 0) {
        if (displayFlags == 0) makeFragment = true;
        displayFlags |= 0x20;
    }
    if (displayFlags >= 0) {
        if ((displayFlags & 0x20) && label.empty() && node.Element == 6) {
            label = "C";
            needLabel = true;
            // Replaces the decision made above: with a stated valence the carbon asks for no
            // fragment here, though the hydrogen step can ask for one again.
            makeFragment = entry.valence < 0;
        }
        if (!node.Details().AtomNumber.empty()) node.SetShowAtomNumber((displayFlags & 0x80) == 0);
    }
    int32_t hDisplay = entry.hydrogenDisplay;
    if ((hDisplay >= 0 || node.Details().Isotope > 0) && node.NodeType == 1) {
        bool show = false;
        if (node.Element != 0) {
            bool carbon = node.Element == 6;
            if (hDisplay == 0) show = !carbon;
            if (hDisplay == 2) show = carbon && node.bonds.size() < 2;
            if (hDisplay == 3) show = carbon;
        }
        // An isotope forces the label whatever the display mode chose, and also for element 0,
        // which the modes leave out.
        if (!show) show = node.Details().Isotope > 0;
        if (show) {
            if (label.empty()) label = Elements_GetByNumber(node.Element).Symbol();
            // A negative count means none was set, so it is worked out from the next allowed
            // valence. With a bond sum of 2 and a next valence of 4 that gives 2 hydrogens;
            // Radical 2 lowers it to 1, Radical 1 or 3 to 0.
            if (node.NumHydrogens < 0) {
                int32_t sum = SVXNode_ValenceSum(node, false);
                hydrogens = NextAllowedValence(ValenceListOf(node.Element, charge), sum) - sum;
                if (node.Details().Radical == 2) hydrogens -= 1;
                if (node.Details().Radical == 1 || node.Details().Radical == 3) hydrogens -= 2;
            } else {
                hydrogens = node.NumHydrogens;
            }
            // One hydrogen adds "H", three add "H3". Mode 0 leaves them out of the text, but the
            // count still matters for the fragment test below.
            if (hDisplay != 0 && hydrogens > 0) label += hydrogens > 1 ? "H" + std::to_string(hydrogens) : "H";
            needLabel = true;
            if (label != "H") {
                bool hasH = label.find('H') != std::string::npos;
                // Text and count disagree, so the label alone would not tell the hydrogens: a
                // fragment then holds the real atom. A label that is just "H" is exempt, since
                // there the letter is the atom itself.
                if ((!hasH && hydrogens > 0) || (hasH && hydrogens <= 0)) makeFragment = true;
            }
        }
    }

    if (!label.empty()) {
        std::string prefix, suffix;
        // Only a label this pass asked for is decorated; other text from the entry is used as it
        // stands. Isotope 13 and charge 2 on "C" give "13C2+", while a charge of 1 gives a bare
        // sign.
        if (needLabel) {
            if (node.Details().Isotope > 0) prefix = std::to_string(node.Details().Isotope);
            if (std::abs(charge) > 1) suffix = std::to_string(std::abs(charge));
            if (charge > 0) suffix += "+";
            if (charge < 0) suffix += "-";
            if (node.Details().Radical == 2) suffix += '\x95';
            if (node.Details().Radical == 1 || node.Details().Radical == 3) suffix += ":";
            label = prefix + label + suffix;
        }
        // Carets are dropped from the text. Prefix and suffix contain none, so their lengths still
        // fit the stripped label and can place the runs below.
        std::string stripped;
        for (char c : label)
            if (c != '^') stripped.push_back(c);
        label = stripped;

        const SVXTextStyle& style = document_->settings.labelStyle;
        uint16_t font = style.font, face = style.face, size = style.size;
        uint16_t colour = static_cast<uint16_t>(entry.color >= 0 ? entry.color : 0);
        if (entry.font) {
            font = static_cast<uint16_t>(FontIdForRecord(entry.font));
            face = static_cast<uint16_t>(entry.font->style | 0x60);
            size = SketchFontSizeToSVX(entry.font->size);
        }
        SVXString text(label);
        auto addRun = [&](size_t start, uint16_t runFace) {
            text.runs.push_back(SVXStyleRun{static_cast<uint16_t>(start), font, runFace, size, colour});
        };
        // A run holds until the next one starts, so the raised isotope prefix needs a second run
        // at its end to return to the normal face.
        if (!prefix.empty()) addRun(0, 0x40);
        if (entry.font || !prefix.empty()) addRun(prefix.size(), face);

        bool sub = false, super = false;
        // Takes the earliest mark each time and erases it before the next search, so run starts
        // count characters of the final text. "CH\s3\n" gives runs at 0 (face), 2 (0x20) and 3
        // (mark n), and the text "CH3". Each pass removes two characters, so the loop ends.
        for (;;) {
            size_t at = std::string::npos;
            char mark = 0;
            for (char candidate : {'s', 'S', 'n'}) {
                size_t found = label.find(std::string("\\") + candidate);
                if (found < at) {
                    at = found;
                    mark = candidate;
                }
            }
            if (at == std::string::npos) break;
            // Text before the first mark needs a run of its own when no earlier step has added
            // one.
            if (text.runs.empty() && at != 0) addRun(0, face);
            if (mark == 's') {
                addRun(at, sub ? face : 0x20);
                sub = !sub;
            } else if (mark == 'S') {
                addRun(at, super ? face : 0x40);
                super = !super;
            } else {
                // Ends both scripts at once. A face taken from a font record carries both 0x60
                // bits, and the XOR clears them.
                addRun(at, static_cast<uint16_t>(face ^ 0x60));
                sub = super = false;
            }
            label.erase(at, 2);
            text.str = label;
        }
        // Measured from the end once the marks are gone: "13C2+" has 5 characters and a suffix of
        // 2, so the raised run starts at 3. A lone ":" stays on the line.
        if (!suffix.empty() && suffix != ":" && label.size() >= suffix.size()) addRun(label.size() - suffix.size(), 0x40);
        // The fragment request takes effect only here, so a node that ends up without label text
        // stays a plain node.
        if (makeFragment) ExpandIntoFragment(node);
        auto caption = std::make_unique<SVXText>(NextID());
        caption->Text = text;
        caption->SetForegroundColor(colour);
        node.AddChild(std::move(caption));
    }

    // The ids are added in the order of the attachments; a record that has no converted object is
    // passed over.
    for (const MDLSketchObj* record : entry.attachments) {
        auto found = objectMap_.find(record);
        if (record && found != objectMap_.end())
            node.MutableDetails().BondOrdering.push_back(static_cast<int32_t>(found->second->GetObjectID()));
    }
    auto* parent = dynamic_cast<SVXGroupOrFragment*>(node.Parent());
    if (entry.lowAttachment && node.bonds.size() == 2 && parent && parent->ConnectionOrder.size() >= 2) {
        int32_t first = static_cast<int32_t>(node.bonds[0]->GetObjectID());
        int32_t second = static_cast<int32_t>(node.bonds[1]->GetObjectID());
        // The larger object id goes first: bonds 12 and 15 are stored as 15, 12. Only the first
        // two entries of the parent's order are replaced.
        if (first < second) std::swap(first, second);
        parent->ConnectionOrder[0] = first;
        parent->ConnectionOrder[1] = second;
    }
}

// Moves the chemistry one level down: an inner copy of the atom becomes the centre of a new
// fragment, with one type 12 node bonded to it for each neighbour of the outer node. Two
// neighbours give three nodes and two bonds. The outer node keeps its own bonds and values and
// changes only its type.
void SketchToSVXConverter::ExpandIntoFragment(SVXNode& node)
{
    auto fragment = std::make_unique<SVXFragment>(NextID());
    auto inner = std::make_unique<SVXNode>(NextID());
    inner->Charge = node.Charge;
    inner->NodeType = node.NodeType;
    inner->Element = node.Element;
    inner->NumHydrogens = node.NumHydrogens;
    // The details are copied one by one, so a new detail that belongs to the atom must be added
    // here too. AtomNumber is not copied and stays with the outer node.
    inner->SetDetail(&SVXNodeDetails::Isotope, node.Details().Isotope);
    inner->SetDetail(&SVXNodeDetails::Radical, node.Details().Radical);
    inner->SetDetail(&SVXNodeDetails::SubstituentKind, node.Details().SubstituentKind);
    inner->SetDetail(&SVXNodeDetails::SubstituentCount, node.Details().SubstituentCount);
    inner->SetDetail(&SVXNodeDetails::RingBondCount, node.Details().RingBondCount);
    inner->SetDetail(&SVXNodeDetails::UnsaturatedBonds, node.Details().UnsaturatedBonds);
    inner->SetDetail(&SVXNodeDetails::RxnStereo, node.Details().RxnStereo);
    inner->SetDetail(&SVXNodeDetails::ImplicitHydrogens, node.Details().ImplicitHydrogens);
    inner->SetDetail(&SVXNodeDetails::AbnormalValence, node.Details().AbnormalValence);
    inner->SetDetail(&SVXNodeDetails::RxnChange, node.Details().RxnChange);
    inner->SetDetail(&SVXNodeDetails::BondOrdering, node.Details().BondOrdering);
    inner->SetDetail(&SVXNodeDetails::LabelDisplay, node.Details().LabelDisplay);
    inner->SetDetail(&SVXNodeDetails::HydrogenDotOrDash, node.Details().HydrogenDotOrDash);
    if (node.KnownPosition()) inner->SetPosition(node.Position());
    // The fragment owns the atom from here on; the returned pointer is kept because the bonds
    // below must connect to it after the unique_ptr has been moved.
    auto* centre = static_cast<SVXNode*>(fragment->AddChild(std::move(inner)));
    for (size_t i = 0; i < node.Neighbors().size(); ++i) {
        auto point = std::make_unique<SVXNode>(NextID());
        point->NodeType = 12;
        if (node.KnownPosition()) point->SetPosition(node.Position());
        auto bond = std::make_unique<SVXBond>(NextID());
        // The connection carries the order of the bond it stands for, so that an expansion of
        // the label keeps a double bond to the label double.
        if (i < node.bonds.size() && node.bonds[i]) bond->Order = node.bonds[i]->Order;
        auto* added = static_cast<SVXNode*>(fragment->AddChild(std::move(point)));
        bond->Connect(added, centre);
        fragment->AddChild(std::move(bond));
    }
    node.AddChild(std::move(fragment));
    // Set last, because the inner node's type is copied from this field above.
    node.NodeType = 5;
}
