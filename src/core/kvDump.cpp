// The structure dump (kvMolecule::Dump): header, legend, coordinate scale,
// one row per atom with the optional columns that some atom needs, bonds as
// attachments in the rows of both ends, special bonds, and nested sections
// for superatoms (kvSuperatom::DumpSection).
#include "core/kvDump.h"

#include "core/kvAtom.h"
#include "core/kvBond.h"
#include "core/kvCTab.h"
#include "core/kvCoordScale.h"
#include "core/kvDelocAtom.h"
#include "core/kvFlagTexts.h"
#include "core/kvFormat.h"
#include "core/kvHash.h"
#include "core/kvLocale.h"
#include "core/kvLog.h"
#include "core/kvMolecule.h"
#include "core/kvMoleculeUtils.h"
#include "core/kvPerceptionEngine.h"
#include "core/kvPeriodicTable.h"
#include "core/kvQueryAtom.h"
#include "core/kvQueryBond.h"
#include "core/kvQueryText.h"
#include "core/kvRound.h"
#include "core/kvSuperatom.h"
#include "core/kvVarAttachAtom.h"

#include <cmath>
#include <typeinfo>
#include <vector>

namespace {

bool g_legendDone = false;

// The perception results are read through the installed engine.
const kvPerceptionEngine& Engine() {
    // The calls below sit behind a test for a perception or stereo result, so rows of a molecule
    // with neither are written without asking for an engine.
    return kvPerceptionEngine_Required();
}

const char* const kLegend[] = {
    "Explanation of the following table:",
    " - Missing values mean the normal value is present.  A dash represents an undefined value.",
    " - The first column reveals the atom's object type: q=query; s=superatom; d=deloc",
    " - RDVS... columns refer to atoms.  Columns are omitted if uninteresting or not available:",
    "    - R = ring",
    "    - D = delocalized/aromatic",
    "    - V = valence (1->0, 2->1 etc.)",
    "    - S = assessed stereo (if stereo-perceived) (1=P1; 2=P2; ~=either; blank=incapable)",
    "    - X = non-graphical (i.e. externally specified) stereo. (1=P1;2=P2;~=unspecified)",
    "    - G = graphical layout stereo, if that differs from S (requires perception).",
    "    - H = number of implicit hydrogens (blank=0). Omitted if struct is a fragment.",
    "    - I = number of imported hydrogens.",
    "    - + = charge. W=wild (any)",
    "    - * = radical",
    "    - Iso = isotope",
    "    - Map = the other atom it's mapped to",
    " - The attachments lists are in the format",
    "\t\t<space><bd order><at#>(<bd#>[:<g-ster>][/<percvd-ster>][!<non-graph ster>])",
    "   The *graphical* stereochemistry and can be D or U (down/up),",
    "   or d or u (stereoorigin on opposite atom).  Other values:",
    "    - U = up         H = rectang hash    - D = down         S = rectang solid",
    "    - ~ = either     W = wedge hollow    - L = line dash    _ = schematic dash",
    "    / = Wavy cut",
    " - The bond orders are '-'=1, '='=2, '#'=3, '@'=4, '<'=dative, D=deloc, F=Flex list, W=wild.",
};

void Line(const char* text) {
    kvLog << text;
    kvLog.EndLine();
}

// What the dump has gathered about the molecule before writing its rows.
struct DumpContext {
    // The pointers are borrowed from the molecule being dumped and the results may be null, which
    // drops the columns that need them. Gather fills everything but hash, which Dump sets, and
    // scale, which WriteScale computes.
    kvMolecule* molecule = nullptr;
    kvPerception* perception = nullptr;
    kvStereoResult* stereo = nullptr;
    kvCTab* ctab = nullptr;
    bool threeD = false, mapped = false, external = false, hydrogens = false;
    bool colG = false, colI = false, colCharge = false, colRadical = false, colIso = false, colV = false;
    bool wide = false;
    bool hash = false;
    kvCoordScale scale;
    std::vector<std::vector<int16_t>> bondsOfAtom;
};

void Gather(DumpContext& c, kvMolecule& mol) {
    c.molecule = &mol;
    // Perception and stereo are fetched only if the molecule already has them, so the dump shows
    // the state as it stands. Without perception the R and D marks stay blank and column G is left
    // out.
    c.perception = mol.HasPerception() ? mol.PerceiveOrThrow() : nullptr;
    c.stereo = mol.HasStereoResult() ? mol.PerceiveStereo(kvErr_Throw) : nullptr;
    c.threeD = c.perception ? mol.HasZCoords() : mol.Has3DCoords();
    c.mapped = kvHasMappedAtoms(mol);
    c.external = mol.HasExternalStereo();
    c.ctab = mol.HasCTab() ? mol.GetCTab() : nullptr;
    // The H column reads its counts from the connection table, so it needs one as well as a
    // molecule that is not a fragment.
    c.hydrogens = c.ctab && !mol.IsFragment();
    c.wide = mol.GetNA() > 99;
    // Bonds are entered at both ends in index order, which is the order of the attachment lists.
    // Null bonds are left out here, and WriteAttachments relies on that when it dereferences each
    // listed bond.
    c.bondsOfAtom.assign(size_t(mol.GetNA()), {});
    for (int16_t j = 0; j < mol.GetNB(); ++j) {
        const kvBond* bond = mol.GetBond(j);
        if (!bond) continue;
        for (int16_t end : {bond->GetAtom1(), bond->GetAtom2()})
            if (mol.IsValidAtomIndex(end)) c.bondsOfAtom[size_t(end)].push_back(j);
    }
    for (int16_t i = 0; i < mol.GetNA(); ++i) {
        const kvAtom* atom = mol.GetAtom(i);
        if (!atom) continue;
        // An optional column is switched on by the first atom that needs it, before any row is
        // written, because the header and all rows must agree on the layout.
        c.colG = c.colG || kvGraphicalStereoDiffers(mol, *atom, c.perception, c.stereo, i);
        // -1 means that no count was imported. An imported count of 0 is real information, so it
        // switches the column on and is printed as 0.
        c.colI = c.colI || atom->GetNumImportedHs() != -1;
        c.colCharge = c.colCharge || atom->GetCharge() != 0;
        c.colRadical = c.colRadical || atom->GetRadical() != 0;
        c.colIso = c.colIso || atom->GetMass() != 0;
        c.colV = c.colV || atom->GetValence() != 0;
    }
}

void WriteHeader(const DumpContext& c) {
    const kvMolecule& mol = *c.molecule;
    kvLog << "$Start_Structure_Dump"
          << " (version " << 1 << ")";
    kvLog.EndLine();
    kvLog.Printf("%3d atoms,%3d bonds.", int(mol.GetNA()), int(mol.GetNB()));
    if (mol.IsFragment()) kvLog << " <IsFragment>";
    if (mol.ContainsQuery()) kvLog << " <ContainsQuery>";
    if (mol.IsInUseAsQuery()) kvLog << " <IsInUseAsQuery>";
    if (c.mapped) kvLog.Printf(" AutoGenMap=%c", mol.Flags().TestBit(kvMolFlag::AutoAaMap) ? 'T' : 'F');
    if (c.stereo)
        kvLog.Printf(" HasStereo={A:%c/B:%c}", Engine().hasStereoAtoms(*c.stereo) ? 'T' : 'F',
                     Engine().hasStereoBonds(*c.stereo) ? 'T' : 'F');
    kvLog.EndLine();
    if (mol.IsUnperceivable()) Line("**** FAILED PERCEPTION ****");
    if (mol.DontNormalize()) Line("**** Normalization suppressed ****");
    if (!mol.GetName().empty()) {
        kvLog << "Name = \"" << mol.GetName() << "\"";
        kvLog.EndLine();
    }
}

bool Differs(double value, double from) {
    // Smaller differences would vanish in the six decimals that kvFormatDouble starts from.
    return std::fabs(value - from) >= 1e-7;
}

void WriteScale(DumpContext& c) {
    // Must run before the rows, as WritePosition applies this scale to each atom. The early return
    // below only skips the text line; the computed scale stays in use.
    c.scale.Compute(*c.molecule, 3, true, false);
    using A = kvCoordScale;
    bool shown = false;
    for (A::Axis axis : {A::X, A::Y, A::Z})
        shown = shown || Differs(c.scale.Offset(axis), 0.0) || Differs(c.scale.Scale(axis), 1.0);
    if (!shown) return;
    kvLog.Printf("Coords: X' = (X + %s) * %s; Y' = (Y + %s) * %s", kvFormatDouble(c.scale.Offset(A::X)),
                 kvFormatDouble(c.scale.Scale(A::X)), kvFormatDouble(c.scale.Offset(A::Y)),
                 kvFormatDouble(c.scale.Scale(A::Y)));
    if (c.threeD)
        kvLog.Printf("; Z' = (Z + %s) * %s", kvFormatDouble(c.scale.Offset(A::Z)),
                     kvFormatDouble(c.scale.Scale(A::Z)));
    kvLog.EndLine();
}

void WriteColumnHeader(const DumpContext& c) {
    // Titles follow the order, conditions and widths of what WriteAtomRow, WriteAtomColumns and
    // WritePosition write, so a column must be changed in both places. "Atm" covers the type
    // character and a two-digit number; with more than 99 atoms numbers take three digits, hence
    // the extra blank.
    if (c.wide) kvLog << " ";
    kvLog << "Atm Type RD";
    if (c.colV) kvLog << "V";
    if (c.stereo) kvLog << "S";
    if (c.external) kvLog << "X";
    if (c.colG) kvLog << "G";
    if (c.hydrogens) kvLog << "H";
    if (c.colI) kvLog << "I";
    if (c.colCharge) kvLog << "  +";
    if (c.colRadical) kvLog << " *";
    if (c.colIso) kvLog << "Iso";
    if (c.mapped) kvLog << "Map";
    kvLog << "   X    Y ";
    if (c.threeD) kvLog << "   Z ";
    if (c.hash) kvLog << " Hash ";
    kvLog << "  Attachments";
    kvLog.EndLine();
}

void RowNumber(const DumpContext& c, int i) {
    if (c.wide)
        kvLog.Printf("%3d", i);
    else
        kvLog.Printf("%2d", i);
}

char TypeChar(const kvAtom& atom) {
    // typeid compares the exact dynamic type, so an object of a class derived from one of these
    // gets '?', not the letter of its base.
    const std::type_info& type = typeid(atom);
    if (type == typeid(kvAtom)) return ' ';
    if (type == typeid(kvQueryAtom)) return 'q';
    if (type == typeid(kvSuperatom)) return 's';
    if (type == typeid(kvDelocAtom)) return 'd';
    if (type == typeid(kvVarAttachAtom)) return 'v';
    return '?';
}

char CountDigit(int n) {
    // Keeps the column one character wide: 0 or less is blank, 3 gives '3' and 12 gives '9'.
    return n <= 0 ? ' ' : n >= 9 ? '9' : char('0' + n);
}

// The columns between the ring/delocalised marks and the coordinates.
void WriteAtomColumns(const DumpContext& c, const kvAtom& atom, int16_t i) {
    if (c.colV) {
        if (atom.GetValence() != 0)
            kvLog.Printf("%1d", atom.GetValence());
        else
            kvLog << ' ';
    }
    if (c.stereo) kvLog << kvMstSterChar(Engine().atomStereo(*c.stereo, i));
    if (c.external) kvLog << (atom.GetExtSter() == 0 ? ' ' : kvExtSterChar(atom.GetExtSter()));
    if (c.colG) {
        const bool differs = kvGraphicalStereoDiffers(*c.molecule, atom, c.perception, c.stereo, i);
        // The same test as in Gather decides each row, so atoms whose drawn parity agrees stay
        // blank even though another atom has switched the column on.
        kvLog << (differs ? kvMstSterChar(Engine().atomParity(*c.molecule->GetStereoCandidates(kvErr_Throw), i)) : ' ');
    }
    if (c.hydrogens) kvLog << CountDigit(c.ctab->NumImplicitHydrogens(i));
    if (c.colI) {
        const int imported = atom.GetNumImportedHs();
        // Unlike CountDigit this prints 0, because here a negative count is the one that means
        // "not given".
        kvLog << (imported < 0 ? ' ' : imported > 9 ? '9' : char('0' + imported));
    }
    if (c.colCharge) {
        const std::string text = kvChargeText(atom.GetCharge());
        // Right-aligns the charge to three characters, so a two-character text gets one blank
        // before it. A longer text is written whole and pushes the rest of the row to the right.
        kvLog << std::string(text.size() < 3 ? 3 - text.size() : 0, ' ') << text;
    }
    if (c.colRadical) kvLog << ' ' << kvRadicalChar(atom.GetRadical());
    if (c.colIso) {
        if (atom.GetMass() != 0)
            kvLog.Printf("%3d", atom.GetMass());
        else
            kvLog << "   ";
    }
    if (c.mapped) {
        // The mapped atom is stored one higher than its index, with 0 for none: a stored 5 prints
        // as 4, matching the row numbers, which start at 0.
        if (atom.GetMappedAtom() != 0)
            kvLog.Printf("%3d", int(atom.GetMappedAtom()) - 1);
        else
            kvLog << "   ";
    }
}

void WritePosition(const DumpContext& c, const kvAtom& atom) {
    // A local copy, so scaling does not move the atom. With offset 0 and scale 100, x = 1.234
    // becomes 123.4 and is printed as 123 in five columns.
    kvPoint3 p = atom.GetPosition3D();
    c.scale.Apply(p);
    kvLog.Printf("%5d%5d", kvRound(p.x), kvRound(p.y));
    if (c.threeD) kvLog.Printf("%5d", kvRound(p.z));
    if (c.hash) {
        // The hash takes the scaled values before rounding, and z even when no Z column is shown,
        // so two rows with equal printed coordinates can still have different hashes.
        const double bytes[3] = {p.x, p.y, p.z};
        kvLog.Printf(" %04X ", kvHashShift(bytes, sizeof bytes, 65536));
    }
}

void WriteAttachments(const DumpContext& c, int16_t i) {
    for (int16_t j : c.bondsOfAtom[size_t(i)]) {
        const kvBond& bond = *c.molecule->GetBond(j);
        // Each bond appears in the rows of both ends, and its order and drawn stereo are written
        // as seen from the row's atom. A bond from atom 2 to atom 7 is listed in row 2 as going to
        // 7, and in row 7 as going to 2 with reversed set.
        const bool reversed = bond.GetAtom2() == i;
        const int16_t other = reversed ? bond.GetAtom1() : bond.GetAtom2();
        kvLog << ' ' << kvBondOrderChar(bond.GetOrder(), reversed) << int(other) << '(' << int(j);
        if (bond.GetGStereo() != 0) kvLog << ':' << kvGStereoChar(bond.GetGStereo(), reversed);
        if (c.stereo && Engine().bondStereo(*c.stereo, j) != 0)
            kvLog << '/' << kvMstSterChar(Engine().bondStereo(*c.stereo, j));
        if (bond.GetExtSter() != 0) kvLog << '!' << kvExtSterChar(bond.GetExtSter());
        kvLog << ')';
    }
}

void WriteAtomRow(const DumpContext& c, const kvAtom& atom, int16_t i) {
    kvLog << TypeChar(atom);
    RowNumber(c, i);
    // Type 6 is the normal value and is left blank, padded to the four characters the symbol would
    // take.
    if (atom.GetType() == 6)
        kvLog << "    ";
    else
        kvLog.Printf("%4s", kvPeriodicTable::Instance().SymbolOf(atom.GetType()));
    kvLog << "  ";
    kvLog << (c.perception && Engine().isRingAtom(*c.perception, i) ? 'R' : ' ');
    kvLog << (c.perception && Engine().isDelocalisedAtom(*c.perception, i) ? 'D' : ' ');
    WriteAtomColumns(c, atom, i);
    WritePosition(c, atom);
    WriteAttachments(c, i);
    if (!atom.GetLabel().empty()) kvLog.Printf(" %cLabel=\"%s\"%c", '{', atom.GetLabel(), '}');
    // The cast is unchecked, so an atom that answers true to IsQuery has to be a kvQueryAtom.
    // WriteSpecialBonds relies on the same rule for query bonds and kvQueryBond.
    if (atom.IsQuery()) {
        kvLog << " {Query props: " << kvQueryAtomText(static_cast<const kvQueryAtom&>(atom), false) << "}";
    } else if (typeid(atom) == typeid(kvDelocAtom)) {
        // The row is ended first, so the member set goes on a continuation line of its own below
        // the atom.
        kvLog.EndLine();
        kvLog << "     ... bonds = ";
        static_cast<const kvDelocAtom&>(atom).GetBonds().DumpPlain();
    } else if (typeid(atom) == typeid(kvVarAttachAtom)) {
        kvLog.EndLine();
        kvLog << "     ... atoms = ";
        static_cast<const kvVarAttachAtom&>(atom).GetAtoms().DumpPlain();
    }
    kvLog.EndLine();
}

// The bond lists of a group (step 10.6 and 10.7).
void WriteSpecialBonds(const DumpContext& c, const kvSet& bonds) {
    kvSet colored(c.molecule->GetNB());
    kvSet query(c.molecule->GetNB());
    // Reaction centre and query texts are written bond by bond as they are met, while the two sets
    // are only collected and follow as summaries after the loop.
    for (int16_t j = bonds.FirstMember(); j >= 0; j = bonds.NextMember(j)) {
        const kvBond* bond = c.molecule->GetBond(j);
        if (!bond) continue;
        if (bond->GetRxnCtrStatus() != 0) {
            kvLog.Printf("Bond%3d has RxnCtrStatus ", int(j));
            kvLog << kvRxnCenterMarkName(bond->GetRxnCtrStatus());
            kvLog.EndLine();
        }
        if (bond->IsColored()) colored.Add(j);
        if (bond->IsQuery()) {
            query.Add(j);
            kvLog.Printf("QBond%3d is %s", int(j),
                         kvQueryBondText(static_cast<const kvQueryBond&>(*bond), true));
            kvLog.EndLine();
        }
    }
    if (!query.IsEmpty()) query.Dump("Query bonds", -1);
    if (!colored.IsEmpty()) colored.Dump("Colored bonds", -1);
}

void WriteGroup(const DumpContext& c, const kvSet& group) {
    kvMolecule& mol = *c.molecule;
    std::vector<int16_t> superatoms;
    kvSet colored(mol.GetNA());
    // The group must hold only indices of existing atoms, as each is dereferenced unchecked;
    // WriteGroups ensures this by building its groups from non-null atoms.
    for (int16_t i = group.FirstMember(); i >= 0; i = group.NextMember(i)) {
        const kvAtom& atom = *mol.GetAtom(i);
        WriteAtomRow(c, atom, i);
        // Superatoms are only noted here and expanded after the atom table and bond lists, so that
        // a nested dump does not split the table. The dynamic_cast also accepts classes derived
        // from kvSuperatom, which TypeChar marks with '?'.
        if (dynamic_cast<const kvSuperatom*>(&atom)) superatoms.push_back(i);
        if (atom.IsColored()) colored.Add(i);
    }
    if (!colored.IsEmpty()) colored.Dump("Colored atoms", -1);
    WriteSpecialBonds(c, mol.BondsTouching(group));
    for (int16_t s : superatoms) {
        kvLog << "Superatom " << int(s) << ":";
        kvLog.EndLine();
        kvIndenter indent(3, kvLog);
        static_cast<kvSuperatom*>(mol.GetAtom(s))->DumpSection(1);
    }
}

void WriteGroups(const DumpContext& c) {
    kvMolecule& mol = *c.molecule;
    kvSet rest(mol.GetNA());
    for (int16_t i = 0; i < mol.GetNA(); ++i) {
        // Empty slots are reported first and kept out of rest, so the group loop deals with real
        // atoms only.
        if (mol.GetAtom(i)) continue;
        kvLog << ' ';
        RowNumber(c, i);
        kvLog << "  NULL";
        kvLog.EndLine();
    }
    for (int16_t i = 0; i < mol.GetNA(); ++i)
        if (mol.GetAtom(i)) rest.Add(i);
    for (bool first = true; !rest.IsEmpty(); first = false) {
        // Each pass takes the fragment of the first remaining atom, cut down to atoms not yet
        // written; without a connection table all remaining atoms form one group. With fragments
        // {0,1,4} and {2,3}, the first pass writes 0, 1, 4 and the second, after a dashed line, 2
        // and 3. The group is a separate set, so subtracting it from rest leaves it intact.
        kvSet group = c.ctab ? c.ctab->FragmentOfAtom(rest.FirstMember()) & rest : rest;
        // Falling back to a single atom makes sure that each pass removes something from rest; an
        // empty group would keep the loop running forever.
        if (group.IsEmpty()) group = kvSet::Singleton(rest.FirstMember());
        rest.Subtract(group);
        if (!first) Line("-------------------------");
        WriteGroup(c, group);
    }
}

} // namespace

bool kvDump_LegendDone() {
    return g_legendDone;
}

void kvDump_SetLegendDone(bool done) {
    g_legendDone = done;
}

std::string kvFormatDouble(double v) {
    std::string text = kvSprintf("%lf", v);
    // The loop stops at the decimal separator, so zeros of the whole part survive: 0.050000
    // becomes "0.05", 10.000000 becomes "10." and 0.000000 becomes "0.".
    while (text.size() > 2 && text.back() == '0')
        text.pop_back();
    return text;
}

bool kvGraphicalStereoDiffers(kvMolecule& molecule, const kvAtom& atom, kvPerception* perception,
                              kvStereoResult* stereo, int16_t i) {
    if (!perception) return false;
    const int parity = Engine().atomParity(*molecule.GetStereoCandidates(kvErr_Throw), i);
    // Parity 3 does not count as a difference whatever the other stereo values say. Any other
    // parity does when there is no stereo result to compare it with.
    if (parity == 3) return false;
    if (!stereo) return true;
    if (Engine().atomStereo(*stereo, i) != parity) return true;
    // Reached when drawn and assessed stereo agree; an external value then matters only if it is
    // given. Parity 1 with assessed 1 differs for external 2, but not for external 0 or 1.
    return atom.GetExtSter() != 0 && atom.GetExtSter() != parity;
}

// The order of the calls matters: Gather fixes the columns that the header and rows share, and
// WriteScale sets the scale the rows use. Superatoms make this recursive, through WriteGroup and
// DumpSection back to Dump on the inner fragment, each level with a DumpContext of its own.
void kvMolecule::Dump(int /*layout: read by reactions only*/, bool explain, bool hash) {
    kvPushNumericLocale numbers;
    if (!g_legendDone && explain) {
        for (const char* line : kLegend)
            Line(line);
        kvLog.EndLine();
    }
    // Set before the rows are written, so the nested dumps of superatoms, which ask for the legend
    // too, do not repeat it in the middle of this one.
    g_legendDone = true;

    DumpContext c;
    c.hash = hash;
    Gather(c, *this);
    WriteHeader(c);
    WriteScale(c);
    WriteColumnHeader(c);
    WriteGroups(c);
    Line("$End_Structure_Dump");
}

void kvSuperatom::DumpSection(int layout) {
    kvLog << "Functional = " << (IsFunctional() ? "T" : "F")
          << ";  External anchor atom = " << int(m_aExternalAnchorAtom);
    kvLog.EndLine();
    if (m_links.empty()) {
        Line("(No links)");
    } else {
        Line("Link#  Intern_Anchor  External_Conn  (Internal_Conn)");
        for (size_t k = 0; k < m_links.size(); ++k) {
            const kvSuperatomLink& link = m_links[k];
            kvLog.Printf("%4d  %12d  %12d  %13d", int(k), int(link.aInternalAnchorAtom),
                         int(link.aExternalConnectingAtom), int(link.aInternalConnectingAtom));
            kvLog.EndLine();
        }
    }
    // The fragment is dumped as a molecule in its own right: it gets its own columns and
    // coordinate scale, so its printed coordinates need not be comparable with the outer table's.
    // The Hash column is left out here even if the outer dump has it.
    m_fragment.Dump(layout, true, false);
}
