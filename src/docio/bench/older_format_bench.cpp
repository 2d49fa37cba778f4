// Times writing one stream of the older native format from the records of chains of atoms, and
// reading it back into records, at growing sizes, so that both show they grow with the stream.
// Usage: older_format_bench [atoms of the largest case, default 30000]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchReport.h"
#include "docio/portable/OlderFormatWriter.h"
#include "perception/kvPerceptionInstall.h"

namespace {

// Chains of 20 atoms with a label on every fifth and a caption for each chain.
OlderFormatOut Chains(int atoms) {
    OlderFormatOut out;
    out.version = 'I';
    out.header.frame = Rect{0, 0, 30000, 30000};
    out.header.bondLength = 360;
    for (int i = 0; i < atoms; ++i) {
        OlderFormatAtom atom;
        atom.position = Point{(i / 20) % 30000, (i % 20) * 360};
        atom.color = static_cast<int16_t>(3 + (i / 100) % 3);
        out.atoms.push_back(atom);
        if (i % 20 != 0) {
            OlderFormatBond bond;
            bond.atom1 = static_cast<int16_t>(i - 1), bond.atom2 = static_cast<int16_t>(i);
            bond.color = 3;
            out.bonds.push_back(bond);
        }
        if (i % 5 == 0)
            out.labels.push_back(OlderFormatLabelOut{static_cast<int16_t>(i), 7, SvStyledText{"CH3", {}}});
        if (i % 20 == 0) {
            OlderFormatTextOut caption;
            caption.record.runs.push_back(OlderFormatRun{0, 3, 240, 3, 0});
            caption.text.bytes = "Chain " + std::to_string(i / 20);
            out.texts.push_back(caption);
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    const int largest = argc > 1 ? std::atoi(argv[1]) : 30000;
    for (int atoms = largest / 4; atoms <= largest; atoms *= 2) {
        const OlderFormatOut records = Chains(atoms);
        std::string bytes;
        OlderFormatWriteNotes notes;
        const double write = Bench_Millis([&] {
            bytes.clear();
            SvOutStorageString storage(bytes, true);
            if (OlderFormat_WriteStream(storage, records, notes) != 0) std::abort();
        });
        OlderFormatStream back;
        const double read = Bench_Millis([&] {
            VwInStreamPtr stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
            SvStorage storage(true);
            storage.SetStream(&stream);
            if (OlderFormat_ReadStream(storage, back) != 0 || back.atoms.size() != size_t(atoms))
                std::abort();
        });
        std::fprintf(stderr, "%d atoms: %zu bytes; write %.3f ms, read %.3f ms\n", atoms, bytes.size(), write,
                     read);
        Bench_Line("docio.older.write", atoms, write);
        Bench_Line("docio.older.read", atoms, read);
    }
    return 0;
}
