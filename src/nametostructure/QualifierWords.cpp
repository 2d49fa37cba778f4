// Qualifier words of purity, concentration and grade removed from a name,
// and names of substances that cannot be drawn as one structure rejected.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenTests.h"

namespace {

// With forIng set, a multiplier before an amino acid ending also counts; before a suffix it counts
// in both modes.
bool IsStructurePart(const LigandNode* n, bool forIng) {
    if (!n) return false;
    if (n->AtomCount() > 1 || IsRootLike(n) || n->subtype == kSubRoot) return true;
    if (IsMultiplier(n) && n->next && (IsSuffix(n->next) || (forIng && n->next->type == kTypeEnderAminoAcid)))
        return true;
    return false;
}

// Searches the whole way back to the start of the name, so the part found need not touch q.
bool StructurePartBefore(const LigandNode* q, bool forIng) {
    for (const LigandNode* n = q->prev; n; n = n->prev)
        if (IsStructurePart(n, forIng)) return true;
    return false;
}

// Here chars is a set, not a prefix: with "0123456789" the text "10" passes on its first
// character, and empty text fails.
bool StartsWith(const std::string& text, const char* chars) {
    return !text.empty() && std::string(chars).find(text[0]) != std::string::npos;
}

// The code and sentence of a name class that cannot be drawn.
int RejectionCode(int subtype) {
    switch (subtype) {
    case kSubMacromolecule:
        return 5;
    case kSubMixture:
        return 6;
    case kSubBulkSolid:
        return 7;
    case kSubColor:
        return 8;
    case kSubPolymer:
        return 9;
    case kSubInorgComplex:
        return 10;
    case kSubIsotope:
        return 11;
    case kSubHemi:
        return 12;
    case kSubFullerene:
        return 13;
    default:
        return 4;
    }
}

} // namespace

// The tail goes first, since it is reached through node; node leaves the list too, so callers must
// not go on from it.
void nomTree::RemoveFrom(LigandNode* node) {
    while (node && node->next)
        Remove(node->next);
    if (node) Remove(node);
}

// Rule 1 for a stop word Q: true when Q and the rest of the name were removed.
bool nomTree::EndsAtStopword(LigandNode* q) {
    // A stop word joined to a word that is no infix belongs to that word and ends nothing.
    const bool hangs = q->separator == 'a' && !IsInfix(q->prev);
    if (q->type != kTypeStopword || hangs || q->subtype == kSubPercent || q->subtype == kSubIng ||
        q->subtype == kSubGrade)
        return false;
    const LigandNode* n = q->next;
    const bool free =
        !n || n->separator != 'a' || StartsWith(n->name, "0123456789") || n->type == kTypeStopword;
    if (!free || q->subtype != kSubToEnd) return false;
    RemoveFrom(q);
    return true;
}

// Works backwards from q. Each removal brings an earlier word next to q, so the order of the steps
// matters: with "with", "ca", "5", "wt" before q, wt goes first, then 5, ca and with.
void nomTree::DropPercentWords(LigandNode* q) {
    auto before = [q](const char* text) { return q->prev && q->prev->name == text; };
    if (before("wt") || before("vol")) Remove(q->prev);
    if (before("v") && q->prev->prev && q->prev->prev->name == "w") {
        Remove(q->prev->prev);
        Remove(q->prev);
    }
    if (before("+")) Remove(q->prev);
    // A root-like word stays even if its name starts with a digit.
    while (q->prev && !IsRootLike(q->prev) && StartsWith(q->prev->name, "0123456789<>"))
        Remove(q->prev);
    if (before("ca")) Remove(q->prev);
    if (before("in") && q->prev->prev && q->prev->prev->name == "m") {
        Remove(q->prev->prev);
        Remove(q->prev);
    }
    if (before("with")) Remove(q->prev);
}

void nomTree::StripQualifiers() {
    for (LigandNode* q = root; q;) {
        if (EndsAtStopword(q)) break;
        bool toEnd = false;
        if (q->type == kTypeStopword && q->subtype == kSubPercent) {
            DropPercentWords(q);
            toEnd = true;
        } else if (q->type == kTypeStopword && q->subtype == kSubIng && StructurePartBefore(q, true)) {
            while (q->separator == 'a' && q->prev && q->prev->separator == 'a' && q->prev->prev &&
                   !IsInfix(q->prev->prev))
                Remove(q->prev->prev);
            if (q->prev) Remove(q->prev);
            toEnd = true;
        } else if (q->type == kTypeStopword && q->subtype == kSubGrade && StructurePartBefore(q, false)) {
            while (q->prev && (IsLocant(q->prev) || q->prev->type == kTypeStopword || IsRoman(q->prev))) {
                LigandNode* word = q->prev;
                // A joined grade word takes the whole run of joined words before it in one turn; a
                // separate one takes a single word per turn.
                if (q->separator == 'a')
                    while (word->separator == 'a' && word->prev)
                        word = word->prev;
                // The word is removed with the rest: stop at what stands before it.
                const LigandNode* before = word->prev;
                while (q->prev != before)
                    Remove(q->prev);
            }
            toEnd = true;
        }
        if (toEnd) {
            // EndsAtStopword refuses the three special subtypes and joined words, so q is recast
            // as a free-standing word that ends the name. If a joined word after it still blocks
            // the removal, q stays and the loop moves on.
            q->subtype = kSubToEnd;
            q->separator = ' ';
            if (EndsAtStopword(q)) break;
        }
        q = q->next;
    }
    // Runs after the stripping, so a word that went with a removed tail can no longer reject the
    // name.
    for (const LigandNode* q = root; q; q = q->next) {
        if (q->type != kTypeNotThisVersion) continue;
        // A joined color word of up to three characters is reported with code 15 instead of the 8
        // from RejectionCode.
        if (q->subtype == kSubColor && q->separator == 'a' && q->name.size() <= 3)
            throw ChemNameException(15, "");
        throw ChemNameException(RejectionCode(q->subtype), q->name);
    }
}
