// The database of measured values: the read-only database files of the
// library's folder (structures with their canonical codes, field descriptors,
// value records, the field index and the text files), the lookup of a
// molecule by its canonical code and the two readers of a found structure's
// values. Every length read from a file is checked before it is used: a file
// that breaks the layout raises EDBError, and nothing is ever written.
#pragma once

#include "propengine/Molecule.h"
#include "propengine/ResultContainers.h"

#include <array>
#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace propengine {

constexpr int kMaxDatabaseFields = 50;
constexpr int kMaxSubfields = 10;
constexpr int kCodeBufferSize = 1500;
constexpr int kFieldDescriptorSize = 618;
constexpr int kSubfieldDescriptorSize = 56;
constexpr int kStructureRecordSize = 83;
constexpr int kIndexRecordSize = 7;

// One decoded value: the main value of a field or one subfield value.
struct StoredValue {
    uint8_t Type = 0;
    int32_t Integer = 0; // types 1, 3, 4, 5 and the text record number of type 10
    float Single = 0;    // type 7
    std::string Text;    // type 8, and the extension text of a type-10 main value
    Real6 Real;          // type 9
};

struct SubfieldDescriptor {
    std::string Name;
    uint8_t Type = 0;
    uint8_t MaxLength = 0; // type 8
    std::string Extension; // type 10
};

struct FieldDescriptor {
    uint8_t Type = 0;
    uint8_t MaxLength = 0;
    std::vector<SubfieldDescriptor> Subfields;
};

struct FieldValueBuffer {
    StoredValue Main;
    std::vector<StoredValue> Subfields;
};

class CDBBaseProc {
public:
    // Opens the database files baseName.* in path (a backslash is added when
    // path does not end in one). Raises EDBError for an empty path or base
    // name, a required file that does not open, and a file that breaks the layout.
    CDBBaseProc(const std::string& path, const std::string& baseName);
    ~CDBBaseProc();

    std::string DataPath;
    std::string BaseName;
    bool StructuresOnly = true;
    int32_t FieldCount = 0;
    std::vector<FieldDescriptor> FieldDescriptors; // field f at f - 1
    std::vector<FieldValueBuffer> FieldValues;     // field f at f - 1
    int32_t StructureCount = 0;
    int32_t IndexRecordCount = 0;
    bool HasCodeIndex = false;
    int32_t CodeIndexCount = 0;

    // The code of structure n (zero-filled 1500 bytes) and its length.
    void ReadStructureRecord(int32_t n, std::vector<uint8_t>& code, int32_t& length);
    // The code record at an offset of the .COD file.
    void ReadCodeAt(int32_t offset, int32_t& structure, std::vector<uint8_t>& code, int32_t& length);
    // The .COD offset stored in record n of the code index.
    int32_t ReadCodeIndexEntry(int32_t n);
    int32_t ReadIndexStructure(int32_t n);
    int32_t ReadIndexField(int32_t n);
    // Reads the value record of .DAI record n into its field's buffer; the field number.
    int32_t ReadFieldValue(int32_t n);
    // Text record n of the text file with the extension: status 2 when read, else 1.
    uint8_t ReadTextRecord(const std::string& extension, int32_t n, std::string& text);

private:
    std::ifstream Cod, Cos, Dat, Dai, CodeIndex;
    std::streamoff CodSize = 0, CosSize = 0, DatSize = 0;
    // Offsets of the zero bytes of each text file read so far, entry 0 being 0.
    std::map<std::string, std::vector<int64_t>> TextIndexes;
    void Read(std::ifstream& file, std::streamoff size, int64_t offset, void* into, size_t count,
              const char* what);
    void ReadFieldDescriptors();
    void CheckCodeRecords();
    std::string FileName(const std::string& extension) const;
};

// True when the file of the library's path form (backslashes) exists.
bool DatabaseFileExists(const std::string& path);

// 1 when the codes are equal (position 28 is not compared, and a query's end
// 255 matches a stored section 253), 2 when the query sorts before, 3 after.
int CompareCodes(const std::vector<uint8_t>& query, const std::vector<uint8_t>& stored);
// The formula text and the molecular weight that a canonical code describes.
std::string FormulaText(const std::vector<uint8_t>& code);
Real6 MolecularWeightOfCode(const std::vector<uint8_t>& code);
// The canonical code of molecule m as the lookup makes it (on a copy of the
// molecule, with hydrogens added unless structuresOnly); false when no code was made.
bool CodeForLookup(const CBaseFunc& molecule, uint8_t m, bool structuresOnly, std::vector<uint8_t>& code);

// The structure number of molecule m in the database, -1 when it is not there.
void LookUpStructure(CDBBaseProc& database, CBaseFunc& molecule, uint8_t m, int32_t& structureNumber);
// Adds the measured values of the structure to the slot; false for a negative
// structure number.
bool SearchDatabaseRecords(CDBBaseProc& database, uint8_t lookup, CBaseFunc& molecule, CDBVector& found,
                           std::string& report, int32_t slot, uint16_t fieldSet, int32_t structureNumber,
                           uint8_t m);
// Appends the database report of the structure; false for a negative number.
bool BuildDatabaseReport(CDBBaseProc& database, uint8_t lookup, CBaseFunc& molecule, std::string& report,
                         uint16_t fieldSet, int32_t structureNumber, uint8_t m);

} // namespace propengine
