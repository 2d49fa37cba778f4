// The vocabulary of the name converter: lexicon entries and name words
// (nomToken), parsed words with links and child lists (LigandNode), stereo
// descriptors (StereoObj) and the converter's two errors.
#pragma once

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/kvMolecule.h"
#include "core/kvObject.h"
#include "core/kvSet.h"

// A stereo descriptor of a name: the word as written, the locant written
// with it, its kind and the atoms it is tied to once the builder knows them.
class nomTree;

class StereoObj : public kvObject {
public:
    StereoObj(const std::string& word, int kind, const std::string& locant)
        : word(word), locant(locant), kind(kind) {}
    // One descriptor token's text (lower case) parsed; kind 0 when it is no
    // stereo term. Strict (the name holds lexicon words) refuses the bare
    // one-letter forms and d, l, dl.
    StereoObj(const std::string& text, bool strict);

    // "R", "S*", "cis+trans" and so on; "" for a kind outside the table.
    std::string KindText() const;

    std::string word;   // the descriptor as written: "e", "z", "r", "cis", "-" ...
    std::string locant; // the locant written in front of it, empty when none
    int32_t kind = 0;
    int16_t atom = -1;  // first atom the term is tied to, -1 while untied
    int16_t atom2 = -1; // second atom, -1 when none
    uint8_t used = 0;
};

// A lexicon entry or a word of a name with its token codes, its number and
// the structure fragment it stands for.
class nomToken : public kvObject {
public:
    using AtomCounts = std::multimap<int16_t, int16_t>;

    // Name, type name, subtype name and definition text; the two names are
    // looked up in the code tables (1 when a table has no such name).
    nomToken(const std::string& name, const std::string& typeName, const std::string& subtypeName,
             const std::string& definition);
    nomToken(const std::string& name, int type, int subtype, const std::string& definition);
    nomToken(const nomToken&) = default;
    nomToken& operator=(const nomToken&) = default;
    ~nomToken() override = default;

    // The sum of the counts of the free valences, and of the sites.
    virtual int FreeValenceCount() const;
    virtual int SiteCount() const;
    // Whether there are free valences and each is one bond (silyl, azo).
    bool FreeValencesSingle() const;
    // Two single free valences on two different atoms: a link with a bond
    // at each end (azo, phenyleneoxy).
    bool HasTwoSingleEnds() const;
    // The sum of the formal charges of the fragment's atoms.
    virtual int NetCharge() const;

    // The name up to its first prime, the whole name when it has none.
    std::string BaseName() const;

    // Applies a definition text to the token: the fragment's description or
    // the token's number, by type.
    void ParseDefinition(const std::string& definition);
    // Whether a token of these codes reads its definition as a fragment.
    static bool DefinitionIsFragment(int type, int subtype);
    // The fragment, locant names, sites, free valences and atom marks of a
    // definition: comma-separated pairs of a fragment piece (or "Ring") and a
    // locant field ("mark@name|name"); "x,x" builds nothing. False when the
    // fragment reader refused the text (the token then has no fragment), so
    // that a lexicon compiler can refuse the definition.
    bool BuildFragment(const std::string& definition);
    // One atom mark: bits 0-1 a number of sites (free valences for bridge
    // words and imines), bits 2-3 a free-valence order (the second acid
    // carbon of a diacid), bit 4 a doublet radical, bit 5 a triplet.
    void ApplyAtomMarks(int mark, int16_t atom);

    std::string name;
    int32_t type = 1;
    int32_t subtype = 1;
    int32_t count = 1;
    uint8_t countGiven = 0;
    bool countedByKis = false; // the count came from bis, tris ...: it may count a compound group
    int32_t value = -1;
    kvMolecule fragment;
    std::map<std::string, int16_t> locants;
    AtomCounts sites;
    AtomCounts freeValences;
    std::vector<StereoObj> stereoTerms;
    int16_t atomOffset = -1;
    uint8_t loaded = 1;
    int64_t filePosition = -1;
};

// A word of a parsed name: a token with its neighbours in one list and the
// child lists of the words standing before and after it.
class LigandNode : public nomToken {
public:
    LigandNode();
    explicit LigandNode(const nomToken& token);
    LigandNode(const std::string& name, const std::string& typeName, const std::string& subtypeName,
               const std::string& definition);
    LigandNode(const std::string& name, int type, int subtype, const std::string& definition);
    // Deep: both child lists are copied node by node; the copy has no links.
    LigandNode(const LigandNode& other);
    LigandNode& operator=(const LigandNode&) = delete;
    // Unlinks the node from its neighbours and deletes both child lists.
    ~LigandNode() override;

    int FreeValenceCount() const override;
    int NetCharge() const override;

    // Fragment queries and locant edits used by the numbering.
    int AtomElement(int16_t atom) const;
    double AtomX(int16_t atom) const;
    double AtomY(int16_t atom) const;
    // The number of rings through the atom; 0 without perception.
    int RingCountOfAtom(int16_t atom);
    // Gives the atom a further locant name (ignored for a negative atom; a
    // name already in use keeps its atom).
    void AddLocant(const std::string& text, int16_t atom);
    void ClearLocantNames() { locants.clear(); }

    // Peripheral locants of a fused ring system the builder has assembled:
    // the system is oriented in the manner of fused-ring nomenclature and its
    // perimeter numbered clockwise from the upper right ring.
    void RenumberFusedSystem();
    void FusedNumberingCandidates(std::vector<std::vector<int16_t>>& candidates);
    std::vector<std::vector<int16_t>> KeepHeteroatomLowLocants(const std::vector<std::vector<int16_t>>& list);
    std::vector<std::vector<int16_t>>
    KeepFusionCarbonLowLocants(const std::vector<std::vector<int16_t>>& list);
    void AssignPeripheralLocants(const std::vector<int16_t>& numbering);
    // When the ring system is one of the parents with a retained numbering
    // (anthracene, acridine, phenanthrene, carbazole, purine), gives its atoms
    // those locants and answers true.
    bool AssignRetainedLocants();

    // --- Fragment queries ---------------------------------------------------
    int AtomCount() const { return fragment.GetNA(); }
    int AtomCharge(int16_t atom) const;
    int AtomValence(int16_t atom) const;
    bool HasStereoParity(int16_t atom) const;
    int StereoParity(int16_t atom) const;
    int NeighbourCount(int16_t atom);
    // An uncharged sulfur with two single bonds (a sulfide's).
    bool IsSulfideSulfur(int16_t atom);
    int BondOrder(int16_t bond) const;
    int BondOrderSum(int16_t atom);
    int CountBondsOfOrder(int16_t atom, int order);
    int RingCount();
    bool IsRingAtom(int16_t atom);
    bool IsMonocycle();
    int BondOrderBetweenLocants(const std::string& first, const std::string& second);
    static int16_t AtomAtLocantToken(LigandNode* node, const LigandNode* locant, bool siteFlag);
    int HighestNumericLocant() const;
    int16_t FirstSite() const;
    int16_t FirstFreeValenceAtom() const;
    int FirstFreeValenceOrder() const;
    bool IsSite(int16_t atom) const { return sites.count(atom) != 0; }
    // Whether a free valence of order two or more (an ylidene's) is the atom's.
    bool HasDoubleFreeValence(int16_t atom) const;
    bool IsFreeValenceAtom(int16_t atom) const { return freeValences.count(atom) != 0; }
    // Searches; start is exclusive (-1 searches from atom 0); -1 when none.
    int16_t FindElement(int element) const;
    int16_t FindElementWithCharge(int element, int charge, int start) const;
    int16_t NextAtomOfElement(int element, int start) const;
    int16_t NextTerminalAtom(int element, int start);
    int CountTerminalAtoms(int element);
    int16_t NextCarbonylAtom(int element, int start);
    int16_t NeighbourByBond(int16_t atom, int element, int order, int maxNeighbours, int16_t exclude = -1);
    kvSet AcidCentres();
    int16_t AcidCentreNeighbour(int16_t atom);
    kvSet AcidHydroxyls();
    int16_t FindUnsaturationSite(int need, int start);
    int16_t FindAtomWithHydrogens(int need, int start, int end);
    int16_t FindRingValenceAtom(int need, int end);
    int CountSaturableAromaticAtoms(bool any);
    // Hydrogen and valence reckoning.
    int FreeHydrogens(int16_t atom, bool ignoreMarks);
    int TotalFreeHydrogens();
    bool CanTakeBonds(int need, int16_t atom);
    int NeighboursLessSites(int16_t atom, bool neighboursOnly);
    // Element tables (0 outside them).
    int LowerAcidState(int16_t atom) const;
    int HighestOxidationState(int16_t atom) const;
    int IcState(int16_t atom) const;
    int OusState(int16_t atom) const;
    static int ValenceExpansion(int index);
    static int MetalHydrideValence(int element);
    static int DefaultCationCharge(int element);

    // --- Fragment and locant edits -----------------------------------------
    void SetAtomCharge(int16_t atom, int charge);
    void SetAtomElement(int16_t atom, int element);
    void SetAtomValence(int16_t atom, int valence);
    void SetStereoParity(int16_t atom, int code);
    void InvertStereoParity(int16_t atom);
    void InvertAllParities();
    void SetBondOrder(int16_t bond, int order);
    void AlternateElements(int start, int first, int second, int firstValence, int secondValence);
    void ApplyValenceOverride(int16_t atom);
    bool FreeValenceToCation();
    bool FreeValenceToAnion();
    bool LowerFirstSiteCharge();
    void SplitFreeValences();
    void AddFreeValence(int16_t atom, int order) { freeValences.emplace(atom, static_cast<int16_t>(order)); }
    bool ShiftToSiblingChalcogen(int16_t atom);
    void OpenTerminalAtoms(int count, int element);
    bool OpenCarbonDoubleBond(int16_t bond);
    bool OpenDoubleBond(int count, int16_t bond);
    bool PreferOxoTautomer(int16_t centre);
    int16_t ReduceCarbonylAndBond(int16_t atom, int16_t carbon);
    bool AcceptsAcidPartner(LigandNode& other);
    // This node as the acid of an ester with other as its alcohol: the
    // acid's hydroxy atoms (at the locants from locantNode on, else its acid
    // groups), one per count of other, are cut out, and other's site of the
    // link element ("O", "S", "Se", "Te"; empty: other's only site) becomes
    // its free valence. False, with the acid unchanged, when it is positive
    // or lacks the atoms.
    bool PrepareEsterLink(LigandNode& other, const std::string& link, const LigandNode* locantNode);
    void DropNitrogenLocants(LigandNode& other);
    void RemoveExplicitHydrogens();
    void RemoveLocantName(const std::string& text) { locants.erase(text); }
    void DropTildeLocant() { locants.erase("~"); }
    void DropGreekLocants();
    void NameGreekLocants(int start, int bound, const std::string& suffix);
    void NumberAtoms(int start, int bound, int offset);
    void NameChainEnd(int16_t atom);
    void DropChainEndNames();
    void DropOrthoLocants();
    void PrimeAllLocants();
    void ShiftNumericLocants(int offset, int threshold);
    void MoveLocantNames(int16_t from, int16_t to);
    void MergeLocantNames(const LigandNode& other, int offset);
    void MergeSites(const LigandNode& other, int offset);
    void MergeFreeValences(const LigandNode& other, int offset);
    void MergeStereoDescriptors(const LigandNode& other, int offset);
    // Configuration marks of bonds (1 and 2 the two configurations, 3
    // either); the setters discard the fragment's perception.
    bool BondHasStereoMark(int16_t bond) const;
    int GetBondStereoMark(int16_t bond) const;
    void SetBondStereoMark(int16_t bond, int mark);
    void InvertBondStereoMark(int16_t bond);
    // Whether the node is still to be attached: free valences, or a yl
    // suffix among its children.
    bool HasOpenConnection() const;
    // After a layout: wedges at the atoms that carry a mark, drawn for it.
    void CompleteWedges();

    // --- Ring skeleton edits (RingSkeletonEdits.cpp) -------------------------
    // The atom of the locant (without one, the first carbon with room for
    // the incoming element's bonds) takes the element and charge of r's atom
    // 0, with the explicit valence v + 1 when v is above 0; throws "Could not
    // identify locant" when there is none.
    void ReplaceAtom(LigandNode& r, const std::string& locant, int v);
    // Gives the oxygen at the locant (or an oxygen on the atom it names; the
    // first oxygen without a locant) the element of r's atom 0; false when
    // there is none.
    bool ReplaceOxygenByChalcogen(const LigandNode& r, const std::string& locant);
    // Absorbs n and merges its atom b into atom a (a spiro junction); the
    // locants name the atoms (empty: the first atom able to take two bonds).
    void FuseAtAtoms(LigandNode& n, int16_t a, int16_t b);
    void FuseAtLocants(LigandNode& n, const std::string& p, const std::string& q);
    // Fuses n's atoms 0 and 1 onto the atoms of the two highest numbers.
    void FuseAtEndBond(LigandNode& n);
    // Fuses n along a path of this node's atoms and the matching path of
    // n's atoms; throws "Contradictory pericyclic definition" (code 3) when
    // this node's path is not bonded.
    void FusePericyclic(LigandNode& n, const std::vector<int16_t>& path, const std::vector<int16_t>& other);

    // --- Locants and atom bookkeeping --------------------------------------
    // The atom a locant text names, -1 when none (see FragmentBookkeeping.cpp
    // for the order of the strategies).
    int16_t FindLocant(const std::string& text, bool siteFlag, bool force);
    int16_t FindNextLocant(const std::string& text);
    int NumericLocantOf(int16_t atom) const;
    void SetLocant(const std::string& text, int16_t atom) { locants[text] = atom; }
    // Removes the atom (unless gone: the caller removed it already) and
    // renumbers the locants, sites, free valences and stereo terms.
    void RemoveAtom(int16_t atom, bool gone = false);
    void MergeAtomInto(int16_t target, int16_t atom);
    void AddBond(int16_t a, int16_t b, int order);
    void RemoveBond(int16_t a, int16_t b);
    void BondLocants(const std::string& a, const std::string& b, int order);
    void UnbondLocants(const std::string& a, const std::string& b);
    void RemoveBondAtLocants(const std::string& a, const std::string& b);
    // Bonds the node's first free valence to the atom the locant names (or,
    // without one, to a site or a default atom), absorbing its fragment,
    // stereo terms, locant names, sites and free valences. Throws "Could not
    // identify locant" when no atom can take it; the fragment is then as it was.
    void AttachSubstituent(LigandNode& n, const std::string& locant, bool preferNonChalcogen);
    // Bonds a group that attaches by more than one bond (an oic acid's two
    // oxygens) to one atom: the locant's, else atom 0 of a ring, else the
    // first carbon with three hydrogens; a ring atom first gets a carbon of
    // its own. The carrying atom, -1 when none fits (nothing is changed then).
    // A lactone (olide) closes its ring on the atom of the second locant, or
    // of the only one (the acid carbon then found as without a locant).
    int16_t AttachCharacteristicGroup(LigandNode& g, const std::string& locant, const std::string& second = {});
    int16_t CharacteristicGroupAtom(const LigandNode& g, const std::string& locant);
    bool TakesOverFreeValence(const LigandNode& g);
    // The atom a lactone's ring oxygen closes on: the locant's, else the
    // highest numbered atom (no chain end named), an atom with a hydroxy
    // group, or the chain end; -1 when none.
    int16_t LactoneClosingAtom(const LigandNode& g, const std::string& locant);
    // Bonds the first two acid centres (computed when the set is empty) that
    // carry a hydroxy oxygen through b's first atom, in place of those
    // oxygens (an anhydride); false when there are fewer than two.
    bool BridgeAcidCentres(LigandNode& b, kvSet& centres);
    // The ous or ite form of an acid centre: an N+ loses its charged oxygen
    // and its charge, any other centre its terminal =O (and a valence of 6).
    void ReduceAcidCentre(int16_t atom);
    // A per or hypo acid term (count 1) on the first acid centre: one more
    // doubly bonded oxygen, or one less; false when nothing was changed.
    bool AdjustOxo(const nomToken& term, kvSet& centres);
    // The node's fragment and bookkeeping as a further component, unbonded.
    void AddComponent(LigandNode& n);
    // A single bond from n's first atom that can take one to this node's
    // lowest-numbered atom with hydrogen (a repeated unit of a chain).
    void AttachAtFirstHydrogen(LigandNode& n);
    // Bonds n's first two free valences to the atoms of the locants p and q
    // (without q: this node's first two sites, unless skipSites, else the
    // first atoms that can take them); n's further free valences bond to
    // sites or default atoms, or stay free on a bridging counter-ion.
    // Throws "Could not identify locant" when both ends fall on one atom.
    void AttachBivalent(LigandNode& n, const std::string& p, const std::string& q, bool skipSites);
    // n's first atom bonded to atoms a and b (an imide nitrogen between two
    // acid carbons); a free valence on it when n has any.
    void BridgeAtoms(LigandNode& n, int16_t a, int16_t b);
    // n's first atom inserted into the ring bond between the atoms numbered
    // k - 1 and k (p names k); the numbers from k on grow by one and p names
    // the new atom. Throws "Could not identify locant" when either is missing.
    void InsertBetweenLocants(LigandNode& n, const std::string& p);
    // Bonds the node's first (last) free valence to the locant's atom, else
    // to this node's first free valence, else to the first atom that can
    // take it; throws "Could not identify locant" when there is none.
    void AttachPrefix(LigandNode& n, const std::string& locant, bool useLast);
    // The node's group takes the place of the terminal atom (an oxime's =N
    // for a carbonyl oxygen); keepValences carries its further free valences.
    bool AttachAtTerminalAtom(LigandNode& n, int16_t atom, bool keepValences);
    // A site at the atom, or at a chosen one (-1): a chain's omega end, the
    // only atom, the first atom with hydrogen.
    void AddSite(int16_t atom);
    void AddDefaultFreeValence();
    void SiteToFreeValence();
    // The first free valence's atom loses all its free valences and becomes
    // a site (without free valences: a site at a chosen atom).
    void FreeValenceToSite();
    // Removes the atom; its neighbours get a free valence (a site) each.
    void CutAtomToFreeValences(int16_t atom, bool toSites);
    // Bonds the node to this one between a locant of each (empty: the first
    // atom that can take the bond); throws "Could not identify locant".
    void JoinAtLocants(LigandNode& n, int order, const std::string& locant, const std::string& other);
    // Raises the bond at the locants (or at the first unsaturable position)
    // to the order of the ene or yne word u.
    void SetBondOrderAtLocants(const LigandNode& u, nomTree& tree, const std::string& p,
                               const std::string& q);
    // Indicated hydrogen at the locant's atom (its "hydro" alias first), or
    // without one at the first aromatic atom that can take it; throws "Could
    // not locate aromatic atom" when there is none.
    bool PlaceIndicatedHydrogen(const nomToken* locant);
    // Inserts a carbon after the atom of h's number (towards k's atom, else
    // the next numbered one) and names it h ("homo" terms).
    bool InsertHomoAtom(const std::string& h, const std::string& k);
    // The free valence a yl-type suffix gives: at the locant's atom, else at
    // the second acid carbon, the chain end or the first atom that can take it.
    void AddSuffixValence(const LigandNode& suffix, const std::string& locant);
    // A free valence on the atom (else the first one) becomes a radical.
    void MarkRadical(int16_t atom);
    // Free valences of order 1 on bonded atoms become one more bond order.
    void PairFreeValences();
    int16_t SubstituentTarget(const LigandNode& n, const std::string& locant, bool& preferNonChalcogen);
    int16_t RingPhosphorusForGroup(const std::string& locant);
    int16_t DefaultSubstituentAtom(const LigandNode& n, int order, bool& preferNonChalcogen);
    int16_t PastAcidHydroxyls(int16_t t, int order, int16_t limit);
    int16_t InnerChainCarbon(const LigandNode& n, int16_t t, int order);
    // A substituent on a terminal =O, =S or =N moves the double bond inward.
    void ShiftDoubleBondForSubstituent(int16_t atom);
    // The bond to an incoming atom; a hydrogen on atom 0 may be a hydride or a proton.
    void BondHydrogenLigand(int16_t atom, int16_t incoming, int order, int count);
    void AddGreekStereo(const std::string& text, int16_t atom1, int16_t atom2);
    // Whether the last locant resolution consumed a Greek or letter suffix.
    static bool GreekFlag();

    // --- Final build --------------------------------------------------------
    void AssignBondOrders();
    void PlaceDoubleBond(int16_t atom, int order);
    void SaturateAtom(int16_t atom);
    int16_t ChooseIndicatedHydrogenAtom(const kvSet& atoms);
    // The atom of an odd ring block that takes its indicated hydrogen (-1
    // when none leaves the rest of the block alternating).
    int16_t ChooseAtomForIndicatedHydrogen(const kvSet& block);
    // Every pending bond made single or double so that each atom with one
    // gets exactly one double bond; false (nothing changed) when none does.
    bool MatchPendingBonds();
    // Choice counts the matchings of the two above have read or changed so
    // far, in this process (for tests of their growth).
    static uint64_t MatchingWorkSoFar();
    void FinishStructure();
    void OrientByAnchors();
    void UncrossOpenCentres();
    void MarkOpenDoubleBonds();
    // `marks`: the bond marks the name set, by bond, before the layout.
    void DrawTransRingDoubleBonds(const std::vector<int>& marks);
    void RemoveLocant(const std::string& text) { locants.erase(text); }
    int SuffixValenceCount() const;
    bool IsWithinValence();
    // An atom of boron to fluorine with more than four bonds cannot be
    // built: the name is refused ("Too many bonds to a C atom").
    void RefuseOverfilledAtoms();
    void RefuseUnpairedValences();

    // Deletes every node of a list starting at first.
    static void DeleteList(LigandNode* first);
    // A copy of the list starting at first, node by node.
    static LigandNode* CopyList(const LigandNode* first);

    LigandNode* next = nullptr;
    LigandNode* prev = nullptr;
    char separator = 'a';
    LigandNode* prefixes = nullptr;
    LigandNode* suffixes = nullptr;
    uint8_t mark = 0;
    uint8_t pending = 1;
    // The last word of a bracket group that stays a list of words
    // ((3-methyl-2-phenyl-oxiranyl)): the words after the bracket are not its.
    bool endsBracket = false;
    // Written after a hyphen: a word of its own, not the start of the word
    // before it (chloro-chloromethylsulfanyl).
    bool afterHyphen = false;
    // An infix written in one word with the group before it that has taken
    // that word's groups up to a hyphen (phenylamino in
    // chloro-phenylamino-methyl): the groups before the hyphen are not its.
    bool wordClosed = false;
    // Free valences that nothing took were left on it as unpaired electrons
    // (a substituent name with no parent: methyl).
    bool openValence = false;
    // The final build's layout could not draw the structure: its atoms were
    // set on a circle instead.
    bool drawnOnCircle = false;
};

// Fresh 2-D coordinates for a fragment through the structure layout (the
// sets choose the atoms and bonds to place, none: all); the layout's answer.
bool LayoutFragment(kvMolecule* molecule, const kvSet* atoms, const kvSet* bonds, double bondLength);

// The converter's errors: code and detail text. ChemNameException is reported
// in detail in every mode, ChemNameExceptionVerbose only in verbose mode.
class ChemNameException : public std::runtime_error {
public:
    ChemNameException(int code, const std::string& text) : std::runtime_error(text), code(code) {}
    int code;
};

class ChemNameExceptionVerbose : public std::runtime_error {
public:
    ChemNameExceptionVerbose(int code, const std::string& text) : std::runtime_error(text), code(code) {}
    int code;
};

// The report texts of the two errors ("Parse error: Missing closing
// parenthesis" and the like).
std::string ChemNameException_Report(const ChemNameException& error);
std::string ChemNameExceptionVerbose_Report(const ChemNameExceptionVerbose& error);

// Throws the conversion error for a lambda term whose number the element
// cannot take (1lambda9-thiolane); term is the term's text.
void CheckBondingNumber(int element, int lambda, const std::string& term);

// Token predicates; each is false for no token.
bool IsAminoAcidLike(const nomToken* token);
bool IsRootLike(const nomToken* token);
bool IsHeterocycleLike(const nomToken* token);
bool IsSugarEnder(const nomToken* token);
bool IsMakeFreeAcid(const nomToken* token);
bool IsNitrileAcid(const nomToken* token);
bool IsReplacement(const nomToken* token);
bool IsSuffix(const nomToken* token);
bool IsAcid(const nomToken* token);
bool IsTert(const nomToken* token);
bool IsPart2Acid(const nomToken* token);
bool IsDeriverDiacid(const nomToken* token);
bool IsStopword(const nomToken* token);
bool IsRoman(const nomToken* token);
bool IsOrganometallicAnion(const nomToken* token);
bool IsBenzo(const nomToken* token);

// 0 when either is 0; otherwise the smallest multiple of the larger that the
// smaller divides.
int LeastCommonMultiple(int a, int b);

// The atom count of a von Baeyer system: for a cyclo node whose value n (the
// number of rings) is above 1, 2 plus the bridge lengths among the 3n - 3
// integer words after it; 0 when a number is missing or the node does not
// qualify.
int VonBaeyerAtomCount(const LigandNode* node);
