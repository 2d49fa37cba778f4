// Amino acids by name: the Greek locant that moves the amino group along
// the chain (beta-alanine), the D/L prefixes that configure the alpha
// carbon, L as the form a name without a prefix means, and the aminoacyl
// groups of peptide names, each bonded to the nitrogen of the next.
#include "core/kvAtom.h"
#include "core/kvCTab.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/StereoRules.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

// An amino acid that the lexicon holds as one word.
bool IsWholeAminoAcid(const LigandNode* n) {
    return n && n->type == kTypeAminoAcid && n->subtype == kSubAminoAcid;
}

bool IsConfigurationWord(const LigandNode* n) {
    if (!IsLocant(n)) return false;
    for (const char* word : {"d", "l", "dl", "+", "-", "+-", "+/-"})
        if (n->name == word) return true;
    return false;
}

// Whether the name states R or S itself, as a collected term or as a
// descriptor word still in the list: then L is not assumed.
bool NamesRorS(const nomTree& tree) {
    for (const StereoObj& term : tree.stereoTerms)
        if (term.kind >= 2 && term.kind <= 5) return true;
    for (const LigandNode* n = tree.root; n; n = n->next) {
        if (!IsLocant(n)) continue;
        // S before a substituent prefix is its locant (S-methylmethionine).
        const LigandNode* next = n->next;
        if (n->name == "s" && next && next->type == kTypeRoot && next->FreeValenceCount() > 0) continue;
        const StereoObj term(n->name, false);
        if (term.kind >= 2 && term.kind <= 5) return true;
    }
    return false;
}

// The alpha carbon: the first neighbour of the first nitrogen.
int16_t AlphaCarbon(LigandNode& r) {
    const int16_t nitrogen = r.NextAtomOfElement(7, -1);
    if (nitrogen < 0) return -1;
    const kvCTab* table = r.fragment.GetCTab(kvErr_Discard);
    return table && table->NumNeighbours(nitrogen) > 0 ? table->NeighbourAtom(nitrogen, 0) : -1;
}

// The mark that gives the L form at the carbon that carries the amino
// group. At the alpha carbon the lexicon writes the nitrogen, the side chain
// and the carboxyl carbon in that order, and mark 1 is L. Where the amino
// group has moved along the chain (beta-phenylalanine) L is read from the
// Fischer projection: the nitrogen on the left, the carbon towards the
// carboxyl group at the top and the rest of the chain below.
int LFormMark(LigandNode& r, int16_t centre) {
    const int16_t alpha = r.FindLocant("alpha", false, false);
    const kvCTab* table = r.fragment.GetCTab(kvErr_Discard);
    if (centre < 0 || alpha < 0 || centre == alpha || !table || table->NumNeighbours(centre) != 3) return 1;
    int16_t nitrogen = -1, onward = -1;
    bool besideAlpha = false;
    for (int j = 0; j < table->NumNeighbours(centre); ++j) {
        const int16_t n = table->NeighbourAtom(centre, j);
        if (n == alpha)
            besideAlpha = true;
        else if (r.AtomElement(n) == 7 && nitrogen < 0)
            nitrogen = n;
        else
            onward = n;
    }
    if (!besideAlpha || nitrogen < 0 || onward < 0) return 1;
    return FischerMark(nitrogen, onward, alpha);
}

// beta-alanine and the like: the amino group moves to the Greek position.
void MoveAminoGroup(nomTree& tree, LigandNode& r) {
    LigandNode* v = r.prev;
    if (!IsGreekLocant(v) || v->name == "d") return;
    const int16_t atom = r.FindLocant(v->name, false, false);
    const int16_t alpha = r.FindLocant("alpha", false, false);
    if (atom <= 0 || atom == alpha) return;
    r.UnbondLocants("nalpha", "alpha");
    r.BondLocants("nalpha", v->name, 1);
    r.name = v->name + "-" + r.name;
    if (v->name != "alpha" && v->name != "beta") {
        r.SetLocant("n" + v->name, atom);
        r.RemoveLocantName("nalpha");
        r.RemoveLocantName("na");
    }
    tree.Remove(v);
}

// A beta-homo amino acid (L-beta-homoalanine, 3-aminobutanoic acid): a carbon between the alpha
// carbon and the carboxyl carbon, so that the amino group stands on the beta carbon. The centre
// keeps the arrangement of the acid it is named from, the new carbon taking the carboxyl carbon's
// place among its neighbours.
void InsertBetaHomoCarbon(nomTree& tree, LigandNode& r) {
    LigandNode* homo = r.prev;
    if (!homo || homo->subtype != kSubNatHomo || !IsGreekLocant(homo->prev) || homo->prev->name != "beta")
        return;
    const int16_t alpha = AlphaCarbon(r);
    const kvCTab* table = r.fragment.GetCTab(kvErr_Discard);
    if (alpha < 0 || !table) return;
    int16_t carboxyl = -1;
    for (int j = 0; j < table->NumNeighbours(alpha) && carboxyl < 0; ++j) {
        const int16_t n = table->NeighbourAtom(alpha, j);
        if (r.AtomElement(n) == 6 && r.NeighbourByBond(n, 8, 2, 1) >= 0) carboxyl = n;
    }
    if (carboxyl < 0) return;
    const int16_t added = r.fragment.AddAtom(kvAtom::Create(6, 0, 0));
    r.fragment.DiscardPerception();
    r.RemoveBond(alpha, carboxyl);
    r.AddBond(alpha, added, 1);
    r.AddBond(added, carboxyl, 1);
    LigandNode* greek = homo->prev;
    r.name = "beta-homo" + r.name;
    tree.Remove(homo);
    tree.Remove(greek);
}

// An aminoacyl group (glycyl): an amino acid word with a free valence at
// its carboxyl carbon.
bool IsAminoacyl(const LigandNode* n) {
    return n && n->subtype == kSubAminoAcid && !n->freeValences.empty();
}

// A peptide name lists its residues from the amino end: every aminoacyl
// group acylates the nitrogen of the residue after it, and a group named
// with the locant N right before an aminoacyl group stands on that
// group's nitrogen (N-acetyl-L-phenylalanylglycine).
void ChainAminoacylGroups(nomTree& tree) {
    for (LigandNode* q = tree.root; q; q = q->next) {
        if (!IsAminoacyl(q)) continue;
        LigandNode* p = q->prev;
        if (IsAminoacyl(p)) {
            q->AttachSubstituent(*p, "n", false);
            q->name = p->name + "-" + q->name;
            tree.Remove(p);
        } else if (p && !p->freeValences.empty() && IsLocant(p->prev) && p->prev->name == "n" &&
                   q->FindLocant("n", false, false) >= 0) {
            LigandNode* locant = p->prev;
            q->AttachSubstituent(*p, "n", false);
            q->name = "n-" + p->name + "-" + q->name;
            tree.Remove(p);
            tree.Remove(locant);
        }
    }
}

} // namespace

void nomTree::BuildAminoAcids() {
    for (LigandNode* r = root; r; r = r->next) {
        if (!IsWholeAminoAcid(r)) continue;
        InsertBetaHomoCarbon(*this, *r);
        MoveAminoGroup(*this, *r);
        bool racemic = false;
        const int lForm = LFormMark(*r, AlphaCarbon(*r));
        for (LigandNode* v = r->prev; IsConfigurationWord(v); v = r->prev) {
            if (v->name == "d" || v->name == "l") {
                if (v->name == "d") r->InvertAllParities();
                r->SetStereoParity(AlphaCarbon(*r), v->name == "d" ? 3 - lForm : lForm);
            } else if (v->name == "dl" || v->name == "+-" || v->name == "+/-") {
                racemic = true;
            }
            r->name = v->name + "-" + r->name;
            Remove(v);
        }
        const int16_t alpha = AlphaCarbon(*r);
        if (!racemic && alpha >= 0 && !r->HasStereoParity(alpha) && !NamesRorS(*this)) r->SetStereoParity(alpha, lForm);
        r->type = kTypeRoot;
        changed = true;
    }
    ChainAminoacylGroups(*this);
}
