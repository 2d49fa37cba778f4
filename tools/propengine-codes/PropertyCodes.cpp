// The estimates and the codes of molfiles, one line per file, for the table
// generators and the accuracy check of tools/propengine-tables:
//
//   propengine_codes <molfile>...
//
// Each line holds, separated by tabs: the file, the Stein and Brown and the
// Joback boiling points [K], the Joback freezing point [K], log P by Crippen's,
// Viswanadhan's and Broto's contributions ("-" where not estimated), the Joback
// codes without a row, the atom-class code of every atom ("|" between codes),
// the fragment code of every heavy atom, and the number of conjugations the
// fragment method adds.
#include "propengine/AtomCodes.h"
#include "propengine/AtomFragmentMethods.h"
#include "propengine/AtomTypes.h"
#include "propengine/ContributionTables.h"
#include "propengine/EstimationDrivers.h"
#include "propengine/JobackMethod.h"
#include "propengine/LibraryState.h"
#include "propengine/Molecule.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace propengine;

namespace {

std::string ReadFile(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

bool Read(CDrawAction& m, const std::string& text)
{
    m.DelAllAtoms();
    if (text.empty() || !m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text.c_str())) return false;
    m.Rozklad();
    return m.MoleculeCount == 1;
}

std::string Entry(int e)
{
    const MethodResult& r = EstimationResults->Entries[static_cast<size_t>(e)];
    if (!r.Present) return "-";
    char text[32];
    std::snprintf(text, sizeof text, "%.4f", static_cast<double>(r.Value.Value()));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    LoadTypeTables();
    if (!FillContributionTables()) return 2;
    EstimationResults = std::make_unique<EstimationResultsRecord>();
    for (int i = 1; i < argc; ++i) {
        const std::string text = ReadFile(argv[i]);
        std::string line = argv[i];
        CDrawAction m;
        std::string report;
        if (!Read(m, text)) {
            std::printf("%s\tunread\n", argv[i]);
            continue;
        }
        EstimateJobackProperties(1, m, 18, report);
        std::string tb = Entry(kJobackFirstEntry), tbJ = Entry(kJobackFirstEntry + 1), tf = Entry(kJobackFirstEntry + 5);
        std::string missing, groups;
        {
            CDrawAction j;
            Read(j, text);
            JobackFragments fragments;
            if (PrepareForEstimation(j, 1)) {
                const uint8_t status = JobackFragmentation(j, 1, fragments);
                if (status == 3)
                    for (const std::string& code : fragments.Missing) missing += (missing.empty() ? "" : "|") + code;
                if (status == 0 || status == 3)
                    for (const std::string& code : fragments.Codes) groups += (groups.empty() ? "" : "|") + code;
            }
        }
        CDrawAction l;
        Read(l, text);
        EstimateLogP(1, l, 18, report);
        const std::string crippen = Entry(0), viswanadhan = Entry(1), broto = Entry(2);
        std::string codes, fragments;
        long double conjugations = 0;
        CDrawAction c;
        Read(c, text);
        if (PrepareForEstimation(c, 1) && PrepareForContributionMethod(c, 1) == 0)
            for (int32_t a = c.FirstAtom(1); a <= c.LastAtom(1); ++a) {
                const uint8_t type = c.Atom(a).AtomType;
                if (type == kTypeLonePair) continue;
                codes += (codes.empty() ? "" : "|") + AtomClassCode(c, a);
                if (type == kTypeH) continue;
                fragments += (fragments.empty() ? "" : "|") + FragmentCode(c, a);
                long double correction = 0, error = 0;
                ConjugationCorrection(c, a, correction, error);
                conjugations += correction;
            }
        std::printf("%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\t%d\t%s\n", line.c_str(), tb.c_str(), tbJ.c_str(),
                    tf.c_str(), crippen.c_str(), viswanadhan.c_str(), broto.c_str(), missing.c_str(), codes.c_str(),
                    fragments.c_str(), static_cast<int>(conjugations / 0.27L + 0.5L), groups.c_str());
    }
    return 0;
}
