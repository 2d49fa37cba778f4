// Molecule validation: the pass loop (repairs, "Patched" notes, the pass
// limit, the final error), the structure-wide checks and the atom and bond
// checks of each class.
#include "core/kvValidate.h"

#include "core/kvDelocAtom.h"
#include "core/kvGlobals.h"
#include "core/kvLog.h"
#include "core/kvMolecule.h"
#include "core/kvPeriodicTable.h"
#include "core/kvQueryAtom.h"
#include "core/kvQueryBond.h"
#include "core/kvReaction.h"
#include "core/kvSuperatom.h"
#include "core/kvVarAttachAtom.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Counts what reaches the host's error report.
std::vector<std::string> g_reports;
int RecordReport(kvErr* err, int, int) {
    // Joins the report with its direct cause, which gives the "Patched / ..." form that the tests
    // compare. The text is copied, so it stays readable whatever happens to the error object.
    g_reports.push_back(err->Text() + (err->GetCause() ? " / " + err->GetCause()->Text() : ""));
    return kvReport_Ok;
}

// Gives each test a loaded periodic table, a captured log and a recording report hook. The fixture
// owns m_err and m_warn and deletes them in TearDown, so a test that deletes one itself must also
// set it to null.
class kvValidateTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The table is a singleton shared by the tests, so it is loaded only when it does not
        // already hold its 103 entries.
        if (kvPeriodicTable::Instance().Count() != 103) kvPeriodicTable::Instance().LoadBuiltIn();
        g_reports.clear();
        kvHost_ErrorReport = RecordReport;
        kvGlobals::Instance().QuietLevel = 0;
        m_redirect.Start(m_log.rdbuf());
    }
    void TearDown() override {
        m_redirect.End();
        kvHost_ErrorReport = nullptr;
        // The level is global, so a test that raises it would change the logging and the pass
        // limit of the tests after it.
        kvGlobals::Instance().QuietLevel = 0;
        delete m_err;
        delete m_warn;
    }

    // A chain of n carbons, atom i bonded to atom i+1 by single bonds.
    static void Chain(kvMolecule& mol, int n) {
        for (int i = 0; i < n; ++i)
            mol.AddAtom(kvAtom::Create(kvType_Carbon, i, 0));
        // Atom numbers count from 0, so the molecule must be empty beforehand. For n = 5 this
        // makes bonds 0 to 3, and the next bond that a test adds is bond 4.
        for (int i = 0; i + 1 < n; ++i)
            mol.AddBond(kvBond_New(static_cast<int16_t>(i), static_cast<int16_t>(i + 1), 1));
    }

    int LogLines(const std::string& text) const {
        int count = 0;
        std::istringstream in(m_log.str());
        // Searching backwards from position 0 matches only at the start of a line. A short prefix
        // such as "Validation error" therefore counts the lines of any problem, a full message
        // only its own.
        for (std::string line; std::getline(in, line);)
            if (line.rfind(text, 0) == 0) ++count;
        return count;
    }

    // Repair and Check differ only in the option. Both write to the fixture's slots, which
    // DeepestError then reads.
    bool Repair(kvMolecule& mol) { return mol.Validate(kvValidate::Repair, &m_err, &m_warn, &m_changed); }
    bool Check(kvMolecule& mol) { return mol.Validate(0, &m_err, &m_warn, &m_changed); }
    // The outer error can wrap the one that names the actual problem, so the tests compare the
    // innermost text. Without an error the result is empty, and a comparison fails instead of
    // following a null pointer.
    std::string DeepestError() const { return m_err ? m_err->Deepest()->Text() : std::string(); }
    std::string WarnCause() const {
        return m_warn && m_warn->GetCause() ? m_warn->GetCause()->Text() : std::string();
    }

    std::ostringstream m_log;
    // Declared after m_log, so it is destroyed first and the buffer it writes to outlives it.
    kvLogRedirect m_redirect{kvLog};
    kvErr* m_err = nullptr;
    kvErr* m_warn = nullptr;
    uint8_t m_changed = 0;
};

TEST_F(kvValidateTest, ValidMoleculeLogsNothingAndKeepsTheTableState) {
    kvMolecule mol;
    Chain(mol, 4);
    EXPECT_TRUE(mol.Validate(0, &m_err, &m_warn, &m_changed));
    EXPECT_EQ(m_err, nullptr);
    EXPECT_EQ(m_warn, nullptr);
    EXPECT_EQ(m_changed, 0);
    EXPECT_EQ(m_log.str(), "");
    EXPECT_FALSE(mol.HasCTab()) << "a table built for validation is dropped";

    // This builds the table, so the next runs find one and must leave one behind.
    mol.GetCTab();
    EXPECT_TRUE(mol.Validate(0, &m_err, &m_warn));
    EXPECT_TRUE(mol.HasCTab()) << "an existing table stays";
    // An illegal charge gives the repairing run something to change while the table is rebuilt;
    // the repair resets it to 0.
    mol.GetAtom(0)->SetCharge(5000);
    EXPECT_TRUE(mol.Validate(kvValidate::FreshCTab | kvValidate::Repair, &m_err, &m_warn));
    EXPECT_TRUE(mol.HasCTab()) << "rebuilt, since one existed";
    EXPECT_EQ(mol.GetAtom(0)->GetCharge(), 0);
}

TEST_F(kvValidateTest, SelfBondFailsWithoutRepairAndIsRemovedWithIt) {
    kvMolecule plain;
    Chain(plain, 5);
    plain.AddBond(kvBond_New(3, 3, 1)); // bond 4
    // Copied before the first run, so that the plain and the repairing run start from the same
    // defect.
    kvMolecule copy(plain);

    EXPECT_FALSE(Check(plain));
    ASSERT_NE(m_err, nullptr);
    EXPECT_EQ(m_err->Code(), 2062);
    EXPECT_EQ(m_err->Severity(), kvErr::Error);
    EXPECT_EQ(DeepestError(), "Atom 3 is bonded to itself (bond 4)");
    EXPECT_EQ(plain.GetNB(), 5);

    // The next run is expected to leave the slot null, and TearDown would otherwise delete the
    // same error again.
    delete m_err;
    m_err = nullptr;
    EXPECT_TRUE(Repair(copy));
    EXPECT_EQ(m_err, nullptr);
    EXPECT_EQ(copy.GetNB(), 4);
    EXPECT_EQ(m_changed, 1);
    // The table's own warning holds the slot, so the note is dropped.
    ASSERT_NE(m_warn, nullptr);
    EXPECT_EQ(m_warn->Text(), "Atom 3 is bonded to itself (via bond 4)");
    // One line comes from the plain run and one from the first pass of the repairing run. The pass
    // after the repair finds nothing more to log.
    EXPECT_EQ(LogLines("Validation error: Atom 3 is bonded to itself (bond 4)"), 2) << "one line a run";
    EXPECT_EQ(g_reports.size(), 0u);

    kvMolecule reported;
    Chain(reported, 5);
    reported.AddBond(kvBond_New(3, 3, 1));
    // With kvErr_ReportNow the warnings go to the host's hook instead of a slot, so the note that
    // was dropped above can be seen here.
    EXPECT_TRUE(reported.Validate(kvValidate::Repair, &m_err, kvErr_ReportNow));
    int patched = 0;
    for (const std::string& r : g_reports)
        if (r == "Patched / Atom 3 is bonded to itself (bond 4)") ++patched;
    EXPECT_EQ(patched, 1);
}

TEST_F(kvValidateTest, TwoBondsBetweenOneAtomPairAreMergedUpToQuadruple) {
    // The orders are added as long as the sum is at most 4: 1 + 1 gives 2 and 2 + 2 gives 4. For 2
    // + 3 = 5 the first bond keeps its order 2. In each case the second bond goes, which leaves
    // two of three.
    struct Case {
        const char* name;
        int first, second, expectedOrder;
    } const cases[] = {
        {"two singles", 1, 1, 2},
        {"two doubles", 2, 2, 4},
        {"double and triple keep the first", 2, 3, 2},
    };
    for (const Case& c : cases) {
        kvMolecule mol;
        Chain(mol, 3);
        mol.GetBond(0)->SetOrder(c.first);
        // The ends are given in reverse, as bond 0 runs from 0 to 1, so the search for duplicates
        // must ignore direction.
        mol.AddBond(kvBond_New(1, 0, c.second));
        // Emptied for each case, so that the last report read below belongs to this one.
        g_reports.clear();
        EXPECT_TRUE(mol.Validate(kvValidate::Repair, kvErr_Discard, kvErr_ReportNow)) << c.name;
        EXPECT_EQ(mol.GetNB(), 2) << c.name;
        EXPECT_EQ(mol.GetBond(0)->GetOrder(), c.expectedOrder) << c.name;
        EXPECT_EQ(g_reports.back(), "Patched / Two bonds each connect atoms 0 and 1") << c.name;
    }
}

TEST_F(kvValidateTest, AtomChecksReportAndRepair) {
    // Each row spoils one value of a fresh chain of three carbons. The valence is stored one
    // higher than its meaning, with 0 for none: a setting of 2 is reported as 1, which is too
    // little for the middle atom with its two single bonds. In the last row the repair keeps the
    // query type and instead makes the atom a query atom and sets the molecule's flag.
    struct Case {
        const char* name;
        std::function<void(kvMolecule&)> spoil;
        const char* message;
        std::function<bool(const kvMolecule&)> repaired;
    } const cases[] = {
        {"charge 4100", [](kvMolecule& m) { m.GetAtom(1)->SetCharge(4100); },
         "Atom 1 has illegal charge 4100",
         [](const kvMolecule& m) { return m.GetAtom(1)->GetCharge() == 0; }},
        {"charge -4096", [](kvMolecule& m) { m.GetAtom(1)->SetCharge(-4096); },
         "Atom 1 has illegal charge -4096",
         [](const kvMolecule& m) { return m.GetAtom(1)->GetCharge() == 0; }},
        {"external stereo 5", [](kvMolecule& m) { m.GetAtom(2)->SetExtSter(5); },
         "Atom 2 has illegal external stereo code [5]",
         [](const kvMolecule& m) { return m.GetAtom(2)->GetExtSter() == 0; }},
        {"perceived stereo 9", [](kvMolecule& m) { m.GetAtom(0)->SetMstSter(9); },
         "(Prog Err) Atom 0 has illegal (internal) stereo code [9]",
         [](const kvMolecule& m) { return m.GetAtom(0)->GetMstSter() == kvStereo_NotPerceived; }},
        {"special valence below the bond orders", [](kvMolecule& m) { m.GetAtom(1)->SetValence(2); },
         "Atom 1 has nonsensical special-valence setting: 1",
         [](const kvMolecule& m) { return m.GetAtom(1)->GetValence() == 0; }},
        {"plain atom of a query type", [](kvMolecule& m) { m.GetAtom(2)->SetType(kvType_QueryAny); },
         "(Program Error) Atom 2 had query type (220)",
         [](const kvMolecule& m) { return m.GetAtom(2)->IsQuery() && m.ContainsQuery(); }},
    };
    for (const Case& c : cases) {
        kvMolecule broken;
        Chain(broken, 3);
        c.spoil(broken);
        // Both copies carry the same damage; one is only checked, the other repaired.
        kvMolecule mended(broken);
        kvErr* err = nullptr;
        EXPECT_FALSE(broken.Validate(0, &err, kvErr_Discard)) << c.name;
        EXPECT_EQ(err ? err->Deepest()->Text() : "", c.message) << c.name;
        delete err;

        kvErr* warn = nullptr;
        EXPECT_TRUE(mended.Validate(kvValidate::Repair, kvErr_Discard, &warn)) << c.name;
        // The warning itself says only that something was patched. Its cause holds the message
        // that the plain run gave as an error.
        EXPECT_EQ(warn && warn->GetCause() ? warn->GetCause()->Text() : "", c.message) << c.name;
        EXPECT_TRUE(c.repaired(mended)) << c.name;
        delete warn;
    }
}

TEST_F(kvValidateTest, BondChecksReportAndRepair) {
    // The last four rows concern drawing codes against bond orders. A wedge on a double bond is
    // refused, while a wavy triple, an "either" double and a hashed dative bond pass.
    struct Case {
        const char* name;
        std::function<void(kvMolecule&)> spoil;
        const char* message; // empty: the bond is valid
    } const cases[] = {
        {"order 9", [](kvMolecule& m) { m.GetBond(1)->SetOrder(9); }, "Bond 1 had illegal order 9"},
        {"reaction-centre status 8", [](kvMolecule& m) { m.GetBond(0)->SetRxnCtrStatus(8); },
         "Bond 0's Reaction Center value [8] out of range"},
        {"external stereo 4", [](kvMolecule& m) { m.GetBond(0)->SetExtSter(4); },
         "Bond 0 has illegal external stereo code [4]"},
        {"perceived stereo 6", [](kvMolecule& m) { m.GetBond(1)->SetMstSter(6); },
         "(Prog Err) Bond 1 has illegal internal stereo code [6]"},
        {"graphical code 12", [](kvMolecule& m) { m.GetBond(0)->m_gstereo = 12; },
         "Bond 0 has illegal graphical stereo code [12/?]"},
        {"double bond wedged",
         [](kvMolecule& m) {
             // The message shows the code as number and letter, here [1/U]. A number without a
             // known code, such as 12 above, gets a question mark.
             m.GetBond(0)->SetOrder(2);
             m.GetBond(0)->SetGStereo(kvGStereo_Up);
         },
         "Bond 0 has incompatible graphical stereo code [1/U]"},
        {"triple bond wavy",
         [](kvMolecule& m) {
             m.GetBond(0)->SetOrder(3);
             m.GetBond(0)->SetGStereo(kvGStereo_WavyCut);
         },
         ""},
        {"double bond either",
         [](kvMolecule& m) {
             m.GetBond(0)->SetOrder(2);
             m.GetBond(0)->SetGStereo(kvGStereo_Either);
         },
         ""},
        {"dative bond hashed",
         [](kvMolecule& m) {
             m.GetBond(1)->SetOrder(5);
             m.GetBond(1)->SetGStereo(kvGStereo_Down);
         },
         ""},
    };
    for (const Case& c : cases) {
        kvMolecule broken;
        Chain(broken, 3);
        c.spoil(broken);
        // An empty message marks a valid bond, and also equals the text compared below when there
        // is no error.
        const bool valid = *c.message == '\0';
        kvMolecule mended(broken);
        kvErr* err = nullptr;
        EXPECT_EQ(broken.Validate(0, &err, kvErr_Discard), valid) << c.name;
        EXPECT_EQ(err ? err->Deepest()->Text() : "", c.message) << c.name;
        delete err;
        if (valid) continue;
        uint8_t changed = 0;
        EXPECT_TRUE(mended.Validate(kvValidate::Repair, kvErr_Discard, kvErr_Discard, &changed)) << c.name;
        EXPECT_EQ(changed, 1) << c.name;
        // A second run without repair proves that the repaired value is itself legal, not merely
        // different.
        EXPECT_TRUE(mended.Validate(0, kvErr_Discard, kvErr_Discard)) << c.name << ": repaired for good";
    }
}

TEST_F(kvValidateTest, QueryAtomWithoutPropertiesBecomesPlainAtom) {
    kvMolecule mol;
    Chain(mol, 3);
    // A fresh query atom has no query property, and setting a plain element type adds none. That
    // alone is the defect here.
    kvQueryAtom* query = mol.MakeQueryAtom(1);
    query->SetType(kvType_Nitrogen);
    kvMolecule unrepaired(mol);

    EXPECT_FALSE(Check(unrepaired));
    EXPECT_EQ(m_err->Deepest()->Code(), 2072);

    kvErr* warn = nullptr;
    EXPECT_TRUE(mol.Validate(kvValidate::Repair, kvErr_Discard, &warn));
    // The atom is looked up again by its index, because the repair may have put another object in
    // its place; the query pointer must not be used from here on.
    EXPECT_FALSE(mol.GetAtom(1)->IsQuery());
    EXPECT_EQ(mol.GetAtom(1)->GetType(), kvType_Nitrogen);
    EXPECT_FALSE(mol.ContainsQuery()) << "the query flag follows on the next pass";
    ASSERT_NE(warn, nullptr);
    // The flag is corrected on a later pass than the atom, yet the slot still holds the note about
    // the atom: the first warning stays.
    EXPECT_EQ(warn->GetCause()->Code(), 2072);
    delete warn;
}

TEST_F(kvValidateTest, QueryAtomWithPropertyPassesAndIsTidied) {
    kvMolecule mol;
    Chain(mol, 3);
    kvQueryAtom* query = mol.MakeQueryAtom(0);
    query->SetType(kvType_ElementList);
    query->GetTypes().Add(7);
    query->GetTypes().Add(kvType_Halogen);
    // The lower bound 3 is above the upper bound 1, so the range can match nothing, and the
    // repairing run clears it.
    query->SetRingBondRange(kvRange{3, 1});
    EXPECT_TRUE(mol.Validate(kvValidate::Repair, &m_err, &m_warn, &m_changed));
    EXPECT_EQ(m_warn, nullptr) << "tidying is silent";
    // The change is reported here even though there is no warning, so a caller cannot take an
    // empty warning slot as a sign that the molecule is untouched.
    EXPECT_EQ(m_changed, 1);
    // The element 7 stays and the halogen group code is dropped from the list. The atom still has
    // a query property, so it remains the same object and the pointer can still be used.
    EXPECT_EQ(query->GetTypes(), kvSet::Singleton(7));
    EXPECT_FALSE(query->GetRingBondRange().IsSet());
}

TEST_F(kvValidateTest, QueryBondChecks) {
    // A flex order and its list belong together, so either one without the other is an error. A
    // query bond also needs at least one query property, which the last row leaves out.
    struct Case {
        const char* name;
        std::function<void(kvQueryBond&)> setup;
        const char* message; // empty: valid
    } const cases[] = {
        {"any order", [](kvQueryBond& b) { b.SetOrder(kvBond_Any); }, ""},
        {"flex with list",
         [](kvQueryBond& b) {
             b.SetOrder(kvBond_Flex);
             b.GetOrders().Add(1);
         },
         ""},
        {"ring topology", [](kvQueryBond& b) { b.SetTopology(kvTopology_Ring); }, ""},
        {"flex without list", [](kvQueryBond& b) { b.SetOrder(kvBond_Flex); },
         "(Query) bond 0 is flex, but its flex list was empty"},
        {"list without flex", [](kvQueryBond& b) { b.GetOrders().Add(2); },
         "(Query) bond 0 is not flex, but its flex list was defined"},
        {"illegal order with topology",
         [](kvQueryBond& b) {
             // The topology gives the bond a query property, so the illegal order is the only
             // thing left to complain about.
             b.SetOrder(9);
             b.SetTopology(kvTopology_Chain);
         },
         "(Query) bond 0 has illegal order 9"},
        {"no property", [](kvQueryBond&) {}, "(Program Error) Query bond 0 had no query properties"},
    };
    for (const Case& c : cases) {
        kvMolecule mol;
        Chain(mol, 3);
        c.setup(*mol.MakeQueryBond(0));
        const bool valid = *c.message == '\0';
        kvMolecule mended(mol);
        kvErr* err = nullptr;
        EXPECT_EQ(mol.Validate(0, &err, kvErr_Discard), valid) << c.name;
        EXPECT_EQ(err ? err->Deepest()->Text() : "", c.message) << c.name;
        delete err;
        if (valid) continue;
        EXPECT_TRUE(mended.Validate(kvValidate::Repair, kvErr_Discard, kvErr_Discard)) << c.name;
        EXPECT_TRUE(mended.Validate(0, kvErr_Discard, kvErr_Discard)) << c.name << ": repaired for good";
    }
}

TEST_F(kvValidateTest, QueryFlagAndQueryRefusal) {
    kvMolecule flagged;
    Chain(flagged, 2);
    // The flag must agree with the atoms and bonds. Here it claims a query that the plain carbons
    // do not contain.
    flagged.SetContainsQuery(true);
    EXPECT_FALSE(Check(flagged));
    EXPECT_EQ(DeepestError(), "(Program Error) Molecule query flag was T; should be F");
    EXPECT_TRUE(Repair(flagged));
    EXPECT_FALSE(flagged.ContainsQuery());

    kvMolecule query;
    Chain(query, 2);
    query.MakeQueryBond(0)->SetOrder(kvBond_Any);
    kvErr* err = nullptr;
    EXPECT_TRUE(query.Validate(0, &err, kvErr_Discard));
    // The same molecule passed just before: a query is an error only for a caller that refuses
    // queries.
    EXPECT_FALSE(query.Validate(kvValidate::RefuseQuery, &err, kvErr_Discard));
    ASSERT_NE(err, nullptr);
    EXPECT_EQ(err->Deepest()->Code(), 2063);
    delete err;
}

TEST_F(kvValidateTest, PerceiveOptionMarksValidatedUnlessAskedNotTo) {
    kvMolecule marked;
    Chain(marked, 3);
    EXPECT_TRUE(marked.Validate(kvValidate::Perceive, &m_err, &m_warn));
    EXPECT_TRUE(marked.IsValidated());

    kvMolecule unmarked;
    Chain(unmarked, 3);
    EXPECT_TRUE(unmarked.Validate(kvValidate::Perceive | kvValidate::NoMarkNoMap, &m_err, &m_warn));
    EXPECT_FALSE(unmarked.IsValidated());

    // A validated molecule is not checked again until its caches are dropped.
    marked.GetAtom(0)->SetCharge(5000);
    // SetCharge leaves the validated mark in place, so even a charge of 5000 passes. Code that
    // edits a validated molecule has to discard the perception before Validate looks at it again.
    EXPECT_TRUE(marked.Validate(0, &m_err, &m_warn));
    marked.DiscardPerception();
    EXPECT_FALSE(marked.Validate(0, &m_err, &m_warn));
}

TEST_F(kvValidateTest, SpecialAtomClasses) {
    // Each row adds or converts one atom whose own class makes the complaint. For the repair only
    // success is checked, not what it changed.
    struct Case {
        const char* name;
        std::function<void(kvMolecule&)> add;
        const char* message;
    } const cases[] = {
        {"variable attachment beyond the atoms",
         [](kvMolecule& m) { m.AddAtom(std::make_unique<kvVarAttachAtom>(kvSet::Of(0, 9), 0.0, 0.0)); },
         "Variable attachment atom references non-existent atom 3"},
        {"superatom of the wrong type", [](kvMolecule& m) { m.MakeSuperatom(2)->SetType(kvType_Nitrogen); },
         "Atom 2 is a superatom but had wrong type [7]"},
    };
    for (const Case& c : cases) {
        kvMolecule mol;
        Chain(mol, 3);
        c.add(mol);
        kvMolecule mended(mol);
        kvErr* err = nullptr;
        EXPECT_FALSE(mol.Validate(0, &err, kvErr_Discard)) << c.name;
        EXPECT_EQ(err ? err->Deepest()->Text() : "", c.message) << c.name;
        delete err;
        EXPECT_TRUE(mended.Validate(kvValidate::Repair, kvErr_Discard, kvErr_Discard)) << c.name;
    }
}

TEST_F(kvValidateTest, SuperatomFailsWithItsFragment) {
    kvMolecule mol;
    Chain(mol, 2);
    kvSuperatom* super = mol.MakeSuperatom(1);
    Chain(super->GetFragment(), 2);
    // This is atom 0 of the fragment, a molecule of its own inside the superatom. The number in
    // the message below therefore refers to the fragment, not to the outer chain.
    super->GetFragment().GetAtom(0)->SetCharge(9000);
    EXPECT_FALSE(mol.Validate(kvValidate::Repair, &m_err, kvErr_Discard));
    EXPECT_EQ(DeepestError(), "Atom 0 has illegal charge 9000") << "the fragment is never repaired";
}

TEST_F(kvValidateTest, UnrepairableProblemRunsIntoThePassLimit) {
    kvMolecule mol;
    Chain(mol, 3);
    mol.AddAtom(std::make_unique<kvDelocAtom>(kvSet(), 0, 0.0, 0.0)); // an empty list stays empty
    EXPECT_FALSE(mol.Validate(kvValidate::Repair, &m_err, kvErr_ReportNow));
    // The list cannot be repaired, so each pass finds the same problem and logs one line. Six
    // passes note a patch; the seventh gives up and returns the problem as the error, hence 7
    // lines but 6 notes.
    EXPECT_EQ(LogLines("Validation error"), 7);
    int patched = 0;
    for (const std::string& r : g_reports)
        if (r.rfind("Patched / ", 0) == 0) ++patched;
    EXPECT_EQ(patched, 6);
    ASSERT_NE(m_err, nullptr);
    EXPECT_EQ(m_err->Severity(), kvErr::Warning) << "the limit ended a repairing run";
    EXPECT_EQ(m_err->Text(), "(Program Error) Deloc Rep node 3 had nonsensical a/b list");
}

TEST_F(kvValidateTest, QuietLevelSilencesNotesAndRaisesTheLimit) {
    kvMolecule mol;
    Chain(mol, 2);
    mol.AddAtom(std::make_unique<kvDelocAtom>(kvSet(), 0, 0.0, 0.0));
    kvGlobals::Instance().QuietLevel = 1;
    EXPECT_FALSE(mol.Validate(kvValidate::Repair, &m_err, kvErr_ReportNow));
    // The quiet level stops the notes but not the log. With one line a pass, the count shows that
    // the limit rises from 7 lines to 502.
    EXPECT_EQ(LogLines("Validation error"), 502);
    EXPECT_TRUE(g_reports.empty());
}

TEST_F(kvValidateTest, MappingIsCheckedOnlyInReactions) {
    kvMolecule plain;
    Chain(plain, 3);
    // Map numbers are one higher than the atom index, and 0 means unmapped. So 1 on atom 0 points
    // back to itself, and the message below names index 0.
    plain.GetAtom(0)->SetMappedAtom(1); // mapped to itself
    EXPECT_TRUE(Check(plain));

    kvSetArray sets(1, 3);
    // Each set lists the atoms of one molecule of the reaction; here a single one holds atoms 0 to
    // 2.
    sets.At(0).AddRange(0, 2);
    kvReaction self(plain, 1, {kvRxnRole::Reactant}, sets);
    EXPECT_FALSE(Check(self));
    EXPECT_EQ(DeepestError(), "Atom 0 is mapped to an illegal atom # [0]");
    EXPECT_TRUE(self.Validate(kvValidate::NoMarkNoMap, kvErr_Discard, kvErr_Discard)) << "option 16 skips it";

    // Two molecules: reactant 0-1, product 2-3.
    kvMolecule pair;
    Chain(pair, 2);
    pair.AddAtom(kvAtom::Create(kvType_Carbon, 5, 0));
    pair.AddAtom(kvAtom::Create(kvType_Carbon, 6, 0));
    pair.AddBond(kvBond_New(2, 3, 1));
    kvSetArray sides(2, 4);
    sides.At(0).AddRange(0, 1);
    sides.At(1).AddRange(2, 3);
    // The maps are for atoms 0 to 2; atom 3 stays unmapped. In the first row atom 0 points to
    // index 3 - 1 = 2, which is free, so the repair completes the pair by writing 0 + 1 = 1 there.
    // In the second row atom 2 already points to atom 1, so both maps are cleared. The third pair
    // is mutual but lies within the reactant, and 9 means index 8 of only four atoms.
    struct Case {
        const char* name;
        int16_t map[3];
        const char* message;
        int16_t repaired[3];
    } const cases[] = {
        {"one-sided to a free atom above",
         {3, 0, 0},
         "Atom 0's map to atom 2 is not reciprocated",
         {3, 0, 1}},
        {"one-sided to a mapped atom", {3, 0, 2}, "Atom 0's map to atom 2 is not reciprocated", {0, 0, 0}},
        {"pair inside one molecule",
         {2, 1, 0},
         "Atoms 0 and 1 are mapped to each other, but are in same molecule",
         {0, 0, 0}},
        {"beyond the atoms", {9, 0, 0}, "Atom 0 is mapped to an illegal atom # [8]", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        kvReaction rxn(pair, 2, {kvRxnRole::Reactant, kvRxnRole::Product}, sides);
        for (int16_t a = 0; a < 3; ++a)
            rxn.GetAtom(a)->SetMappedAtom(c.map[a]);
        kvErr* err = nullptr;
        EXPECT_FALSE(rxn.Validate(0, &err, kvErr_Discard)) << c.name;
        EXPECT_EQ(err ? err->Deepest()->Text() : "", c.message) << c.name;
        delete err;
        // The repair runs on the object that was just checked, so the failing run must have left
        // the maps as they were.
        EXPECT_TRUE(rxn.Validate(kvValidate::Repair, kvErr_Discard, kvErr_Discard)) << c.name;
        for (int16_t a = 0; a < 3; ++a)
            EXPECT_EQ(rxn.GetAtom(a)->GetMappedAtom(), c.repaired[a]) << c.name << ", atom " << a;
    }
}

TEST_F(kvValidateTest, AtomsAndBondsCheckedAloneSkipTheMoleculeChecks) {
    // Without a molecule the checks see only the object itself, and the index -1 passed below
    // turns up in the messages.
    kvValidationContext ctx(kvValidate::Repair, nullptr, nullptr);
    kvBond self(2, 2, 1);
    // A true result does not mean that the bond is valid: the problem is left in the context,
    // which has to be asked separately.
    EXPECT_TRUE(self.Validate(ctx, -1));
    ASSERT_TRUE(ctx.HasError());
    EXPECT_EQ(ctx.error->Code(), 2064);
    // TakeError hands the error over and empties the slot, so the next check starts without one
    // and the caller has to delete what it took.
    delete ctx.TakeError();

    kvAtom atom(kvType_Carbon, 0, 0);
    atom.SetValence(1);
    EXPECT_TRUE(atom.Validate(ctx, -1));
    EXPECT_FALSE(ctx.HasError()) << "the valence needs the molecule";
    // Still 0 after two checks, so the self-bond was only reported here, although the context asks
    // for repair.
    EXPECT_EQ(ctx.ownChanged, 0);

    // Types that the connection table would normalise before a molecule's checks.
    kvAtom dummy(kvType_DelocDummy, 0, 0);
    EXPECT_TRUE(dummy.Validate(ctx, -1));
    EXPECT_EQ(ctx.error ? ctx.error->Text() : "",
              "(Program Error) Atom -1 thought it was a delocalized region -- changed to carbon");
    EXPECT_EQ(dummy.GetType(), kvType_Carbon);
    delete ctx.TakeError();

    // The list is not empty, so the complaint about a nonsensical list cannot arise and the wrong
    // type is the only defect.
    kvDelocAtom deloc(kvSet::Singleton(0), 0, 0, 0);
    deloc.SetType(kvType_Carbon);
    EXPECT_TRUE(deloc.Validate(ctx, -1));
    EXPECT_EQ(ctx.error ? ctx.error->Text() : "", "(Program Error) Deloc Rep -1 had type 6 (not 230)");
    EXPECT_EQ(deloc.GetType(), kvType_DelocDummy);
    EXPECT_EQ(ctx.ownChanged, 1);
}

} // namespace
