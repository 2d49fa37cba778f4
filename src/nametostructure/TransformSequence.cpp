// The transform sequence: the fixed order of rewrites that turns the word
// list of a parsed name into one parent carrying the whole structure; the
// merge that builds a word's attached lists into it; the word-by-word
// evaluation of names of several words.
#include "core/kvText.h"
#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

// Drives a word list through numbered steps, each a nomTree method that rewrites the list in
// place. The sequence re-enters itself: evaluating a word, transforming a part and merging a
// node's attached lists each cut out a piece, run Transform on it in a temporary tree and splice
// the result back. Each piece has one owning tree at a time, so lists are cut before they are
// handed on. The observer and the two run counters are shared by the nested runs, which is why
// only one name can be under way.
nomTree::StepObserver g_stepObserver = nullptr;

// Runs of the sequence under way (sub-lists run it again) and runs made
// since the outermost one began; the converter converts one name at a time.
int g_depth = 0;
long g_runs = 0;

// Holds two limits for the nested runs: the depth bounds the recursion, and the number of runs
// bounds the total work of a name with many small groups.
class RunGuard {
public:
    RunGuard() {
        // Only the outermost run resets the count; a reset in nested runs would make the limit
        // useless.
        if (g_depth == 0) g_runs = 0;
        // The throw has to come before the depth is raised. A constructor that throws gets no
        // destructor call, so the depth would stay one too high and the next name would not reset
        // g_runs.
        if (g_depth >= nomTree::kMaxTransformDepth || ++g_runs > nomTree::kMaxTransformRuns)
            throw ChemNameException(0, "Name is nested too deeply");
        ++g_depth;
    }
    ~RunGuard() { --g_depth; }
    RunGuard(const RunGuard&) = delete;
    RunGuard& operator=(const RunGuard&) = delete;
};

// The observer is called before the step runs, so it sees the number of the step about to start.
// Number 0 reports the short cut for a list that is already a single root.
void Observe(int step) {
    if (g_stepObserver) g_stepObserver(step);
}

// The steps in the order the sequence runs them.
void RunStep(nomTree& tree, int step) {
    // Inserting a step shifts the numbers after it, so kEvaluateWordsStep, kStepCount and whatever
    // reads the observer's numbers must follow. A number without a case does nothing and raises no
    // error.
    switch (step) {
    case 1:
        tree.NormaliseStereoTerms();
        break;
    case 2:
        tree.ApplyIsotopeCounts();
        break;
    case 3:
        tree.JoinFinalLocant();
        break;
    case 4:
        tree.BuildCrownsAndAnnulenes();
        break;
    case 5:
        tree.BuildAminoAcids();
        break;
    case 6:
        tree.BuildNucleotides();
        break;
    case 7:
        tree.BuildCarbohydrates();
        break;
    case 8:
        tree.ApplyNaturalSkeletonTerms();
        break;
    case 9:
        tree.RereadPseudoSugars();
        break;
    case 10:
        tree.BuildCyanicAcids();
        break;
    case 11:
        tree.MakeHydroLocants();
        break;
    case 12:
        tree.ApplyThioReplacement();
        break;
    case 13:
        tree.BuildSubstitutedBenzenes();
        break;
    case 14:
        tree.CombineNumeralPrefixes();
        break;
    case 15:
        tree.ResolveAcidDerivers();
        break;
    case 16:
        tree.BuildHeteromonocycles();
        break;
    case 17:
        tree.BuildChains();
        break;
    case 18:
        tree.BuildGlycerides();
        break;
    case 19:
        tree.BuildAcyloins();
        break;
    case 20:
        tree.ApplyChainBranching();
        break;
    case 21:
        tree.TakeRomanNumerals();
        break;
    case 22:
        tree.BuildVonBaeyerSystems();
        break;
    case 23:
        tree.BuildAcenes();
        break;
    case 24:
        tree.BuildQuinones();
        break;
    case 25:
        tree.FuseBenzo();
        break;
    case 26:
        tree.BuildFusedSystems();
        break;
    case 27:
        tree.BuildBridgeWords();
        break;
    case 28:
        tree.AttachBridges();
        break;
    case 29:
        tree.BuildSpiroSystems();
        break;
    case 30:
        tree.BuildSpiroUnions();
        break;
    case 31:
        tree.AbsorbMultipliers();
        break;
    case 32:
        tree.ApplyOxidationStates();
        break;
    case 33:
        tree.ClassifyImines();
        break;
    case 34:
        tree.BuildCyclicImides();
        break;
    case 35:
        tree.BuildAcids();
        break;
    case 36:
        tree.ApplyBasicGroups();
        break;
    case 37:
        tree.ApplyOniaPrefixes();
        break;
    case 38:
        tree.ApplyChargeSuffixes();
        break;
    case 39:
        tree.PrimeParentLocants();
        break;
    case 40:
        tree.ApplyReplacementPrefixes();
        break;
    case 41:
        tree.AttachSuffixes();
        break;
    case 42:
        tree.BuildYlenes();
        break;
    case 43:
        tree.ApplyHydroLocants();
        break;
    case 44:
        // The same method as step 38, run again after suffixes, ylenes and hydro locants have had
        // their turn.
        tree.ApplyChargeSuffixes();
        break;
    case 45:
        tree.AttachImines();
        break;
    case 46:
        tree.AttachCarbonylLigands();
        break;
    case 47:
        tree.EvaluateWords();
        break;
    case 48:
        tree.BuildAzoCompounds();
        break;
    case 49:
        tree.BuildRingAssemblies();
        break;
    case 50:
        tree.LinkInfixes();
        break;
    case 51:
        tree.ResolveTrailingAnions();
        break;
    case 52:
        tree.BuildFunctionalClassNames();
        break;
    case 53:
        tree.BuildGlycols();
        break;
    case 54:
        tree.ApplyMultipliers();
        break;
    case 55:
        tree.ChainRepeatedUnits();
        break;
    case 56:
        tree.ApplyNProtection();
        break;
    case 57:
        tree.BuildCompoundSubstituents();
        break;
    case 58:
        tree.BuildInnerSalts();
        break;
    case 59:
        tree.BuildSalts();
        break;
    case 60:
        tree.BuildEsters();
        break;
    case 61:
        tree.BuildEthers();
        break;
    case 62:
        tree.BuildKetones();
        break;
    case 63:
        tree.BuildOximesAndAzines();
        break;
    case 64:
        tree.BuildMultipliedParents();
        break;
    case 65:
        tree.BalanceMetalCharges();
        break;
    case 66:
        // Two rewrites share this number, so the observer is told once for both.
        tree.JoinConjunctiveParents();
        tree.JoinAdjacentParents();
        break;
    case 67:
        tree.ApplyOlineRings();
        break;
    case 68:
        tree.ApplyPerPrefixes();
        break;
    case 69:
        tree.ApplyHydroPrefixes();
        break;
    case 70:
        tree.AttachPrefixes();
        break;
    case 71:
        tree.JoinNormalPrefix();
        break;
    case 72:
        tree.BalanceIonCounts();
        break;
    case 73:
        tree.MergeAllAmbigs();
        break;
    default:
        break;
    }
}

// Must equal the case number of EvaluateWords in RunStep, because Transform decides by it whether
// to skip that step.
constexpr int kEvaluateWordsStep = 47;

bool IsLocantWord(const LigandNode* node) {
    return node && (node->type == kTypeUnknown || node->type == kTypeOrdinal);
}

// Cuts the node out of the tree's list; the node keeps no links.
void Unlink(nomTree& tree, LigandNode* node) {
    // A node without a predecessor is taken for the head, so it must belong to this tree. The
    // caller owns the node afterwards.
    if (node->prev)
        node->prev->next = node->next;
    else
        tree.root = node->next;
    if (node->next) node->next->prev = node->prev;
    node->prev = nullptr;
    node->next = nullptr;
}

} // namespace

void nomTree::SetStepObserver(StepObserver observer) {
    g_stepObserver = observer;
}

void nomTree::Transform() {
    RunGuard guard;
    // With one plain root left there is nothing to rewrite, only attached lists to merge. This
    // path also leaves out the isotope call at the end.
    if (root && !root->next && root->type == kTypeRoot && root->subtype == kSubRoot) {
        Observe(0);
        MergeAmbigs(root);
        return;
    }
    for (int step = 1; step <= kStepCount; ++step) {
        if (step == kEvaluateWordsStep) {
            bool severalWords = false;
            // Starts at the second node, because a word cut out by EvaluateWords may still carry
            // the space on its first. Without this check a single word would be handed to a nested
            // Transform unchanged, again and again, until RunGuard throws.
            for (const LigandNode* node = root ? root->next : nullptr; node && !severalWords;
                 node = node->next)
                severalWords = node->separator == ' ';
            if (!severalWords) continue;
        }
        Observe(step);
        RunStep(*this, step);
    }
    if (IsRootLike(root)) ApplyIsotopeTerms(root, nullptr, 0);
}

// Runs the sequence on the nodes from first to last, both included, and puts the outcome back in
// their place. The tail is cut off first, while last is still in this list. The run may replace
// nodes, so callers should go on from the returned node and not from first or last.
LigandNode* nomTree::TransformPart(LigandNode* first, LigandNode* last) {
    nomTree tail = SplitAfter(last);
    nomTree part = SplitAfter(first->prev);
    part.Transform();
    LigandNode* result = part.Last();
    AppendTree(part);
    AppendTree(tail);
    return result;
}

// Joins a locant to the final word when it only repeats where that word is attached. Before a word
// named piperidino whose atom 1 is the nitrogen with the free valence, the locant 1 gives the name
// 1-piperidino and leaves the list.
void nomTree::JoinFinalLocant() {
    if (!root || !root->next) return;
    LigandNode* last = Last();
    // This replacement stays in the list even when a later test returns early.
    if (last->type == kTypeDeriverAcid) last = ReplaceByAlternative(last);
    if (last->FreeValenceCount() != 1 || last->freeValences.size() != 1 || last->AtomCount() < 2) return;
    if (last->name.empty() || last->name.back() != 'o') return;
    const int16_t atom = last->FirstFreeValenceAtom();
    // The index is checked before the element is read; only a free valence on nitrogen, element 7,
    // qualifies.
    if (!last->fragment.IsValidAtomIndex(atom) || last->AtomElement(atom) != 7) return;
    LigandNode* locant = last->prev;
    if (!LocantBefore(last, last, 0, false) || !IsLocantWord(locant)) return;
    // A locant that leads to a different atom carries information of its own and stays a separate
    // word.
    if (last->FindLocant(locant->name, false, false) != atom) return;
    last->name = locant->name + "-" + last->name;
    Remove(locant);
}

// Lays the attached lists out as a list of their own (prefixes, a copy of the node, suffixes),
// runs the sequence on it and writes the result back into the same node object, so pointers to the
// node stay good.
bool nomTree::MergeAmbigs(LigandNode* node) {
    if (!node->pending) return true;
    // Cleared before the copy is made, so the nested run's own final merge does not take the copy
    // for unfinished.
    node->pending = 0;
    if (!node->prefixes && !node->suffixes) return true;
    const char separator = node->separator;
    const int32_t count = node->count;
    // The group is built once: a node with count 3 is evaluated with count 1 and gets its 3 back
    // at the end.
    node->count = 1;

    // The words after the node, the node itself, and the evaluated group.
    nomTree after = SplitAfter(node);
    Unlink(*this, node);
    nomTree own(lexicon, node);
    nomTree group(lexicon);
    auto* copy = new LigandNode(*node);
    LigandNode* copyPrefixes = copy->prefixes;
    LigandNode* copySuffixes = copy->suffixes;
    copy->prefixes = nullptr;
    copy->suffixes = nullptr;
    if (copyPrefixes) {
        group.root = copyPrefixes;
        // A space here would make the copy start a new word and send the group through
        // EvaluateWords.
        copy->separator = 'a';
        LigandNode::DeleteList(node->prefixes);
        node->prefixes = nullptr;
    }
    group.Append(copy);
    if (copySuffixes) {
        copy->next = copySuffixes;
        copySuffixes->prev = copy;
        LigandNode::DeleteList(node->suffixes);
        node->suffixes = nullptr;
    }
    // The terms go with the group so that they are settled on the structure it builds. A
    // moved-from container has unspecified content, hence the clear.
    group.stereoTerms = std::move(stereoTerms);
    stereoTerms.clear();

    // An error leaves with the cut lists deleted (their holders go out of
    // scope); this tree keeps the words before the node.
    group.Transform();
    group.ResolveStereoTerms(0);

    LigandNode* built = nullptr;
    int builtCount = 0;
    // Words without atoms may be left over beside the built one; they return to the list with the
    // group.
    for (LigandNode* n = group.root; n; n = n->next) {
        if (n->AtomCount() > 0) {
            if (!built) built = n;
            ++builtCount;
        }
    }
    // A group with no built fragment, or with two, is not merged.
    if (!own.root || builtCount != 1) throw ChemNameExceptionVerbose(1, "Failed to merge ambigs");

    // Copies only the token part, which leaves the node's place in its list alone. What LigandNode
    // adds is carried over by hand below, so a new field there needs a line here.
    static_cast<nomToken&>(*node) = static_cast<const nomToken&>(*built);
    node->prefixes = built->prefixes;
    node->suffixes = built->suffixes;
    // The lists now belong to node, so built must let go of them before it is deleted.
    built->prefixes = nullptr;
    built->suffixes = nullptr;
    node->mark = built->mark;
    node->pending = built->pending;
    node->endsBracket = built->endsBracket;
    node->separator = separator;
    node->count = count;
    // Gives the node up before the group takes it, or two trees would own it.
    own.root = nullptr;
    group.InsertBefore(node, built);
    delete built;

    AppendTree(group);
    AppendTree(after);
    changed = true;
    return true;
}

void nomTree::MergeAllAmbigs() {
    // not used
    for (LigandNode* node = root; node; node = node->next)
        MergeAmbigs(node);
}

// Evaluates each space-separated word by itself and keeps the outcome only if the word came down
// to one parent; otherwise its original nodes go back for the later steps.
void nomTree::EvaluateWords() {
    // A locant followed by a space belongs to the next word, so the two are joined before the list
    // is cut.
    for (LigandNode* node = root; node && node->next; node = node->next)
        if (IsLocantWord(node) && node->next->separator == ' ') node->next->separator = 'a';

    // The whole list moves to work, and this tree, now empty, collects the words in order.
    nomTree work(lexicon, root);
    root = nullptr;
    while (!work.IsEmpty()) {
        // From this stopword on, the remaining nodes go back unevaluated.
        if (work.root->type == kTypeStopword && work.root->subtype == kSubToEnd) {
            AppendTree(work);
            return;
        }
        const char separator = work.root->separator;
        LigandNode* end = work.root;
        // With separators space, a, a, space, the first word is three nodes long and the rest
        // begins at the fourth.
        while (end->next && end->next->separator != ' ')
            end = end->next;
        nomTree rest = work.SplitAfter(end);

        // Transform rewrites in place, so the fallback copy has to be made first.
        nomTree before = work.DeepCopy();
        work.Transform();
        work.ResolveStereoTerms(1);

        // The check looks at the terms the word itself left pending; terms
        // written in front of the whole name are settled on its parent later.
        bool stereoFits = true;
        for (const StereoObj& term : work.stereoTerms)
            stereoFits = stereoFits && term.kind == 1;
        // A word fits if its terms are all of kind 1, or if at least one is of kind 4 or 5: kinds
        // 1, 2 fail and 1, 2, 4 pass. No terms at all also fits.
        for (const StereoObj& term : work.stereoTerms)
            stereoFits = stereoFits || term.kind == 4 || term.kind == 5;
        if (!stereoFits && IsRootLike(rest.root) && rest.root->subtype == kSubEther) {
            // The size is fixed before the loop because the loop appends to the same vector. Each
            // term is doubled with a primed locant, 2 giving 2', and one without a locant is
            // doubled as it is.
            const size_t n = stereoTerms.size();
            for (size_t i = 0; i < n; ++i) {
                StereoObj primed = stereoTerms[i];
                if (!primed.locant.empty()) primed.locant += '\'';
                stereoTerms.push_back(primed);
            }
            stereoFits = true;
        }
        const int size = work.Size();
        // Two nodes are accepted only when the first is the locant the word began with.
        const bool reduced = size == 1 || (size == 2 && IsLocantWord(work.root) && before.root &&
                                           work.root->name == before.root->name);
        if (stereoFits && reduced) {
            // The run may have put another node in front, so the word's original separator is set
            // again.
            work.root->separator = separator;
            work.MergeAllAmbigs();
            AppendTree(work);
            changed = true;
        } else {
            AppendTree(before);
            work.Clear();
        }
        work = std::move(rest);
    }
}
