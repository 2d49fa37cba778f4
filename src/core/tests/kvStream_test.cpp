/*
 * Checks the binary form of texts, atoms, bonds, molecules and reactions, both byte by byte and by
 * writing and reading back. Sample and TwoComponentReaction build the objects, Written turns them
 * into bytes, and ReadOutcome reads bytes back and folds format exceptions and failed streams into
 * one text to compare. Tests of damaged data patch bytes at fixed offsets in a good record or
 * build records by hand from Le, MoleculeHead, PlainAtom and BondRecord. A change to the record
 * layout therefore also means changing those offsets and helpers.
 */
#include "core/kvStream.h"

#include "core/kvDelocAtom.h"
#include "core/kvMolecule.h"
#include "core/kvQueryAtom.h"
#include "core/kvQueryBond.h"
#include "core/kvReaction.h"
#include "core/kvStreamRecords.h"
#include "core/kvSuperatom.h"
#include "core/kvVarAttachAtom.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace {

std::string Hex(const std::string& data, size_t count)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    // The limit lets a caller look at the prefix of a text of 65534 characters without turning the
    // whole of it into hex.
    for (size_t i = 0; i < data.size() && i < count; ++i) {
        const unsigned char c = static_cast<unsigned char>(data[i]);
        if (!hex.empty())
            hex += ' ';
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    return hex;
}

std::string WrittenText(const std::string& text)
{
    std::stringstream data;
    kvStream out(data, kvStream::Writing);
    // The same call reads or writes depending on the stream's mode, so it needs a string it may
    // change, even when writing.
    std::string copy = text;
    out.TransferText(copy);
    return data.str();
}

std::string Written(const kvMolecule& molecule)
{
    std::stringstream data;
    kvWriteMolecule(data, molecule);
    return data.str();
}

// Reads a molecule back; a format error's text, or "stream failed".
std::string ReadOutcome(const std::string& bytes, std::unique_ptr<kvMolecule>& molecule)
{
    std::stringstream data(bytes);
    try {
        kvReadMolecule(data, molecule);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    // Data that ends too early may show only in the stream's state, without an exception, so both
    // ways of failing have to be looked at.
    return data.fail() ? "stream failed" : "ok";
}

void ExpectSameAtom(const kvAtom& a, const kvAtom& b, const std::string& what)
{
    EXPECT_EQ(a.ObjectType(), b.ObjectType()) << what;
    EXPECT_EQ(a.m_type, b.m_type) << what;
    EXPECT_EQ(a.m_charge, b.m_charge) << what;
    EXPECT_EQ(a.m_radical, b.m_radical) << what;
    EXPECT_EQ(a.m_mass, b.m_mass) << what;
    EXPECT_EQ(a.m_valence, b.m_valence) << what;
    EXPECT_EQ(a.m_nImportedHs, b.m_nImportedHs) << what;
    EXPECT_EQ(a.m_mappedAtom, b.m_mappedAtom) << what;
    EXPECT_EQ(a.m_atomflags.Word(), b.m_atomflags.Word()) << what;
    // Coordinates are compared exactly: the record is binary, and Sample uses values such as 0.125
    // and -2.25 that have exact binary forms.
    EXPECT_EQ(a.m_x, b.m_x) << what;
    EXPECT_EQ(a.m_y, b.m_y) << what;
    EXPECT_EQ(a.m_z, b.m_z) << what;
    EXPECT_EQ(a.m_label, b.m_label) << what;
}

// Six atoms of every kind and bonds of both kinds.
kvMolecule Sample()
{
    kvMolecule mol;
    mol.SetName("sample");
    auto plain = std::make_unique<kvAtom>(8, 1.5, -2.25);
    plain->m_z = 0.125;
    plain->m_charge = -1;
    plain->m_radical = 2;
    plain->m_mass = 18;
    plain->m_valence = 3;
    plain->m_nImportedHs = 1;
    plain->m_mappedAtom = 4;
    plain->m_label = "OMe";
    plain->SetExtSter(2);
    mol.AddAtom(std::move(plain));

    auto query = std::make_unique<kvQueryAtom>(kvType_ElementList, 3.0, 0.0);
    query->m_qTypes.Add(7);
    query->m_qTypes.Add(8);
    query->m_qCharges.Add(1);
    query->m_qHCountRange = {0, 2};
    query->m_qSubCountRange = {1, 3};
    query->m_qSubCountMode = kvSubCount_UpTo;
    query->m_qUnsaturation = kvUnsat_Aromatic;
    mol.AddAtom(std::move(query));

    kvMolecule fragment;
    fragment.AddAtom(std::make_unique<kvAtom>(6, 0.0, 0.0));
    fragment.AddAtom(std::make_unique<kvAtom>(8, 1.0, 0.0));
    fragment.AddBond(std::make_unique<kvBond>(0, 1, 2));
    auto super = std::make_unique<kvSuperatom>(fragment, 0);
    super->m_label = "CHO";
    super->AddLink({0, 0, 1});
    mol.AddAtom(std::move(super));

    mol.AddAtom(std::make_unique<kvAtom>(6, 4.0, 1.0));
    kvSet delocBonds;
    // These are bond indices, and the bonds follow only further down. Both must exist by the time
    // the molecule is written, because reading refuses an index beyond the last bond; three bonds
    // are added, so 0 and 2 are valid.
    delocBonds.Add(0);
    delocBonds.Add(2);
    mol.AddAtom(std::make_unique<kvDelocAtom>(delocBonds, -1, 5.0, 5.0));
    kvSet attachTo;
    attachTo.Add(0);
    attachTo.Add(3);
    mol.AddAtom(std::make_unique<kvVarAttachAtom>(attachTo, 6.0, 6.0));

    auto bond = std::make_unique<kvBond>(0, 1, 1);
    bond->m_gstereo = kvGStereo_Up;
    bond->rxnCtrStatus = 3;
    bond->SetExtSter(1);
    mol.AddBond(std::move(bond));
    auto flex = std::make_unique<kvQueryBond>(1, 2, kvBond_Flex);
    flex->m_qOrders.Add(1);
    flex->m_qOrders.Add(2);
    flex->m_qBondTopology = kvTopology_Ring;
    mol.AddBond(std::move(flex));
    // A query bond with an ordinary order, the counterpart to the flex bond above: its record
    // holds the topology but no set of orders.
    auto ringOnly = std::make_unique<kvQueryBond>(2, 3, kvBond_Double);
    ringOnly->m_qBondTopology = kvTopology_Chain;
    mol.AddBond(std::move(ringOnly));
    return mol;
}

TEST(kvStreamText, LengthPrefixes)
{
    struct Case {
        size_t length;
        const char* prefix;
        size_t prefixBytes;
    };
    // One byte serves up to 254. From 255 on, FF is followed by a 16-bit length, and from 65534 on
    // FF FF FF is followed by a 32-bit one. 65534 already takes the long form, although its value
    // would fit into 16 bits.
    const Case cases[] = {
        {0, "00", 1},
        {254, "FE", 1},
        {255, "FF FF 00", 3},
        {65533, "FF FD FF", 3},
        {65534, "FF FF FF FE FF 00 00", 7},
    };
    for (const Case& c : cases) {
        const std::string text(c.length, 'a');
        const std::string bytes = WrittenText(text);
        EXPECT_EQ(Hex(bytes, c.prefixBytes), c.prefix) << "length " << c.length;
        EXPECT_EQ(bytes.size(), c.prefixBytes + c.length) << "length " << c.length;
        std::stringstream data(bytes);
        kvStream in(data, kvStream::Reading);
        std::string back;
        in.TransferText(back);
        EXPECT_EQ(back, text) << "length " << c.length;
    }
}

TEST(kvStreamText, HugeLengthReadsOnlyWhatIsThere)
{
    // A 32-bit length of 4 GiB - 1 over five characters.
    std::stringstream data(std::string("\xFF\xFF\xFF\xFF\xFF\xFF\xFF", 7) + "abcde");
    kvStream in(data, kvStream::Reading);
    std::string text;
    // The announced length says nothing about the data present: the five characters are delivered,
    // and the failed stream tells the caller that the text is short.
    in.TransferText(text);
    EXPECT_EQ(text, "abcde");
    EXPECT_TRUE(in.fail());
}

TEST(kvStreamText, CharsRefuseTextsBeyondTheBuffer)
{
    // Writing stops at the NUL, so the x behind it is not part of the text and the length is 2.
    char buffer[4] = {'a', 'b', '\0', 'x'};
    std::stringstream data;
    kvStream out(data, kvStream::Writing);
    EXPECT_EQ(out.TransferChars(buffer, sizeof buffer), 2u);
    // The literal is split because "\x02ab" would be read as a single hex escape.
    EXPECT_EQ(data.str(), std::string("\x02" "ab"));

    std::stringstream back(data.str());
    kvStream in(back, kvStream::Reading);
    // Two characters do not fit into one, and the call throws instead of cutting the text.
    char small[1] = {'z'};
    EXPECT_THROW(in.TransferChars(small, sizeof small), std::runtime_error);
}

TEST(kvStreamMolecule, EmptyMoleculeLayout)
{
    kvMolecule mol;
    mol.SetFlags(0x01020304);
    mol.SetName("ab");
    // The letter V, version 1, object type 7, two 16-bit counts of 0, the flags with their lowest
    // byte first, and the name with its length in front. The offsets used by the damage tests
    // below rest on this order.
    EXPECT_EQ(Hex(Written(mol), 100), "56 01 00 07 00 00 00 00 04 03 02 01 02 61 62");
}

TEST(kvStreamMolecule, QueryBondCarriesOrdersOnlyForFlexOrder)
{
    struct Case {
        int order;
        size_t extraBytes; // after the topology word
    };
    // The set of orders adds 2 bytes for its size, 2 for its highest used word and 16 words for
    // the default 256 positions, without a header of its own.
    const Case cases[] = {{kvBond_Double, 0}, {kvBond_Flex, 2 + 2 + 32}};
    for (const Case& c : cases) {
        kvQueryBond bond(0, 1, c.order);
        // Added for both orders: with the double bond it must be lost on the way, as the record
        // has no place for it.
        bond.m_qOrders.Add(2);
        std::stringstream data;
        kvWriteBond(data, bond);
        // Header 3, type 1, bond record 24, topology 4.
        EXPECT_EQ(data.str().size(), 3 + 1 + 24 + 4 + c.extraBytes) << "order " << c.order;
        std::unique_ptr<kvBond> back;
        kvReadBond(data, back);
        ASSERT_TRUE(back) << "order " << c.order;
        ASSERT_EQ(back->ObjectType(), kvObjType_QueryBond) << "order " << c.order;
        EXPECT_EQ(static_cast<kvQueryBond&>(*back).m_qOrders.Contains(2), c.order == kvBond_Flex)
            << "order " << c.order;
    }
}

TEST(kvStreamMolecule, EveryAtomKindRoundTrips)
{
    const kvMolecule mol = Sample();
    std::unique_ptr<kvMolecule> back;
    ASSERT_EQ(ReadOutcome(Written(mol), back), "ok");
    // The counts must match before the loops and casts below use fixed indices.
    ASSERT_EQ(back->GetNA(), mol.GetNA());
    ASSERT_EQ(back->GetNB(), mol.GetNB());
    EXPECT_EQ(back->GetName(), "sample");
    EXPECT_EQ(back->Flags().Word(), mol.Flags().Word());
    for (int16_t i = 0; i < mol.GetNA(); ++i)
        ExpectSameAtom(*back->GetAtom(i), *mol.GetAtom(i), "atom " + std::to_string(i));

    const auto& query = static_cast<const kvQueryAtom&>(*back->GetAtom(1));
    EXPECT_EQ(query.m_qTypes, static_cast<const kvQueryAtom&>(*mol.GetAtom(1)).m_qTypes);
    EXPECT_TRUE(query.m_qCharges.Contains(1));
    EXPECT_EQ(query.m_qHCountRange, (kvRange{0, 2}));
    EXPECT_EQ(query.m_qSubCountRange, (kvRange{1, 3}));
    EXPECT_EQ(query.m_qSubCountMode, kvSubCount_UpTo);
    EXPECT_EQ(query.m_qUnsaturation, kvUnsat_Aromatic);

    const auto& super = static_cast<const kvSuperatom&>(*back->GetAtom(2));
    EXPECT_EQ(super.m_aExternalAnchorAtom, 0);
    ASSERT_EQ(super.m_links.size(), 1u);
    EXPECT_EQ(super.m_links[0], (kvSuperatomLink{0, 0, 1}));
    ASSERT_EQ(super.m_fragment.GetNA(), 2);
    ASSERT_EQ(super.m_fragment.GetNB(), 1);
    EXPECT_EQ(super.m_fragment.GetAtom(1)->m_type, 8);
    EXPECT_EQ(super.m_fragment.GetBond(0)->m_order, 2);

    EXPECT_EQ(static_cast<const kvDelocAtom&>(*back->GetAtom(4)).m_bsBonds,
              static_cast<const kvDelocAtom&>(*mol.GetAtom(4)).m_bsBonds);
    EXPECT_EQ(static_cast<const kvVarAttachAtom&>(*back->GetAtom(5)).m_asAtoms,
              static_cast<const kvVarAttachAtom&>(*mol.GetAtom(5)).m_asAtoms);

    for (int16_t i = 0; i < mol.GetNB(); ++i) {
        const kvBond& a = *back->GetBond(i);
        const kvBond& b = *mol.GetBond(i);
        const std::string what = "bond " + std::to_string(i);
        EXPECT_EQ(a.ObjectType(), b.ObjectType()) << what;
        EXPECT_EQ(a.m_iatm1, b.m_iatm1) << what;
        EXPECT_EQ(a.m_iatm2, b.m_iatm2) << what;
        EXPECT_EQ(a.m_order, b.m_order) << what;
        EXPECT_EQ(a.m_gstereo, b.m_gstereo) << what;
        EXPECT_EQ(a.m_bondflags.Word(), b.m_bondflags.Word()) << what;
        EXPECT_EQ(a.rxnCtrStatus, b.rxnCtrStatus) << what;
    }
    const auto& flex = static_cast<const kvQueryBond&>(*back->GetBond(1));
    EXPECT_EQ(flex.m_qBondTopology, kvTopology_Ring);
    EXPECT_EQ(flex.m_qOrders, static_cast<const kvQueryBond&>(*mol.GetBond(1)).m_qOrders);
}

TEST(kvStreamMolecule, RingBondRangeIsNotPartOfTheRecord)
{
    kvQueryAtom atom(kvType_QueryAny, 0.0, 0.0);
    // This range is lost when a query atom is written and read back, which is why Sample does not
    // set it. Storing it would change the atom record.
    atom.m_qNumRingBonds = {2, 2};
    std::stringstream data;
    kvWriteAtom(data, atom);
    std::unique_ptr<kvAtom> back;
    kvReadAtom(data, back);
    ASSERT_TRUE(back && back->IsQuery());
    EXPECT_FALSE(static_cast<kvQueryAtom&>(*back).m_qNumRingBonds.IsSet());
}

TEST(kvStreamMolecule, WritingEmptySlotsIsRefusedBeforeAnyByte)
{
    kvMolecule mol = Sample();
    // Removal leaves an empty slot in the atom list until it is compacted, and a record has no way
    // to express one.
    mol.RemoveAtom(3);
    std::stringstream data;
    EXPECT_THROW(kvWriteMolecule(data, mol), std::runtime_error);
    EXPECT_TRUE(data.str().empty());

    kvMolecule inner = Sample();
    // The check has to reach into superatom fragments before the first byte goes out; otherwise
    // the outer atoms would already be in the stream when the gap is found.
    static_cast<kvSuperatom*>(inner.GetAtom(2))->m_fragment.RemoveBond(0);
    EXPECT_THROW(kvWriteMolecule(data, inner), std::runtime_error);
    EXPECT_TRUE(data.str().empty());
}

TEST(kvStreamMolecule, FormatErrors)
{
    const std::string good = Written(Sample());
    std::string wrongLetter = good;
    wrongLetter[0] = 'W';
    std::string version2 = good;
    // The low byte of the 16-bit version. It gets a message of its own, so a caller can tell a
    // newer format from damaged data.
    version2[1] = 2;
    std::string atomType9 = good;
    // Header 3, type 1, counts 4, flags 4, name 7: the first atom's type byte.
    atomType9[19] = 9;
    std::string notAMolecule = good;
    notAMolecule[3] = kvObjType_Atom;
    struct Case {
        const char* name;
        std::string bytes;
        const char* outcome;
    };
    // Empty input counts as a format error rather than a failed stream, as the leading letter is
    // already missing.
    const Case cases[] = {
        {"letter", wrongLetter, "Bad mol format"},
        {"version 2", version2, "Mol version not supported"},
        {"atom type 9", atomType9, "Bad mol format"},
        {"object type", notAMolecule, "Bad mol format"},
        {"empty input", "", "Bad mol format"},
    };
    for (const Case& c : cases) {
        std::unique_ptr<kvMolecule> back;
        EXPECT_EQ(ReadOutcome(c.bytes, back), c.outcome) << c.name;
    }
}

// Little-endian bytes of a 16-bit or 32-bit value.
std::string Le(uint32_t value, int bytes)
{
    std::string out;
    for (int i = 0; i < bytes; ++i)
        out += char((value >> (8 * i)) & 0xFF);
    return out;
}

std::string MoleculeHead(uint16_t atoms, uint16_t bonds)
{
    // The length 4 is given because the literal contains a zero byte, at which a plain C string
    // would end. The 16-bit parameters leave room for counts above 32767.
    return std::string("V\x01\x00\x07", 4) + Le(atoms, 2) + Le(bonds, 2) + Le(0, 4) + '\0';
}

// One type byte, six 32-bit fields, a 16-bit and a 32-bit field, 24 zero bytes and an empty text:
// 56 bytes in all. Callers replace the type byte with substr(1) to pass the same body off as
// another kind of object.
std::string PlainAtom()
{
    std::string atom = "\x01";
    for (int i = 0; i < 6; ++i)
        atom += Le(6, 4);
    atom += Le(0, 2) + Le(0, 4) + std::string(24, '\0') + '\0';
    return atom;
}

// The type byte and six 32-bit fields, 24 bytes after the type, as in the size check for query
// bonds. The ends are signed so that -1 can be written, as FF FF FF FF.
std::string BondRecord(int32_t a, int32_t b)
{
    return "\x05" + Le(uint32_t(a), 4) + Le(uint32_t(b), 4) + Le(1, 4) + Le(0, 4) + Le(0, 4) + Le(0, 4);
}

TEST(kvStreamMolecule, DamagedStreamsFailCleanly)
{
    const std::string good = Written(Sample());
    std::string oneAtomMore = good;
    // Byte 4 is the low byte of the atom count, after the 3-byte header and the type. With 7
    // announced instead of 6, the reader meets the first bond where it expects an atom.
    ++oneAtomMore[4];
    const std::string superHead = MoleculeHead(1, 0) + "\x03" + PlainAtom().substr(1);
    struct Case {
        const char* name;
        std::string bytes;
    };
    // Some records end too early, others announce more than follows or refer to atoms that do not
    // exist. The cuts at byte 30 and at half the length depend on what Sample writes, so a change
    // there can move them into another part of the record.
    const Case cases[] = {
        {"header only", good.substr(0, 3)},
        {"cut in the counts", good.substr(0, 6)},
        {"cut in the first atom", good.substr(0, 30)},
        {"cut in the superatom fragment", good.substr(0, good.size() / 2)},
        {"cut in the last bond", good.substr(0, good.size() - 3)},
        {"atom count one too high", oneAtomMore},
        {"32767 atoms announced, one given", MoleculeHead(32767, 0) + PlainAtom()},
        {"count above the limit", MoleculeHead(40000, 0) + PlainAtom()},
        {"bond to a missing atom", MoleculeHead(1, 1) + PlainAtom() + BondRecord(0, 5)},
        {"bond to a negative atom", MoleculeHead(1, 1) + PlainAtom() + BondRecord(-1, 0)},
        {"superatom with 4 Gi links", superHead + Le(0xFFFFFFFF, 4) + Le(0, 2)},
        {"superatom link count beyond the data", superHead + Le(30000, 4) + Le(0, 2) + std::string(6, '\0')},
        {"bond type in an atom slot", MoleculeHead(1, 0) + "\x05" + PlainAtom().substr(1)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<kvMolecule> back;
        // Either kind of failure will do, a format error or a failed stream; only success is
        // wrong.
        EXPECT_NE(ReadOutcome(c.bytes, back), "ok") << c.name;
        EXPECT_TRUE(!back || back->IsEmpty()) << c.name << ": no half-read atoms left";
    }
}

TEST(kvStreamMolecule, DeeplyNestedSuperatomsAreRefused)
{
    std::string bytes = std::string("V\x01\x00\x07", 4);
    // One level is a molecule body without the leading header and type: one atom, no bonds, and
    // that atom is a superatom whose fragment is the next level.
    const std::string level = Le(1, 2) + Le(0, 2) + Le(0, 4) + '\0' + "\x03" + PlainAtom().substr(1) +
                              Le(0, 4) + Le(0xFFFF, 2);
    for (int i = 0; i < 2000; ++i)
        bytes += level;
    std::unique_ptr<kvMolecule> back;
    // The data also breaks off after 2000 levels, but the expected text is the format error and
    // not "stream failed": the reader has to stop at a depth limit before it runs out of data or
    // stack.
    EXPECT_EQ(ReadOutcome(bytes, back), "Bad mol format");
}

kvReaction TwoComponentReaction()
{
    kvMolecule mol;
    for (int i = 0; i < 4; ++i)
        mol.AddAtom(std::make_unique<kvAtom>(6, i, 0.0));
    mol.AddBond(std::make_unique<kvBond>(0, 1, 1));
    mol.AddBond(std::make_unique<kvBond>(2, 3, 2));
    // The sets are sized for the four atoms. Atoms 0 and 1 form the reactant, 2 and 3 the product,
    // and neither bond crosses between them.
    kvSetArray sets(2, 4);
    sets.At(0).Add(0);
    sets.At(0).Add(1);
    sets.At(1).Add(2);
    sets.At(1).Add(3);
    kvReaction reaction(mol, 2, {kvRxnRole::Reactant, kvRxnRole::Product}, sets);
    // The names are not part of the record. They are set here so that the round trip can show that
    // only their number, one per component, comes back.
    reaction.ComponentNames() = {"A", "B"};
    return reaction;
}

TEST(kvStreamReaction, RoundTripKeepsComponentsAndSizesNames)
{
    const kvReaction reaction = TwoComponentReaction();
    std::unique_ptr<kvMolecule> back;
    ASSERT_EQ(ReadOutcome(Written(reaction), back), "ok");
    ASSERT_TRUE(back->IsReaction());
    auto& rxn = static_cast<kvReaction&>(*back);
    EXPECT_EQ(rxn.GetNA(), 4);
    EXPECT_EQ(rxn.GetNB(), 2);
    ASSERT_EQ(rxn.NComponents(), 2);
    EXPECT_EQ(rxn.Frags(), reaction.Frags());
    EXPECT_EQ(rxn.InvolvedAs(), reaction.InvolvedAs());
    EXPECT_EQ(rxn.ComponentNames().size(), 2u) << "one (empty) name per component";
    EXPECT_TRUE(rxn.Validate(0, kvErr_Discard, kvErr_Discard));
}

TEST(kvStreamReaction, InconsistentComponentsAreRefused)
{
    const std::string good = Written(TwoComponentReaction());
    // The reaction part ends with the role count (4 bytes) and two roles.
    std::string moreRoles = good;
    // The 4-byte count sits just before the two role bytes, so its low byte is at size - 6. Three
    // roles are announced and a third is appended, so the data is complete and only the mismatch
    // with two components is wrong.
    moreRoles[good.size() - 6] = 3;
    moreRoles += '\x01';
    std::string hugeRoles = good;
    // The high byte of the same count: 0x7F000002 roles, over two billion, with two bytes to back
    // them.
    hugeRoles[good.size() - 3] = char(0x7F);
    struct Case {
        const char* name;
        std::string bytes;
    };
    const Case cases[] = {
        {"roles beyond the components", moreRoles},
        {"2 Gi roles", hugeRoles},
        {"cut in the roles", good.substr(0, good.size() - 1)},
    };
    for (const Case& c : cases) {
        std::unique_ptr<kvMolecule> back;
        EXPECT_NE(ReadOutcome(c.bytes, back), "ok") << c.name;
    }
}

TEST(kvStreamMolecule, DelocalisedAtomReferringBeyondBondsIsRefused)
{
    kvMolecule mol;
    mol.AddAtom(std::make_unique<kvAtom>(6, 0.0, 0.0));
    kvSet bonds;
    // Bond 3 is named in a molecule without bonds. Writing accepts this; it is the reader that
    // compares the index with the bond count.
    bonds.Add(3);
    mol.AddAtom(std::make_unique<kvDelocAtom>(bonds, 0, 0.0, 0.0));
    std::unique_ptr<kvMolecule> back;
    EXPECT_EQ(ReadOutcome(Written(mol), back), "Bad mol format");
}

}  // namespace
