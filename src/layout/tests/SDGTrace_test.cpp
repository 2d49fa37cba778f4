// The layout's trace lines and the stereo warnings of the core log.
#include "layout/SDGTrace.h"

#include "core/kvLog.h"
#include "layout/ChainOrganizer.h"
#include "layout/tests/LayoutFixtures.h"
#include "perception/tests/kvStereoFixtures.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

using sdgtest::Layout;

namespace {

// The text the core log receives while the work runs, with the trace switch set.
std::string LogOf(bool tracing, const std::function<void()>& work) {
    // The log's earlier on or off state is put back at the end, while the trace switch is simply
    // turned off, so the tests using this helper start from a quiet trace.
    const bool wasEnabled = kvLog.IsEnabled();
    kvLog.Enable();
    SDG_SetTracing(tracing);
    std::ostringstream out;
    {
        // The redirect lives in its own block, inside the lifetime of the stream whose buffer it
        // writes to, and is gone before the text is returned.
        kvLogRedirect redirect(kvLog);
        redirect.Start(out.rdbuf());
        work();
    }
    SDG_SetTracing(false);
    if (!wasEnabled) kvLog.Disable();
    return out.str();
}

bool Has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

} // namespace

TEST(SDGTrace, ChainAndSpiroSummaries) {
    std::unique_ptr<kvMolecule> m = kvtest::FromSmiles("CCCCCCc1ccccc1");
    Layout layout(*m, kDeNovo);
    sdgtest::BeginFragment(*layout, 0);
    layout->FindChains();
    const std::string chains = LogOf(true, [&] { layout->m_chains->Dump(); });
    EXPECT_TRUE(Has(chains, "--------  Chains  -------\n")) << chains;
    // The hexyl carbons are atoms 0 to 5; the phenyl atoms 6 to 11 stay out of the chain. Its two
    // end atoms show "-" in place of a turn.
    EXPECT_TRUE(Has(chains, "Chain #0: #atoms in chain =  6; mf_isAbsolute = F\n")) << chains;
    EXPECT_TRUE(Has(chains, "  atoms:   0  1  2  3  4  5\n  turns:   -  R  L  R  L  -")) << chains;

    // The arc is given in radians and printed in whole degrees: 0.1 is 5.7, shown as 6, and 1.1 is
    // 63.0, shown as 63.
    layout->CFS_V[0] = kvAngleArc(0.1, 1.1);
    layout->m_spiros.Add(0, 4);
    const std::string spiros = LogOf(true, [&] { layout->m_spiros.Dump(); });
    EXPECT_EQ(spiros, " -------  Spiro summary  --------\n"
                      " Packet #0, Central atom =  0, glob =  4:  CFS = (  6.. 63)\n");
}

TEST(SDGTrace, StereoLines) {
    kvtest::Drawing d;
    // Three different halogens and an implicit hydrogen make the carbon a stereocentre, and the
    // single wedge fixes its configuration.
    const int16_t c = d.Atom(6, 0, 0);
    d.Bond(c, d.Atom(9, 0, 1), 1, kvGStereo_Up);
    d.Bond(c, d.Atom(17, -0.87, -0.5));
    d.Bond(c, d.Atom(35, 0.87, -0.5));
    Layout layout(*d.mol, kCleanup);
    const std::string wanted = LogOf(true, [&] { layout->RecordWantedStereo(); });
    const int code = layout->m_atomStereoWanted[0];
    EXPECT_TRUE(Has(wanted, std::string("Atom  0 will have stereo ") + kvExtSterName(code) + "\n")) << wanted;
    EXPECT_EQ(LogOf(false, [&] { layout->RecordWantedStereo(); }), "") << "quiet without the trace";

    // Negating x mirrors the drawing while the wedge stays as it was, so the centre now reads as
    // the opposite configuration.
    for (int16_t i = 0; i < d->GetNA(); ++i)
        d->SetAtomPos(i, {-d->AtomPos(i).x, d->AtomPos(i).y});
    // Tracing is off here: the warning must appear without it, unlike the line tested above.
    const std::string check = LogOf(false, [&] { layout->CheckStereo(); });
    // 3 - code swaps the two configurations: 1 becomes 2 and 2 becomes 1.
    EXPECT_TRUE(Has(check, std::string("SDG corrupted stereo at atom  0 (old = ") + kvExtSterName(code) +
                               "; new = " + kvExtSterName(3 - code) + ")"))
        << check;
}
