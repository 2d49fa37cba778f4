#include "clipboard/portable/ExportText.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvMolecule.h"
#include "core/kvPerceptionEngine.h"
#include "core/kvPeriodicTable.h"
#include "perception/kvPerceptionInstall.h"
#include "perception/kvSymmetry.h"

#include "formats/CTabTextWriter.h"
#include "formats/ChemNoteWriter.h"
#include "formats/DarcF1File.h"
#include "formats/MolfileWriter.h"
#include "formats/SVXOpenGroups.h"
#include "formats/SVXToMolfile.h"
#include "formats/SmdWriter.h"
#include "formats/SmilesConnTab.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXMLForm.h"
#include "sketch/SketchBuilder.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <stdexcept>

const char* const kSVXMLSystemIdentifier = "svxml.dtd";

namespace {

constexpr TypeCode kF1 = TypeCode_Make("SKF1");
constexpr TypeCode kF1Query = TypeCode_Make("SKFQ");
constexpr TypeCode kSketch = TypeCode_Make("mSKC");
constexpr TypeCode kSketchTemplate = TypeCode_Make("mTGF");
constexpr TypeCode kMolfile = TypeCode_Make("mMOL");
constexpr TypeCode kMolfileText = TypeCode_Make("MDL~");
constexpr TypeCode kRxnfile = TypeCode_Make("mRXN");
constexpr TypeCode kChemNote = TypeCode_Make("msiM");
constexpr TypeCode kConnTab = TypeCode_Make("TEXT");
constexpr TypeCode kConnTabText = TypeCode_Make("SvCt");
constexpr TypeCode kSmd = TypeCode_Make("cSmd");
constexpr TypeCode kSmiles = TypeCode_Make("SMI~");
constexpr TypeCode kSln = TypeCode_Make("SLN~");
constexpr TypeCode kXml = TypeCode_Make("SvxM");
constexpr TypeCode kName = TypeCode_Make("nAme");

std::string XmlText(const SVXDocument& tree) {
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>" << SVXNewline;
    out << "<!DOCTYPE SVXML SYSTEM \"" << kSVXMLSystemIdentifier << "\">" << SVXNewline;
    tree.WriteXML(out);
    return out.str();
}

ffTextStructure TableOf(const SVXDocument& tree) {
    ffTextStructure table;
    ffTextStructure_FromSVXDocument(table, tree);
    return table;
}

// The table as a molecule for its symmetry classes: elements, charges, isotopes, stated
// hydrogens and bond orders. Label and query atoms each get a label of their own, so that none is
// taken as like another; a query bond, or more atoms than a molecule holds, gives none.
std::unique_ptr<kvMolecule> MoleculeOf(const LinearConnTab& table, std::vector<int32_t>& labels) {
    kvPeriodicTable& elements = kvPeriodicTable::Instance();
    if (elements.Count() <= 0) elements.LoadBuiltIn();
    auto molecule = std::make_unique<kvMolecule>();
    labels.assign(table.atoms.size(), 0);
    int32_t nextLabel = 1;
    for (size_t i = 0; i < table.atoms.size(); ++i) {
        const LinearConnAtom& a = table.atoms[i];
        const bool plain = elements.IsValid(a.element) && a.label.empty() && a.elementList.empty();
        if (!plain) labels[i] = nextLabel++;
        std::unique_ptr<kvAtom> atom = kvAtom::Create(plain ? a.element : 6, 0, 0);
        atom->SetCharge(a.charge);
        atom->SetMass(a.isotope);
        if (molecule->AddAtom(std::move(atom)) < 0) return nullptr;
    }
    for (const LinearConnBond& b : table.bonds) {
        int order = kvBond_Single;
        switch (b.type) {
        case LinearBond::kSingle:
        case LinearBond::kUp:
        case LinearBond::kDown:
        case LinearBond::kUpOrUnspecified:
        case LinearBond::kDownOrUnspecified: break;
        case LinearBond::kDouble:
        case LinearBond::kDoubleWavy: order = kvBond_Double; break;
        case LinearBond::kTriple: order = kvBond_Triple; break;
        case LinearBond::kAromatic: order = kvBond_Delocalised; break;
        default: return nullptr;
        }
        if (b.atom1 < 0 || b.atom2 < 0 || b.atom1 == b.atom2 || size_t(b.atom1) >= table.atoms.size() ||
            size_t(b.atom2) >= table.atoms.size())
            return nullptr;
        if (molecule->AddBond(kvBond_New(int16_t(b.atom1), int16_t(b.atom2), order)) < 0) return nullptr;
    }
    return molecule;
}

// The drawing gives every double bond with bent ends an ordering of its neighbours, but one whose
// end carries two constitutionally like groups (the two NHPh of a guanidine's carbon, the two
// methyls of an isobutylidene) has no cis or trans: such a bond loses its ordering and is written
// without directions.
void DropConfigurationsOfLikeEnds(LinearConnTab& table) {
    const auto configured = [](const LinearConnBond& b) {
        return (b.type == LinearBond::kDouble || b.type == LinearBond::kDoubleWavy) && !b.stereoList.empty();
    };
    if (std::none_of(table.bonds.begin(), table.bonds.end(), configured)) return;
    std::vector<int32_t> labels;
    std::unique_ptr<kvMolecule> molecule = MoleculeOf(table, labels);
    if (!molecule) return;
    if (!kvPerceptionEngine_Get()) kvPerception_Install();
    if (!molecule->Perceive(kvErr_Discard)) return;
    kvSymmetry symmetry(molecule.get(), kvSymmetry::NoCentreTests | kvSymmetry::NoDoubleBondTests, nullptr,
                        nullptr, &labels);
    if (!symmetry.Run(false)) return;
    const std::vector<int16_t>& considered = symmetry.ConsideredAtoms();
    const auto isConsidered = [&](int32_t atom) {
        return std::binary_search(considered.begin(), considered.end(), int16_t(atom));
    };
    const auto plainHydrogen = [&](int32_t atom) {
        const LinearConnAtom& a = table.Atom(atom);
        return a.element == 1 && a.isotope == 0 && a.charge == 0 && a.label.empty();
    };
    // Two groups of an end alike: both plain hydrogens, or two atoms of one class.
    const auto likeEnd = [&](int32_t end, int32_t bond) {
        std::vector<int32_t> groups;
        for (int32_t other : table.Atom(end).bondList) {
            if (other == bond || other < 0) continue;
            const LinearConnBond& b = table.Bond(other);
            groups.push_back(b.atom1 == end ? b.atom2 : b.atom1);
        }
        if (groups.size() != 2) return false;
        if (plainHydrogen(groups[0]) && plainHydrogen(groups[1])) return true;
        if (!isConsidered(groups[0]) || !isConsidered(groups[1])) return false;
        return symmetry.ClassOf(int16_t(groups[0])) == symmetry.ClassOf(int16_t(groups[1]));
    };
    for (int32_t i = 0; i < table.BondCount(); ++i) {
        LinearConnBond& bond = table.Bond(i);
        if (configured(bond) && (likeEnd(bond.atom1, i) || likeEnd(bond.atom2, i))) bond.stereoList.clear();
    }
}

OSErr Write(TypeCode code, const SVXDocument& tree, std::string& out) {
    if (code == kF1 || code == kF1Query) {
        out = F1File(tree).Serialize(code == kF1 ? 0 : 1);
        return noErr;
    }
    if (code == kMolfile || code == kMolfileText) {
        out = Molfile_Text(Molfile_FromSVX(tree), kMolfileOptions);
        return noErr;
    }
    if (code == kRxnfile) {
        const MDLRxnFile rxn = Rxnfile_FromSVX(tree);
        if (rxn.reactants.empty() && rxn.products.empty()) return kMsgNoReactionCenter;
        out = Rxnfile_Text(rxn);
        return noErr;
    }
    if (code == kChemNote) {
        out = ffTextStructure_WriteChemNote(TableOf(tree));
        return noErr;
    }
    if (code == kConnTab || code == kConnTabText) {
        out = ffTextStructure_WriteConnectionTable(TableOf(tree));
        return noErr;
    }
    if (code == kSmd) {
        out = ffTextStructure_WriteSMD(TableOf(tree));
        return noErr;
    }
    if (code == kSmiles || code == kSln) {
        LinearConnTab table;
        table.FromSVXDocument(tree);
        DropConfigurationsOfLikeEnds(table);
        out = code == kSmiles ? table.WriteSMILES() : table.WriteSLN();
        return noErr;
    }
    if (code == kXml) {
        out = XmlText(tree);
        return noErr;
    }
    if (code == kSketch || code == kSketchTemplate) {
        std::string message;
        const int16_t status = Sketch_WriteFromSVX(tree, code == kSketch ? 1 : 2, out, &message);
        if (status != 0) throw std::runtime_error(message.empty() ? "The sketch could not be written." : message);
        return noErr;
    }
    // The structure name is made from the selection by the naming library, not from a tree: the
    // dispatcher over selections answers it; from a tree alone it is refused, never written empty.
    if (code == kName) return kMsgTypeNotSupported;
    return paramErr;
}

} // namespace

OSErr Export_TreeText(TypeCode code, const SVXDocument& tree, std::string& out) {
    out.clear();
    std::string text;
    // The structure writers read a page's fragments; a grouped structure is written as well (the
    // interchange text and the sketch formats keep the groups themselves).
    const bool keepsGroups = code == kXml || code == kSketch || code == kSketchTemplate;
    const std::unique_ptr<SVXDocument> opened = keepsGroups ? nullptr : SVX_WithGroupsOpened(tree);
    const OSErr status = Write(code, opened ? *opened : tree, text);
    if (status == noErr) out = std::move(text);
    return status;
}
