// nomTree: a parsed name as a list of LigandNode words, with the converter
// the words are looked up in and the stereo terms no word holds yet. A tree
// owns its nodes; moving a tree moves them.
#pragma once

#include <initializer_list>
#include <memory>
#include <vector>

#include "nametostructure/NameTokens.h"

class nomConverter;

// The stereo labels of a parent as it will be built (StereoPasses.cpp).
struct StereoLabels;

class nomTree {
public:
    explicit nomTree(nomConverter* lexicon = nullptr, LigandNode* root = nullptr)
        : root(root), lexicon(lexicon) {}
    nomTree(nomTree&& other) noexcept;
    nomTree& operator=(nomTree&& other) noexcept;
    nomTree(const nomTree&) = delete;
    nomTree& operator=(const nomTree&) = delete;
    ~nomTree() { Clear(); }

    // Every top-level node copied (with its children), the stereo terms
    // copied; the copy's changed flag is set.
    nomTree DeepCopy() const;

    LigandNode* Last() const;
    void Append(LigandNode* node);
    // Links the node after `after`, at the front when `after` is none.
    void InsertAfter(LigandNode* node, LigandNode* after);
    // Links the node in front of `before`, at the end when `before` is none.
    void InsertBefore(LigandNode* node, LigandNode* before);
    // Moves the other tree's stereo terms, then its nodes, to the end of this
    // one; the other tree is left empty.
    void AppendTree(nomTree& other);
    // The nodes after `node` (all nodes when none) cut into a new tree.
    nomTree SplitAfter(LigandNode* node);
    // Deletes the node; a word break (' ') before it passes to its next node.
    void Remove(LigandNode* node);
    // The node's next lexicon reading in its place (keeping count, countGiven
    // and separator), or the node itself made unknown when it has none.
    LigandNode* ReplaceByAlternative(LigandNode* node);
    // A new node of the reading in the node's place, with the node's text and
    // separator (a word the matcher read otherwise); the changed flag is set.
    LigandNode* ReadAs(LigandNode* node, const nomToken& reading);
    // Deletes every top-level node.
    void Clear();

    int Size() const;
    bool IsEmpty() const { return root == nullptr; }

    // Steps of the conversion over the list (each in its own source file).
    void Transform();
    // The sequence run on the nodes from `first` to `last` as a list of their
    // own, the result put back in their place; its last node, or none.
    LigandNode* TransformPart(LigandNode* first, LigandNode* last);
    // The transform sequence and its steps, in the order the sequence runs
    // them (each step over the whole list; see TransformSequence.cpp).
    void NormaliseStereoTerms();
    void ApplyIsotopeCounts();
    void JoinFinalLocant();
    void BuildCrownsAndAnnulenes();
    void BuildAminoAcids();
    void BuildNucleotides();
    void ApplyNucleosideDeoxy(LigandNode* nucleoside);
    void BuildCarbohydrates();
    void JoinHigherSugarStems();
    void ApplySugarChainWords();
    void FinishSugarStem(LigandNode* stem, bool lForm);
    void FinishDisaccharide(LigandNode*& stem);
    void ApplyDeoxyTerms(LigandNode* stem, int highestLocant);
    void ApplyAnhydroTerms(LigandNode* stem);
    // The deoxy word of a sugar stem: the word before it (past a thio word
    // and an anomer word), or one written in front of the substituent
    // prefixes of the sugar, as the prefixes' alphabetical order puts it
    // (2-deoxy-2-fluoro-D-glucose); none when there is none.
    static LigandNode* DeoxyWordOf(LigandNode* stem);
    void ApplyNaturalSkeletonTerms();
    void RereadPseudoSugars();
    void BuildCyanicAcids();
    void MakeHydroLocants();
    void ApplyThioReplacement();
    LigandNode* ReadAsLinkingSulfur(LigandNode* thio);
    void BuildSubstitutedBenzenes();
    void CombineNumeralPrefixes();
    void ResolveAcidDerivers();
    void BuildHeteromonocycles();
    void SplitAzineWords();
    // Puts nodes of the given readings in w's place, the first with w's separator; gives the last.
    LigandNode* ReplaceByReadings(LigandNode* w, std::initializer_list<const nomToken*> readings);
    void BuildChains();
    // Applies the lambda terms written before the parent q to its atoms.
    void ApplyLambdaLocants(LigandNode* q);
    // Joins the lambda term g with its number and a locant 1 before it; gives the number.
    int TakeLambdaNumber(LigandNode* g);
    // Numbers a ring the lexicon names whole (thiolane) for the replacement prefixes from a on,
    // when one locant more than they replace names its own heteroatom (1,3,2-dioxathiolane).
    void RenumberForLastLocant(LigandNode* a, LigandNode* r);
    void BuildGlycerides();
    void EsterifyAcyl(LigandNode* g, LigandNode* s);
    void BuildAcyloins();
    void ApplyChainBranching();
    void TakeRomanNumerals();
    void BuildVonBaeyerSystems();
    void BuildAcenes();
    void BuildQuinones();
    void FuseBenzo();
    void ElideBenzoVowel();
    void BuildFusedSystems();
    void BuildBridgeWords();
    void AttachBridges();
    void BuildSpiroSystems();
    void AbsorbMultipliers();
    void ApplyOxidationStates();
    void ClassifyImines();
    void BuildCyclicImides();
    void BuildAcids();
    // Deriver acid words left after the consistency rules: the ending of the
    // parent before them, or the whole acid when none precedes them.
    void JoinDeriverAcids();
    void ApplyBasicGroups();
    void ApplyOniaPrefixes();
    void ApplyChargeSuffixes();
    void PrimeParentLocants();
    void ApplyReplacementPrefixes();
    void AttachSuffixes();
    bool ApplySuffix(LigandNode* suffix, LigandNode* parent, int repetition);
    bool ApplyYlSuffix(LigandNode* suffix, LigandNode* parent, int repetition);
    // Hydro locants between a suffix's locants and the suffix (the 1H of
    // quinolin-2(1H)-one): cut from the list before the suffix is attached,
    // placed with the suffix's own atoms after it.
    struct AddedHydrogen {
        std::vector<std::string> hydrogens;
        std::vector<std::string> suffixLocants;
    };
    AddedHydrogen TakeAddedHydrogen(LigandNode* suffix, LigandNode* parent);
    void PlaceAddedHydrogen(LigandNode* parent, const AddedHydrogen& added);
    // An amide word ending a name after a metal and alkyl or silyl groups
    // (lithium bis(trimethylsilyl)amide) becomes the amide anion with the
    // groups on its nitrogen; false when the word is not one.
    bool BuildAmideAnion(LigandNode* suffix, LigandNode* parent);
    void BuildYlenes();
    void ApplyHydroLocants();
    void AttachImines();
    void AttachCarbonylLigands();
    void EvaluateWords();
    void BuildAzoCompounds();
    void BuildRingAssemblies();
    void LinkInfixes();
    // Linking groups written one after another (oxymethyleneoxy) bonded
    // into one bridge, which becomes the current node; false when the
    // pattern does not start at the node.
    bool ChainInfixes(LigandNode*& current);
    // A carbonyl, sulfonyl or thio that no other linking step took: before
    // another linking group, or counted after a bivalent group, it links as
    // a plain linking group; false when neither applies.
    bool SettleRepeatedUnit(LigandNode* r);
    void ResolveTrailingAnions();
    void BuildFunctionalClassNames();
    void BuildAnhydrides();
    void BuildGlycols();
    void ApplyMultipliers();
    void ReadChainStemsBeforeBondEndings();
    void ChainRepeatedUnits();
    void ApplyNProtection();
    void BuildCompoundSubstituents();
    void BuildInnerSalts();
    void BuildSalts();
    void InsertImpliedSaltWord();
    void BuildEsters();
    void BuildEthers();
    void BuildKetones();
    void BuildOximesAndAzines();
    void BuildMultipliedParents();
    void BalanceMetalCharges();
    void JoinAdjacentParents();
    void JoinConjunctiveParents();
    void PlaceRingDoubleBond(LigandNode* parent);
    void ApplyOlineRings();
    void ApplyPerPrefixes();
    void ApplyHydroPrefixes();
    void ApplyHydroPrefixTo(LigandNode* parent, int pass);
    void AttachPrefixes();
    // The prefixes before one parent, in one of the two passes; each copy of
    // one prefix word at its locant (false when the walk for the parent ends).
    void AttachPrefixesTo(LigandNode* parent, int pass);
    bool AttachCopies(LigandNode* receiver, LigandNode* prefix, int pass, bool z);
    // A one-atom bridge prefix on a parent it did not bridge as a ring name
    // (1,2-epoxybutane): its atom bonds to the atoms of its two locants.
    bool AttachBridgingPrefix(LigandNode* receiver, LigandNode* prefix);
    void JoinNormalPrefix();
    // The one-letter "n" written before a straight chain of three or more
    // carbons (n-butyl) marks the normal chain: it joins the chain's name
    // (a word break before it passes to the chain). False when no such mark
    // stands before the chain.
    bool JoinNormalChainMark(LigandNode* chain);
    void BalanceIonCounts();
    void MergeAllAmbigs();
    // Whether every top-level node is a multiplier (true for an empty tree);
    // the number of top-level nodes.
    bool AllMultipliers() const;
    int Length() const;
    // Hangs the node (after merging its own attached lists) at the front of
    // the parent's prefixes, or at the end of its suffixes, with its count
    // lowered by `count`; the caller's pointer moves to the node's former
    // next. False when the parent takes no children (expanded already, a
    // branched alkane, an amino acid).
    bool MoveToPrefixes(LigandNode* parent, LigandNode** node, int count);
    bool MoveToSuffixes(LigandNode* parent, LigandNode** node, int count);
    // Builds the node's attached lists into it; errors are thrown.
    bool MergeAmbigs(LigandNode* node);
    // Passes over the list used by the sequence and its steps.
    static constexpr int kStepCount = 73;
    // Deepest nesting of sequence runs (sub-lists run the sequence again),
    // and the most runs one conversion may make.
    static constexpr int kMaxTransformDepth = 100;
    static constexpr int kMaxTransformRuns = 200000;
    // Test hook: told the number (1 to 73) of every step the sequence runs,
    // and 0 for the merge that a lone root token gets instead.
    using StepObserver = void (*)(int step);
    static void SetStepObserver(StepObserver observer);
    void JoinLexiconPhrases();
    void StripQualifiers();
    bool EndsAtStopword(LigandNode* stopword);
    void DropPercentWords(LigandNode* percent);
    // Deletes the node and every node after it.
    void RemoveFrom(LigandNode* node);
    void CompleteNodes();
    void CompleteValences(LigandNode* node);
    void LookupExactName();
    // The stereo passes: descriptor tokens into terms, tried on the parent
    // (tentative: tokens that do not fit yet stay); then the parent's own
    // terms applied to its finished fragment, failures kept as discarded.
    // Labels made of the parent as it stands may be handed on (or null).
    void ResolveStereoTerms(int tentative);
    void SettlePendingTerms(LigandNode* parent, std::unique_ptr<StereoLabels> labels);
    void ApplyStereoTerms();
    // R and S terms whose locants name no atom of the parent: the entry's
    // configuration or its mirror image, or the open centres filled.
    void SettleTermsOfParentWithoutLocants();
    void ApplyIsotopeTerms(LigandNode* node, LigandNode* end, int flag);
    void BuildSpiroUnions();
    void PrefixElementLocants();
    // O after ring locants before a whole-compound parent's hydroxy positions
    // ("3-O-methylquercetin") joined into oxygen locants (O3), as the sugar
    // step joins them on sugars.
    void PrefixOxygenLocantsOfTrivialParents();

    LigandNode* root = nullptr;
    nomConverter* lexicon = nullptr;
    bool changed = false;
    std::vector<StereoObj> stereoTerms;
};
