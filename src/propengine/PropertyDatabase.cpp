/*
 * Finds the measured properties stored for a molecule in a set of files that share one base name
 * and differ by extension. Opening the set checks its code records and loads the field
 * descriptors, on which all later value reads depend. A lookup turns the molecule into a code and
 * finds it by binary search. The resulting structure number leads through the field index to value
 * records, and these lead to text records in further files. Each value read overwrites one shared
 * buffer per field, so it has to be used before the next record of that field is read.
 */
#include "propengine/PropertyDatabase.h"

#include "propengine/AtomTypes.h"
#include "propengine/EngineErrors.h"
#include "propengine/TextUtilities.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace propengine {

namespace {
// The library keeps paths with backslashes; the host opens them in its own form.
std::string HostPath(std::string path) {
#ifndef _WIN32
    for (char& c : path)
        if (c == '\\') c = '/';
#endif
    return path;
}

// The low byte comes first and the result is signed: 2C 01 gives 300, FF FF gives -1.
int16_t Int16At(const uint8_t* p) {
    return static_cast<int16_t>(p[0] | (p[1] << 8));
}
int32_t Int32At(const uint8_t* p) {
    // The bytes are joined as unsigned numbers, since shifting a high byte into the sign of an int
    // is best avoided; the sign appears only in the last cast.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

// Reads a length byte followed by the characters. The length is capped at room, so a stored length
// of 200 in a field of 50 gives 50 characters and nothing behind the field is touched.
std::string ShortTextAt(const uint8_t* p, size_t room) {
    const size_t length = std::min<size_t>(p[0], room);
    return std::string(reinterpret_cast<const char*>(p + 1), length);
}

bool OpenRead(std::ifstream& file, const std::string& name) {
    file.open(HostPath(name), std::ios::binary);
    return file.is_open();
}

// Leaves the file at its start. A size that cannot be found counts as 0, which makes Read refuse
// any access that follows.
std::streamoff SizeOf(std::ifstream& file) {
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    file.seekg(0);
    return size < 0 ? 0 : size;
}

// Bytes of one value by type in a value record; the text types add their M + 1.
size_t ValueSize(uint8_t type, uint8_t maxLength, bool main) {
    // A type 8 value with maximum length 20 takes 21 bytes. A main value of type 10 with length 3
    // takes 6: the length byte, three characters and a two-byte number. As a subfield, type 10 is
    // the number alone. A size of 0 means that nothing is read.
    switch (type) {
    case 1:
    case 5:
        return 1;
    case 3:
        return 2;
    case 4:
    case 7:
        return 4;
    case 8:
        return static_cast<size_t>(maxLength) + 1;
    case 9:
        return main ? 0 : 6;
    case 10:
        return main ? static_cast<size_t>(maxLength) + 3 : 2;
    default:
        return 0;
    }
}

bool Contains(const std::string& text, const char* word) {
    return text.find(word) != std::string::npos;
}

// A plain file name of at most 8 characters and an extension of at most 3:
// no folder, drive or "..".
bool PlainShortName(const std::string& name) {
    // The name is split at its first dot. A second dot lands in the extension, where the character
    // check refuses it.
    const size_t dot = name.find('.');
    const std::string stem = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    if (stem.empty() || stem.size() > 8 || extension.size() > 3) return false;
    for (const std::string* part : {&stem, &extension})
        for (char c : *part)
            if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                  c == '-'))
                return false;
    return true;
}
// True for an empty text as well, which the callers use to drop missing values.
bool AllSpaces(const std::string& text) {
    return text.find_first_not_of(' ') == std::string::npos;
}
} // namespace

// Existence is tested by opening the file, so one that cannot be read counts as absent.
bool DatabaseFileExists(const std::string& path) {
    std::ifstream file(HostPath(path), std::ios::binary);
    return static_cast<bool>(file);
}

std::string CDBBaseProc::FileName(const std::string& extension) const {
    return DataPath + BaseName + "." + extension;
}

// Opens the files and checks them before the object can be used; any failure leaves as EDBError
// and no object results. The descriptors are read last, because that needs the open files and
// their sizes.
CDBBaseProc::CDBBaseProc(const std::string& path, const std::string& baseName) {
    if (path.empty()) throw EDBError("Database path not found " + path + baseName);
    if (baseName.empty()) throw EDBError("Database file not found " + path + baseName);
    DataPath = path;
    if (DataPath.back() != '\\') DataPath += '\\';
    BaseName = baseName;
    auto require = [&](std::ifstream& file, const char* extension) {
        if (!OpenRead(file, FileName(extension)))
            throw EDBError("Database file was not found " + FileName(extension));
    };
    require(Cod, "COD");
    require(Cos, "COS");
    CodSize = SizeOf(Cod);
    // Without a DAT file the set holds structures only, and neither DAS nor DAI is asked for. With
    // one, both must be there too.
    StructuresOnly = !DatabaseFileExists(FileName("DAT"));
    if (!StructuresOnly) {
        require(Dat, "DAT");
        // This file is opened only to make sure that it is present; it closes again at the end of
        // the block.
        std::ifstream das;
        require(das, "DAS");
        require(Dai, "DAI");
        DatSize = SizeOf(Dat);
    }
    ReadFieldDescriptors();
}

CDBBaseProc::~CDBBaseProc() = default;

// All reads of binary records go through here. The caller passes the size that counts as the end,
// which may be less than the file, and nothing is read unless the whole range fits.
void CDBBaseProc::Read(std::ifstream& file, std::streamoff size, int64_t offset, void* into, size_t count,
                       const char* what) {
    if (offset < 0 || offset + static_cast<int64_t>(count) > size)
        throw EDBError(std::string("Database file is damaged: ") + what + " beyond its end");
    // An earlier read may have left the stream in a failed or end-of-file state, in which seeking
    // and reading would not work.
    file.clear();
    file.seekg(offset);
    file.read(static_cast<char*>(into), static_cast<std::streamsize>(count));
    if (file.gcount() != static_cast<std::streamsize>(count))
        throw EDBError(std::string("Database file is damaged: ") + what + " could not be read");
}

void CDBBaseProc::ReadFieldDescriptors() {
    CosSize = SizeOf(Cos);
    // Structure numbers are stored in two signed bytes, so 32767 is the limit. An incomplete
    // record at the end is ignored by the division.
    StructureCount = static_cast<int32_t>(std::min<std::streamoff>(CosSize / kStructureRecordSize, 32767));
    // The code index is optional. Without it the database opens, but FindCodeRecord finds nothing
    // and structures can be reached only by number.
    if (OpenRead(CodeIndex, FileName("0"))) {
        HasCodeIndex = true;
        CodeIndexCount =
            static_cast<int32_t>(std::min<std::streamoff>(SizeOf(CodeIndex) / 8, StructureCount));
    }
    // Stands before the return below, so that sets with structures only are checked as well.
    CheckCodeRecords();
    if (StructuresOnly) return;
    // The cap of 16777216 records keeps the sum of two positions in the binary search far inside
    // 32 bits.
    IndexRecordCount =
        static_cast<int32_t>(std::min<std::streamoff>(SizeOf(Dai) / kIndexRecordSize, 1 << 24));
    uint8_t header[2] = {};
    Read(Dat, DatSize, 0, header, 2, "field header");
    // The second byte is the number of fields; the first is not used.
    FieldCount = header[1];
    if (FieldCount > kMaxDatabaseFields)
        throw EDBError("Database file is damaged: too many fields in " + FileName("DAT"));
    std::vector<uint8_t> d(kFieldDescriptorSize);
    for (int f = 0; f < FieldCount; ++f) {
        Read(Dat, DatSize, 2 + static_cast<int64_t>(f) * kFieldDescriptorSize, d.data(), d.size(),
             "field descriptor");
        FieldDescriptor field;
        // Byte 51 holds the number of subfields and byte 52 the type of the field. The subfield
        // descriptors start behind them, at a distance that depends on the type: 53 in general, 55
        // for type 7, 54 for type 8 and 58 for type 10.
        const int subfields = d[51];
        field.Type = d[52];
        if (subfields > kMaxSubfields)
            throw EDBError("Database file is damaged: too many subfields in " + FileName("DAT"));
        size_t start = 53;
        if (field.Type == 7)
            start = 55;
        else if (field.Type == 8) {
            field.MaxLength = d[53];
            start = 54;
        } else if (field.Type == 10) {
            field.MaxLength = std::min<uint8_t>(d[57], 3);
            start = 58;
        }
        for (int s = 0; s < subfields; ++s) {
            const uint8_t* p = d.data() + start + static_cast<size_t>(s) * kSubfieldDescriptorSize;
            SubfieldDescriptor sub;
            // Each subfield begins with a name of up to 50 characters behind its length byte, so
            // its type is at byte 51. What follows from byte 52 has a meaning only for types 8 and
            // 10.
            sub.Name = ShortTextAt(p, 50);
            sub.Type = p[51];
            if (sub.Type == 8) sub.MaxLength = p[52];
            if (sub.Type == 10) sub.Extension = ShortTextAt(p + 52, 3);
            field.Subfields.push_back(sub);
        }
        FieldDescriptors.push_back(field);
        // The buffer gets the same position as its descriptor and one entry per subfield.
        // ReadFieldValue indexes both with the same numbers and relies on this match.
        FieldValueBuffer buffer;
        buffer.Main.Type = field.Type;
        for (const SubfieldDescriptor& sub : field.Subfields) {
            StoredValue v;
            v.Type = sub.Type;
            buffer.Subfields.push_back(v);
        }
        FieldValues.push_back(buffer);
    }
}

void CDBBaseProc::CheckCodeRecords() {
    // Every structure record and every code index entry must lead to a code
    // record that fits the file and the 1500-byte code buffer.
    std::vector<uint8_t> code;
    int32_t structure = 0, length = 0;
    // The records are read only for the errors this can raise; the contents are dropped.
    for (int32_t n = 0; n < StructureCount; ++n)
        ReadStructureRecord(n, code, length);
    for (int32_t n = 0; n < CodeIndexCount; ++n) {
        ReadCodeAt(ReadCodeIndexEntry(n), structure, code, length);
        // A lookup returns this number and it is later used to read a structure record, so it must
        // be in range.
        if (structure < 0 || structure >= StructureCount)
            throw EDBError("Database file is damaged: structure number in " + FileName("COD"));
    }
}

// A code record holds the structure number and the code length, two bytes each, and then the code.
// The caller gets a full buffer of kCodeBufferSize bytes, with zeros behind the code, and the true
// length separately.
void CDBBaseProc::ReadCodeAt(int32_t offset, int32_t& structure, std::vector<uint8_t>& code,
                             int32_t& length) {
    uint8_t header[4] = {};
    Read(Cod, CodSize, offset, header, 4, "code record");
    structure = Int16At(header);
    length = Int16At(header + 2);
    if (length < 0 || length > kCodeBufferSize)
        throw EDBError("Database file is damaged: code length in " + FileName("COD"));
    code.assign(kCodeBufferSize, 0);
    if (length > 0)
        Read(Cod, CodSize, static_cast<int64_t>(offset) + 4, code.data(), static_cast<size_t>(length),
             "code");
}

void CDBBaseProc::ReadStructureRecord(int32_t n, std::vector<uint8_t>& code, int32_t& length) {
    if (n < 0 || n >= StructureCount)
        throw EDBError("Database file is damaged: no structure record " + std::to_string(n));
    uint8_t record[kStructureRecordSize] = {};
    Read(Cos, CosSize, static_cast<int64_t>(n) * kStructureRecordSize, record, sizeof record,
         "structure record");
    int32_t structure = 0;
    // The position of the code stands at byte 3 of the record. The structure number repeated in
    // the code record is read but not passed on.
    ReadCodeAt(Int32At(record + 3), structure, code, length);
}

int32_t CDBBaseProc::ReadCodeIndexEntry(int32_t n) {
    uint8_t record[8] = {};
    // The end is computed from the accepted number of entries and not from the file size, so an
    // entry beyond CodeIndexCount is refused even if the file is longer.
    Read(CodeIndex, static_cast<std::streamoff>(CodeIndexCount) * 8, static_cast<int64_t>(n) * 8, record, 8,
         "code index");
    return Int32At(record + 4);
}

int32_t CDBBaseProc::ReadIndexStructure(int32_t n) {
    uint8_t record[kIndexRecordSize] = {};
    Read(Dai, static_cast<std::streamoff>(IndexRecordCount) * kIndexRecordSize,
         static_cast<int64_t>(n) * kIndexRecordSize, record, sizeof record, "field index");
    // An index record holds the structure number in bytes 0 and 1, the field number in byte 2 and
    // the position of the value record from byte 3.
    return Int16At(record);
}

int32_t CDBBaseProc::ReadIndexField(int32_t n) {
    uint8_t record[kIndexRecordSize] = {};
    Read(Dai, static_cast<std::streamoff>(IndexRecordCount) * kIndexRecordSize,
         static_cast<int64_t>(n) * kIndexRecordSize, record, sizeof record, "field index");
    return record[2];
}

// Decodes the value record behind index entry n into the buffer of its field, and returns the
// field number found in the value record itself. That number can differ from the one in the index,
// which is why ReadValueOf compares them.
int32_t CDBBaseProc::ReadFieldValue(int32_t n) {
    uint8_t record[kIndexRecordSize] = {};
    Read(Dai, static_cast<std::streamoff>(IndexRecordCount) * kIndexRecordSize,
         static_cast<int64_t>(n) * kIndexRecordSize, record, sizeof record, "field index");
    const int64_t offset = Int32At(record + 3);
    uint8_t header[4] = {};
    Read(Dat, DatSize, offset, header, 4, "value record");
    const int32_t field = header[2];
    if (field < 1 || field > FieldCount)
        throw EDBError("Database file is damaged: field number in " + FileName("DAT"));
    const FieldDescriptor& d = FieldDescriptors[field - 1];
    FieldValueBuffer& buffer = FieldValues[field - 1];
    // Moves forward with each decoded value. The parts of a record have no markers between them,
    // so they must be decoded in the order of the descriptor.
    int64_t at = offset + 4;
    auto decode = [&](StoredValue& v, uint8_t type, uint8_t maxLength, bool main) {
        const size_t size = ValueSize(type, maxLength, main);
        // Clears what the previous record left, even when the type has no bytes to read.
        v = StoredValue();
        v.Type = type;
        if (size == 0) return;
        std::vector<uint8_t> bytes(size);
        Read(Dat, DatSize, at, bytes.data(), size, "value");
        at += static_cast<int64_t>(size);
        switch (type) {
        case 1:
        case 5:
            v.Integer = bytes[0];
            break;
        case 3:
            v.Integer = Int16At(bytes.data());
            break;
        case 4:
            v.Integer = Int32At(bytes.data());
            break;
        case 7: {
            // The four bytes are the bit pattern of a float and are copied as such, not converted
            // as a number. Infinities and NaN are refused.
            const uint32_t raw = static_cast<uint32_t>(Int32At(bytes.data()));
            std::memcpy(&v.Single, &raw, 4);
            if (!std::isfinite(v.Single))
                throw EDBError("Database file is damaged: a value that is not a number");
            break;
        }
        case 8:
            v.Text = ShortTextAt(bytes.data(), maxLength);
            break;
        case 9:
            std::copy(bytes.begin(), bytes.end(), v.Real.bytes.begin());
            break;
        case 10:
            if (main) {
                v.Text = ShortTextAt(bytes.data(), maxLength);
                // The number stands behind the full text area, however short the text is: with a
                // maximum length of 3 it is in bytes 4 and 5.
                v.Integer = Int16At(bytes.data() + maxLength + 1);
            } else {
                v.Integer = Int16At(bytes.data());
            }
            break;
        default:
            break;
        }
    };
    decode(buffer.Main, d.Type, d.MaxLength, true);
    // For a main value of type 1 no subfields are read, and their entries stay as they were built.
    if (d.Type == 1) return field;
    for (size_t s = 0; s < d.Subfields.size(); ++s)
        decode(buffer.Subfields[s], d.Subfields[s].Type, d.Subfields[s].MaxLength, false);
    return field;
}

// Returns 2 with the text of record n, or 1 with an empty text when there is no such record.
// Records count from 1, so a stored 0 means that no text is attached.
uint8_t CDBBaseProc::ReadTextRecord(const std::string& extension, int32_t n, std::string& text) {
    text.clear();
    if (n <= 0 || extension.empty()) return 1;
    // The extension comes from the database itself: a plain name only.
    for (char c : extension)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return 1;
    std::ifstream file;
    if (!OpenRead(file, FileName(extension))) return 1;
    const std::streamoff size = SizeOf(file);
    // The positions are kept for each extension after the first use, while the file itself is
    // opened anew on every call.
    auto found = TextIndexes.find(extension);
    if (found == TextIndexes.end()) {
        // The offset index is built in memory: the library writes nothing into its folder.
        uint8_t header[13] = {};
        if (size < 13) return 1;
        file.read(reinterpret_cast<char*>(header), 13);
        // The header names the file's offset index. It is not read or written
        // here, but a text file that names anything other than a plain file
        // beside it is not one of ours.
        if (!PlainShortName(ShortTextAt(header, 12))) return 1;
        // The entry at 0 is a filler, so that index[n] is the position of the n-th zero byte.
        // Record n starts behind that byte and ends at the next. If "\0AB\0CD" follows the header
        // of 13 bytes, the index is 0, 13, 16; record 1 is read from 14 as "AB" and record 2 from
        // 17 as "CD".
        std::vector<int64_t> index{0};
        std::vector<char> block(4096);
        int64_t position = 13;
        while (file) {
            file.read(block.data(), static_cast<std::streamsize>(block.size()));
            const std::streamsize got = file.gcount();
            for (std::streamsize i = 0; i < got; ++i)
                if (block[static_cast<size_t>(i)] == 0) index.push_back(position + i);
            position += got;
            if (got < static_cast<std::streamsize>(block.size())) break;
        }
        found = TextIndexes.emplace(extension, std::move(index)).first;
    }
    const std::vector<int64_t>& index = found->second;
    // The filler guarantees at least one entry, so the subtraction cannot wrap around.
    if (static_cast<size_t>(n) > index.size() - 1) return 1;
    // Building the index has run into the end of the file; without this the seek would fail.
    file.clear();
    file.seekg(index[static_cast<size_t>(n)] + 1);
    std::vector<char> block(4096);
    while (file) {
        file.read(block.data(), static_cast<std::streamsize>(block.size()));
        const std::streamsize got = file.gcount();
        for (std::streamsize i = 0; i < got; ++i) {
            const char c = block[static_cast<size_t>(i)];
            if (c == 0) return 2;
            // Line feeds are dropped but other control characters stay, and DecodeSubfield splits
            // the text at them.
            if (c != '\n') text += c;
        }
        if (got < static_cast<std::streamsize>(block.size())) break;
    }
    // The end of the file closes the last record just as a zero byte would.
    return 2;
}

// Returns 1 for a match, 2 when the query sorts before the stored code and 3 when it sorts after.
// The code index must be in this same order for the binary search to work.
int CompareCodes(const std::vector<uint8_t>& query, const std::vector<uint8_t>& stored) {
    // Both are read as 1500-byte buffers: bytes past the end of a shorter one are 0.
    const size_t size = std::min<size_t>(std::max(query.size(), stored.size()), kCodeBufferSize);
    for (size_t i = 0; i < size; ++i) {
        const uint8_t q = i < query.size() ? query[i] : 0;
        const uint8_t s = i < stored.size() ? stored[i] : 0;
        // Byte 28 takes no part in the comparison.
        if (i == 28 || q == s) continue;
        if (q < s) return 2;
        // A query byte of 255 against a stored 253 counts as a match, whatever follows. It does
        // not work the other way round: 253 against 255 gives 2.
        if (q == 255 && s == 253) return 1;
        return 3;
    }
    return 1;
}

namespace {
// Atom counts by atomic number from the header and section 252 of a code.
std::array<int, 105> ElementCounts(const std::vector<uint8_t>& code) {
    // Atomic numbers in the order of bytes 1 to 8 of the code, which hold the counts of these
    // elements. Hydrogen is counted in byte 9.
    static const int kClassElements[] = {6, 7, 8, 16, 35, 17, 9, 53};
    std::array<int, 105> counts{};
    if (code.size() < 31) return counts;
    for (int i = 0; i < 8; ++i)
        counts[kClassElements[i]] += code[1 + i];
    counts[1] += code[9];
    // A nonzero byte 10 announces further elements, which have no count of their own and are
    // listed one by one.
    if (code[10] != 0) {
        size_t i = 30;
        while (i < code.size() && code[i] != 252 && code[i] != 255)
            ++i;
        // Only every second byte is an atomic number. After 252, the bytes 15, x, 15, y, 255 count
        // phosphorus twice. Numbers outside the table are skipped.
        if (i < code.size() && code[i] == 252)
            for (i = i + 1; i + 1 < code.size() && code[i] != 255 && code[i] != 253; i += 2)
                if (code[i] < counts.size()) ++counts[code[i]];
    }
    return counts;
}
} // namespace

// Puts carbon first and hydrogen second, then the rest sorted by symbol, and leaves out a count of
// 1. Two carbons, six hydrogens and one oxygen give "C2 H6 O". Without carbon the blank stays, so
// water gives " H2 O".
std::string FormulaText(const std::vector<uint8_t>& code) {
    const std::array<int, 105> counts = ElementCounts(code);
    auto item = [&](int element) {
        const int c = counts[element];
        if (c == 0) return std::string();
        return ElementTable()[element].Symbol.Str() + (c == 1 ? std::string() : std::to_string(c));
    };
    std::string text = item(6) + " " + item(1);
    std::vector<int> others;
    for (int e = 2; e <= 104; ++e)
        if (e != 6 && counts[e] > 0) others.push_back(e);
    std::stable_sort(others.begin(), others.end(), [](int a, int b) {
        return ElementTable()[a].Symbol.Str() < ElementTable()[b].Symbol.Str();
    });
    for (int e : others)
        text += " " + item(e);
    return text;
}

// Works from the counts in the stored code, so the weight is that of the database structure, with
// the hydrogens that byte 9 counts.
Real6 MolecularWeightOfCode(const std::vector<uint8_t>& code) {
    const std::array<int, 105> counts = ElementCounts(code);
    long double weight = 0;
    for (int e = 1; e <= 104; ++e)
        if (counts[e] > 0) weight = Stored(weight + counts[e] * ElementTable()[e].Mass.Value());
    return Real6::From(weight);
}

// Builds the code by which a molecule is looked up. All steps work on a copy, since completing and
// reordering the atoms would otherwise change the caller's molecule. When the result is false,
// code is not to be used.
bool CodeForLookup(const CBaseFunc& molecule, uint8_t m, bool structuresOnly, std::vector<uint8_t>& code) {
    if (m < 1 || m > molecule.MoleculeCount) return false;
    CDrawAction copy;
    if (!copy.NewAtom(molecule.AllocatedAtoms)) return false;
    // Copies the records themselves and not the pointers, so that the two models share no atoms.
    for (int32_t i = 1; i <= molecule.AllocatedAtoms; ++i)
        if (molecule.Atoms[i] && copy.Atoms[i]) *copy.Atoms[i] = *molecule.Atoms[i];
    copy.MoleculeEnds = molecule.MoleculeEnds;
    copy.MoleculeCount = molecule.MoleculeCount;
    // Hydrogens are added only for databases with property values; for sets with structures only
    // the molecule is coded as it is.
    if (!structuresOnly && copy.AddHydrogens_2D(m) < 0) return false;
    // The code tables hold molecules of fewer than 100 atoms, hydrogens included.
    if (copy.LastAtom(m) - copy.FirstAtom(m) + 1 >= 100) return false;
    bool error = false;
    // The three steps build on each other, and the first error stops those after it.
    copy.Atomy_H_na_Koniec(m, error);
    std::vector<uint8_t> buffer;
    if (!error) copy.MolecularAtributes(m, buffer, error);
    if (!error) copy.CanonicalCodeForMolecule(m, 1, code, error);
    return !error;
}

namespace {
// Binary search through the code index, where both bounds are positions already ruled out. The
// first probe is the last entry. With 8 entries, the answers 2, 3, 2 lead from 7 to 3, to 5 and to
// 4; a mismatch at 4 ends the search, because 3 and 5 have been tried.
void FindCodeRecord(CDBBaseProc& db, const std::vector<uint8_t>& code, int32_t& structure, bool& notFound) {
    notFound = true;
    const int32_t count = db.HasCodeIndex ? db.CodeIndexCount : 0;
    int32_t upper = count - 1;
    if (count <= 0) return;
    int32_t lower = -1;
    int32_t probe = upper;
    std::vector<uint8_t> stored;
    // A binary search halves its range each probe; a damaged index cannot loop.
    for (int guard = 0; guard < 64; ++guard) {
        int32_t number = 0, length = 0;
        db.ReadCodeAt(db.ReadCodeIndexEntry(probe), number, stored, length);
        const int result = CompareCodes(code, stored);
        if (result == 1) {
            notFound = false;
            structure = number;
            return;
        }
        if (result == 2) {
            // Stops when no untried entry is left on this side. The same holds for the other
            // direction below.
            if (probe <= 0 || probe == lower + 1) return;
            upper = probe;
            probe = (lower + probe) / 2;
        } else {
            if (probe >= count - 1 || probe == upper - 1) return;
            lower = probe;
            probe = (probe + upper) / 2;
        }
    }
}

// The first and last .DAI records of the structure; false when it has none.
bool FindStructureInIndex(CDBBaseProc& db, int32_t structure, int32_t& first, int32_t& last) {
    // The same search as for codes, here by structure number, so the index must be sorted by it.
    const int32_t count = db.IndexRecordCount;
    if (count <= 0) return false;
    int32_t lower = -1, upper = count - 1, probe = upper;
    for (int guard = 0; guard < 64; ++guard) {
        const int32_t s = db.ReadIndexStructure(probe);
        if (s == structure) {
            first = last = probe;
            // A structure has one index record per stored value and the search may hit any of
            // them, so the range is widened in both directions.
            while (first > 0 && db.ReadIndexStructure(first - 1) == structure)
                --first;
            while (last + 1 < count && db.ReadIndexStructure(last + 1) == structure)
                ++last;
            return true;
        }
        if (structure < s) {
            if (probe <= 0 || probe == lower + 1) return false;
            upper = probe;
            probe = (lower + probe) / 2;
        } else {
            if (probe >= count - 1 || probe == upper - 1) return false;
            lower = probe;
            probe = (probe + upper) / 2;
        }
    }
    return false;
}

// Narrows the records of a structure to the run that belongs to one field. If records 10 to 14
// have the fields 1, 2, 2, 4, 9, field 2 gives 11 to 12. The scan stops behind the first run, so
// values of one field must stand together.
bool FindFieldRange(CDBBaseProc& db, int32_t structure, int32_t field, int32_t& first, int32_t& last) {
    if (db.StructuresOnly) return false;
    int32_t from = 0, to = 0;
    if (!FindStructureInIndex(db, structure, from, to)) return false;
    first = -1;
    for (int32_t r = from; r <= to; ++r) {
        const int32_t f = db.ReadIndexField(r);
        if (f == field) {
            if (first < 0) first = r;
            last = r;
        } else if (first >= 0) {
            break;
        }
    }
    return first >= 0;
}

// Joins a database field number with its captions, its display unit and the property number that
// search results carry.
struct FieldInfo {
    int number;
    const char* reportCaption;
    const char* searchCaption;
    bool isNumber;
    int unit; // 0: shown as stored
    int property;
};

// Every positive number in kDisplayOrder needs an entry here, because the reports use the result
// of InfoOf without a check for null.
const FieldInfo kFields[] = {
    {1, "Name of molecule", "Name", false, 0, 0},
    {2, "Partition Coefficient (Log Kow); n-octanol/water", "Log(Partition coefficient n-octanol/water)",
     true, 0, 1},
    {3, "Partition Coefficient (Log Kcw); cyclohexane/water", "Log(Partition coefficient cyclohexane/water)",
     true, 0, 0},
    {4, "Molar Refraction", "Molar refractivity", true, 0, 2},
    {5, "pKa", "pKa", true, 0, 0},
    {6, "Henry's Law Constant (Log(1/H))", "Henry`s Law constant", true, 3, 3},
    {7, "Vapor Pressure [Pa]", "Vapor Pressure", true, 6, 0},
    {8, "Water Solubility [mg/L]", "Water Solubility", true, 2, 0},
    {9, "CAS", "CAS", false, 0, 0},
    {12, "Entropy [cal/mol/K]", "Entropy", true, 10, 0},
    {13, "Heat of Formation [Kcal/mol]", "Heat of Formation", true, 9, 9},
};

const FieldInfo* InfoOf(int field) {
    for (const FieldInfo& info : kFields)
        if (info.number == field) return &info;
    return nullptr;
}

// What the subfields of one value record said.
struct Collected {
    // The texts come in pieces, one per printed line. The flags tell whether a kind of entry was
    // present at all, which decides between headings and the remark on unpublished data.
    std::vector<std::string> references, notes;
    std::string units, temperature, deviation;
    bool hasReferences = false, hasNotes = false, hasTemperature = false, hasDeviation = false;
};

// Sorts one subfield into c by words in its descriptor name, such as "Temperature" or "Note". With
// an item, which only the search passes, the same facts are also stored there; the plain report
// passes null.
void DecodeSubfield(CDBBaseProc& db, const SubfieldDescriptor& d, const StoredValue& v, Collected& c,
                    CAllProperties* item) {
    std::string text;
    switch (v.Type) {
    case 1:
        // Any number other than 1 and 2 gives an empty text, which is dropped further down.
        text = v.Integer == 1 ? "No" : v.Integer == 2 ? "Yes" : "";
        break;
    case 3:
    case 4:
    case 5:
        text = std::to_string(v.Integer);
        break;
    case 7:
        text = FormatValueText(false, Real6::From(v.Single));
        break;
    case 8:
        text = v.Text;
        break;
    case 10: {
        std::string record;
        // The result is not needed: a missing record leaves the text empty, and its single empty
        // piece is skipped.
        db.ReadTextRecord(d.Extension, v.Integer, record);
        const bool literature = Contains(d.Name, "Literature");
        std::vector<std::string> pieces(1);
        for (char ch : record) {
            // Control characters separate the pieces. An asterisk does so only for literature
            // texts in a search, so the plain report prints it as part of the line.
            if (static_cast<unsigned char>(ch) < 32 || (item && literature && ch == '*'))
                pieces.emplace_back();
            else
                pieces.back() += ch;
        }
        std::string noteText, referenceText;
        int k = 0;
        for (const std::string& piece : pieces) {
            // This remark is not kept as a reference. With no reference or note at all,
            // AppendValueLines prints its own words for it.
            if (Contains(piece, "UNPUBLISHED DATA")) {
                if (item) referenceText = "Unpublished data";
                continue;
            }
            if (AllSpaces(piece)) continue;
            ++k;
            if (literature) {
                // At most 50 pieces are kept for printing, while the joined text for the item
                // takes them all.
                if (k <= 50) c.references.push_back(piece);
                c.hasReferences = true;
                referenceText += piece;
            } else if (Contains(d.Name, "Note")) {
                if (k <= 50) c.notes.push_back(piece);
                c.hasNotes = true;
                noteText += piece;
            } else if (Contains(d.Name, "Units")) {
                c.units = piece;
                if (item) item->Units = piece;
            }
        }
        if (item) {
            // An empty text does not wipe out what an earlier subfield has stored in the item.
            if (!noteText.empty()) item->Note = noteText;
            if (!referenceText.empty()) item->Reference = referenceText;
        }
        return;
    }
    default:
        return;
    }
    if (AllSpaces(text)) return;
    if (Contains(d.Name, "Temperature")) {
        // Cut at the decimal point: "25.0" is shown as "25". Without a point the whole text stays.
        c.temperature = text.substr(0, text.find('.'));
        c.hasTemperature = true;
    } else if (Contains(d.Name, "deviation")) {
        // A deviation in exponent form is left out, because cutting zeros at its end could change
        // the exponent.
        if (Contains(text, "E")) return;
        // Trailing zeros go only behind a decimal point: 100 stays 100.
        while (!text.empty() && text.back() == ' ')
            text.pop_back();
        // Here "0.50" becomes "0.5".
        if (Contains(text, "."))
            while (!text.empty() && text.back() == '0')
                text.pop_back();
        c.deviation = text;
        c.hasDeviation = true;
        double value = 0;
        if (item && ParseReal(text, value)) item->StdError = value;
    }
}

// Writes one value with all that is known about it, for example "1.25 +-0.05 at 25 C", followed by
// its references and notes.
void AppendValueLines(const std::string& shown, const Collected& c, bool last, std::string& report) {
    std::string line = "      " + shown;
    if (c.hasDeviation) line += " +-" + c.deviation;
    if (c.hasTemperature) line += " at " + c.temperature + " C";
    if (!c.hasReferences && !c.hasNotes) line += " (Unpublished data)";
    AddLine(line, report);
    if (c.hasReferences) {
        AddLine("", report);
        AddLine("      <Reference>", report);
        for (const std::string& r : c.references)
            AddLine("         " + r, report);
    }
    if (c.hasNotes) {
        // Notes share the heading of the references. They get a heading of their own only when
        // there are no references; otherwise a blank line separates them.
        if (c.hasReferences)
            AddLine("", report);
        else
            AddLine("      <Reference>", report);
        for (const std::string& n : c.notes)
            if (!Contains(n, "XXXX")) AddLine("         " + n, report);
    }
    if (!last) AddLine("", report);
}

// The shown value of a number field, converted to the field's unit.
std::string ShownValue(const FieldInfo& info, float stored, int storedUnit, Real6 weight, Real6& converted) {
    // Set first, so that the caller has a usable number even when no conversion takes place or the
    // word "miscible" is returned.
    converted = Real6::From(stored);
    // For water solubility the stored number 1000000 is a sign for "miscible" and not an amount.
    // The exact comparison works because a float can hold this number without rounding.
    if (info.number == 8 && stored == 1000000.0f) return "miscible";
    // Fields with unit 0, and values already in the wanted unit, are shown as stored. The
    // molecular weight is handed over for the conversion.
    if (info.unit != 0 && storedUnit != info.unit)
        ConvertStoredUnits(storedUnit, info.unit, Real6::From(stored), weight, converted);
    return FormatValueText(false, converted);
}

void AppendHeader(std::string& report, int message) {
    AddLine("", report);
    AddLine(GetMessageText(69), report);
    AddLine(GetMessageText(message), report);
    AddLine(GetMessageText(69), report);
}

// Positive entries are field numbers. -1 stands for the formula and -2 for the molecular weight,
// both computed from the code and not stored as fields.
const int kDisplayOrder[] = {1, -1, 9, -2, 2, 3, 4, 5, 6, 7, 8, 12, 13};

// Reads .DAI record r, which must hold a value of field f of the structure.
void ReadValueOf(CDBBaseProc& db, int32_t r, int32_t field) {
    // The callers go on to use the buffer of the field they asked for. If the record belonged to
    // another field, that buffer would still hold an older value.
    if (db.ReadFieldValue(r) != field)
        throw EDBError("Database file is damaged: the field index and the value records disagree");
}

int StoredUnitOf(const FieldValueBuffer& value) {
    // The unit is expected in the fourth subfield; a field with fewer subfields gives 0.
    return value.Subfields.size() >= 4 ? value.Subfields[3].Integer : 0;
}
} // namespace

// The number is set to -1 at the start, so a molecule that cannot be coded and one that is not in
// the database look the same to the caller.
void LookUpStructure(CDBBaseProc& database, CBaseFunc& molecule, uint8_t m, int32_t& structureNumber) {
    structureNumber = -1;
    std::vector<uint8_t> code;
    if (!CodeForLookup(molecule, m, database.StructuresOnly, code)) return;
    bool notFound = true;
    int32_t number = -1;
    FindCodeRecord(database, code, number, notFound);
    if (!notFound) structureNumber = number;
}

namespace {
// The opening both reports share: the structure looked up when asked (header 61 into the report when
// it is not there), its code read and header 48 begun in lines. False when there is no structure.
bool OpenStructureReport(CDBBaseProc& database, uint8_t lookup, CBaseFunc& molecule, uint8_t m,
                         int32_t& structureNumber, std::string& report, std::string& lines,
                         std::vector<uint8_t>& code) {
    // With any other value of lookup the number passed in is used, and the molecule is not looked
    // at. A negative number then returns false without a word in the report.
    if (lookup == 1) LookUpStructure(database, molecule, m, structureNumber);
    if (structureNumber < 0) {
        if (lookup == 1) AppendHeader(report, 61);
        return false;
    }
    int32_t length = 0;
    database.ReadStructureRecord(structureNumber, code, length);
    AppendHeader(lines, 48);
    return true;
}
} // namespace

// Collects the stored values of one structure as items for the given slot and writes matching
// lines for the report.
bool SearchDatabaseRecords(CDBBaseProc& database, uint8_t lookup, CBaseFunc& molecule, CDBVector& found,
                           std::string& report, int32_t slot, uint16_t fieldSet, int32_t structureNumber,
                           uint8_t m) {
    // Items and lines are gathered first: a damaged record raises EDBError
    // and leaves the slot and the report as they were.
    std::string lines;
    std::vector<uint8_t> code;
    if (!OpenStructureReport(database, lookup, molecule, m, structureNumber, report, lines, code)) return false;
    std::vector<CAllProperties> items;
    const Real6 weight = MolecularWeightOfCode(code);
    for (int f : kDisplayOrder) {
        // Only these four fields become search results, which also leaves out the entries -1 and
        // -2 before they reach TestBit.
        if (f != 2 && f != 4 && f != 6 && f != 13) continue;
        // Bit f of fieldSet selects field f. The second test keeps f - 1 inside the descriptor
        // list of a database with fewer fields.
        if (!TestBit(fieldSet, static_cast<uint8_t>(f)) || f > database.FieldCount) continue;
        int32_t first = 0, last = 0;
        if (!FindFieldRange(database, structureNumber, f, first, last)) continue;
        const FieldInfo& info = *InfoOf(f);
        AddLine("", lines);
        AddLine(std::string("<") + info.searchCaption + ">", lines);
        for (int32_t r = first; r <= last; ++r) {
            ReadValueOf(database, r, f);
            const FieldDescriptor& d = database.FieldDescriptors[f - 1];
            const FieldValueBuffer& value = database.FieldValues[f - 1];
            // A fresh item per record: nothing of an earlier value carries over.
            CAllProperties item;
            if (d.Type == 7) {
                item.Method = 10;
                item.Caption = info.searchCaption;
                item.Property = static_cast<uint8_t>(info.property);
                Collected c;
                for (size_t s = 0; s < d.Subfields.size(); ++s)
                    DecodeSubfield(database, d.Subfields[s], value.Subfields[s], c, &item);
                if (c.hasTemperature) item.Condition = c.temperature + " [C]";
                Real6 converted;
                const std::string shown =
                    ShownValue(info, value.Main.Single, StoredUnitOf(value), weight, converted);
                // For fields 6 and 13 the item takes the converted number, in line with the text
                // shown; for the others it takes the stored one.
                item.Value = (f == 6 || f == 13) ? static_cast<double>(converted.Value()) : value.Main.Single;
                // Must come after the subfields are decoded, because these may have set the stored
                // unit, which no longer fits the converted value.
                if (f == 6) item.Units.clear();
                if (f == 13) item.Units = "[kcal/mol]";
                AppendValueLines(shown, c, r == last, lines);
            }
            items.push_back(item);
        }
    }
    // From here on no database file is read, so the report and the slot are changed only after all
    // records have been decoded.
    report += lines;
    for (const CAllProperties& item : items)
        found.AddItem(slot, item);
    return true;
}

// The printed counterpart of the search: it covers all fields of kDisplayOrder, adds formula and
// weight, and produces no items.
bool BuildDatabaseReport(CDBBaseProc& database, uint8_t lookup, CBaseFunc& molecule, std::string& report,
                         uint16_t fieldSet, int32_t structureNumber, uint8_t m) {
    // The lines are gathered first: a damaged record leaves the report as it was.
    std::string lines;
    std::vector<uint8_t> code;
    if (!OpenStructureReport(database, lookup, molecule, m, structureNumber, report, lines, code)) return false;
    const Real6 weight = MolecularWeightOfCode(code);
    for (int f : kDisplayOrder) {
        if (f == -1) {
            AddLine("", lines);
            AddLine("<Molecular formula>", lines);
            AddLine("      " + FormulaText(code), lines);
            continue;
        }
        if (f == -2) {
            AddLine("", lines);
            AddLine("<Molecular weight>", lines);
            AddLine("      " + FormatRealValue(weight, 2, 4), lines);
            continue;
        }
        // A field that is not selected, not in this database or without a value for the structure
        // leaves no trace in the report, not even its caption.
        if (!TestBit(fieldSet, static_cast<uint8_t>(f)) || f > database.FieldCount) continue;
        int32_t first = 0, last = 0;
        if (!FindFieldRange(database, structureNumber, f, first, last)) continue;
        const FieldInfo& info = *InfoOf(f);
        AddLine("", lines);
        AddLine(std::string("<") + info.reportCaption + ">", lines);
        for (int32_t r = first; r <= last; ++r) {
            ReadValueOf(database, r, f);
            const FieldDescriptor& d = database.FieldDescriptors[f - 1];
            const FieldValueBuffer& value = database.FieldValues[f - 1];
            if (d.Type == 7) {
                Collected c;
                // Without an item the subfields serve only the printed lines.
                for (size_t s = 0; s < d.Subfields.size(); ++s)
                    DecodeSubfield(database, d.Subfields[s], value.Subfields[s], c, nullptr);
                Real6 converted;
                AppendValueLines(ShownValue(info, value.Main.Single, StoredUnitOf(value), weight, converted),
                                 c, r == last, lines);
            } else if (d.Type == 8 && (f == 1 || f == 9)) {
                // Name and CAS number are plain texts and are printed without unit, deviation or
                // references.
                AddLine("   " + value.Main.Text, lines);
            }
        }
    }
    report += lines;
    return true;
}

} // namespace propengine
