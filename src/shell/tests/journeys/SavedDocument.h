// Test support: a file the running program saved, read back with the program's own readers into
// a document of the test's process, and what it holds as a user would read it: atoms with their
// labels, bonds with their orders, captions and the formula the analysis gives. Not part of the
// program.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/ContractedLabelKinds.h"
#include "core/kvCore.h"
#include "core/kvIsotopes.h"
#include "docio/DocumentReading.h"
#include "docio/SVXReadContext.h"
#include "document/Document.h"
#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "drawing/BondGeometry.h"
#include "framework/portable/Stream.h"
#include "layout/SDG_Run.h"
#include "document/selection/DrawingSelections.h"
#include "palettes/selection/SelectionServices.h"
#include "text/LabelParser.h"
#include "text/SVText.h"
#include "text/SVTextLayout.h"

namespace journey {

inline std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline int16_t ReadStagedIsotopes(bool* force, std::string* text) {
    *text = FileBytes(SKELVANE_ISOTOPES_TABLE);
    *force = true;
    return text->empty() ? -43 : 0;
}

// What the program installs at start-up for reading documents and analysing their structures,
// installed once for the test program.
inline void InstallReaders() {
    static bool done = false;
    if (done) return;
    done = true;
    kvCore_Init();
    Selections_Install();
    Analysis_Install();
    BondGeometry_Install();
    Text_InstallServices();
    Text_LayoutPass() = Text_GeometryPass; // no window: captions are laid out by their geometry
    Docio_ReadServices().makeContractedParser = Text_MakeContractedParser;
    Docio_ReadServices().isContractedParser = Text_IsContractedParser;
    Docio_ReadServices().analysisKinds = Analysis_ComponentKinds;
    kvIsotopeTableHost host;
    host.readIfNewer = ReadStagedIsotopes;
    Elements_SetHost(host);
    Elements_Clear();
    EXPECT_EQ(Elements_Load(), 0);
    SDG_InstallForStructRecords();
}

// A saved document as the Open command reads it (by its content, SVXML or binary); none when the
// file is missing or the read fails.
inline std::unique_ptr<Document> OpenSaved(const std::string& path, OSErr* status = nullptr) {
    InstallReaders();
    const std::string bytes = FileBytes(path);
    if (bytes.empty()) return nullptr;
    auto document = std::make_unique<Document>();
    document->SuspendUndo();
    VwInStreamPtr in(bytes.data(), static_cast<uint32_t>(bytes.size()));
    const OSErr read = ReadDocumentFromStream(document->CurrentDrawing(), &in, 0);
    if (status) *status = read;
    return read == 0 ? std::move(document) : nullptr;
}

// What a user reads of a document.
struct Contents {
    std::vector<std::string> labels;   // atom labels in drawing order ("" for a plain carbon)
    std::vector<int> bondOrders;       // in drawing order
    std::vector<std::string> captions; // texts that are not atom labels
    std::string formula;               // of everything, as the Analysis window shows it
    std::vector<DPoint> atomPositions;
};

inline Contents ContentsOf(Document& document) {
    Contents out;
    SVDrawing* drawing = document.CurrentDrawing();
    for (SVObject* object : drawing->Objects()) {
        switch (object->Kind()) {
        case SVObjectKind::Atom: {
            auto* atom = static_cast<SVAtom*>(object);
            out.labels.push_back(atom->Label() ? atom->Label()->Text() : std::string());
            out.atomPositions.push_back(atom->position);
            break;
        }
        case SVObjectKind::Bond:
            out.bondOrders.push_back(static_cast<SVBond*>(object)->order);
            break;
        case SVObjectKind::Text:
            if (auto* text = dynamic_cast<SVText*>(object); text && !text->OwnerAtom()) out.captions.push_back(text->Text());
            break;
        default:
            break;
        }
    }
    if (ChemicalAnalysis* analysis = Analysis_OfDrawing(drawing)) {
        std::string faces;
        analysis->GetFormula(out.formula, faces);
    }
    return out;
}

// Labels sorted, for comparing documents whose drawing order may differ.
inline std::vector<std::string> Sorted(std::vector<std::string> values) {
    std::sort(values.begin(), values.end());
    return values;
}

} // namespace journey
