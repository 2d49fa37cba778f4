// libFuzzer target of the database files of the property library. The input
// is a packed set of database files: records of a file number (one byte: COD,
// COS, 0, DAT, DAI, DAS, LIT, NOT), an int16 LE length and that many bytes.
// They are written into a folder of their own, opened, and every structure
// (up to 16) is searched and reported, and three molecules are looked up. A
// damaged file may only raise EDBError (or EMathError for a value that does
// not convert); a failed search or report adds no item and no line, and the
// folder holds afterwards exactly the files written into it.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

#include "propengine/AtomTypes.h"
#include "propengine/EngineErrors.h"
#include "propengine/PropertyDatabase.h"
#include "propengine/tests/MolfileText.h"

using namespace propengine;
using namespace propengine_test;
namespace fs = std::filesystem;

namespace {

void Check(bool ok) {
    if (!ok) std::abort();
}

const char* const kExtensions[] = {"COD", "COS", "0", "DAT", "DAI", "DAS", "LIT", "NOT"};

long ProcessId() {
#ifdef _WIN32
    return static_cast<long>(_getpid());
#else
    return static_cast<long>(getpid());
#endif
}

// A folder of this process's own, so that parallel fuzzing jobs do not share
// one; it goes when the process ends.
struct OwnFolder {
    fs::path path = fs::temp_directory_path() / ("skelvane_propdatabase_fuzz_" + std::to_string(ProcessId()));
    ~OwnFolder() {
        std::error_code ignored;
        fs::remove_all(path, ignored);
    }
};

fs::path Folder() {
    static const OwnFolder folder;
    return folder.path;
}

std::set<std::string> Listing() {
    std::set<std::string> names;
    for (const fs::directory_entry& e : fs::directory_iterator(Folder()))
        names.insert(e.path().filename().string() + ":" + std::to_string(e.file_size()));
    return names;
}

std::vector<std::unique_ptr<CDrawAction>>& Molecules() {
    static std::vector<std::unique_ptr<CDrawAction>> molecules;
    return molecules;
}

void AddMolecule(const std::string& text) {
    auto m = std::make_unique<CDrawAction>();
    Check(m->READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text.c_str()));
    m->Rozklad();
    Check(m->MoleculeCount == 1);
    Molecules().push_back(std::move(m));
}

template <typename Run> void Guarded(Run run) {
    try {
        run();
    } catch (const EDBError&) {
    } catch (const EMathError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    LoadTypeTables();
    // Ethanol, methanol and acetic acid, drawn without hydrogens.
    AddMolecule(MolfileText(Atoms({"C", "C", "O"}), {{1, 2, 1}, {2, 3, 1}}));
    AddMolecule(MolfileText(Atoms({"C", "O"}), {{1, 2, 1}}));
    AddMolecule(MolfileText(Atoms({"C", "C", "O", "O"}), {{1, 2, 1}, {2, 3, 2}, {2, 4, 1}}));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
    fs::create_directories(Folder());
    std::vector<std::string> files(std::size(kExtensions));
    std::vector<bool> present(std::size(kExtensions), false);
    for (size_t at = 0; at + 3 <= size;) {
        const size_t file = data[at] % std::size(kExtensions);
        const size_t length = std::min<size_t>(data[at + 1] | (data[at + 2] << 8), size - at - 3);
        files[file].append(reinterpret_cast<const char*>(data) + at + 3, length);
        present[file] = true;
        at += 3 + length;
    }
    for (size_t f = 0; f < files.size(); ++f) {
        if (!present[f]) continue;
        std::ofstream out(Folder() / (std::string("property.") + kExtensions[f]), std::ios::binary);
        out.write(files[f].data(), static_cast<std::streamsize>(files[f].size()));
    }
    const std::set<std::string> written = Listing();

    std::unique_ptr<CDBBaseProc> db;
    try {
        db = std::make_unique<CDBBaseProc>(Folder().string(), "property");
    } catch (const EDBError&) {
        Check(Listing() == written);
        return 0;
    }
    Check(db->FieldCount >= 0 && db->FieldCount <= kMaxDatabaseFields);
    Check(db->StructureCount >= 0 && db->StructureCount <= 32767);

    CDBVector found;
    int32_t slot = -1;
    Check(found.NewSlot(slot) == 0);
    for (int32_t n = 0; n < std::min<int32_t>(db->StructureCount, 16); ++n) {
        std::string report = "x";
        const int32_t before = found.GetItemCount(slot);
        bool searched = false;
        Guarded([&] {
            SearchDatabaseRecords(*db, 0, *Molecules()[0], found, report, slot, 13310, n, 1);
            searched = true;
        });
        if (!searched) Check(report == "x" && found.GetItemCount(slot) == before);
        report = "x";
        bool reported = false;
        Guarded([&] {
            BuildDatabaseReport(*db, 0, *Molecules()[0], report, 13310, n, 1);
            reported = true;
        });
        if (!reported) Check(report == "x");
    }
    for (const std::unique_ptr<CDrawAction>& m : Molecules()) {
        int32_t number = -2;
        Guarded([&] { LookUpStructure(*db, *m, 1, number); });
        Check(number >= -2 && number < 32768);
        std::string report;
        Guarded([&] { SearchDatabaseRecords(*db, 1, *m, found, report, slot, 13310, -1, 1); });
    }
    db.reset();
    Check(Listing() == written);
    return 0;
}
