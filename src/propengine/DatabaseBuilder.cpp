/*
 * Turns a text table of structures and measured values into a set of linked binary files. The
 * whole table is read into memory first, and name, CAS and value lines attach to the latest
 * structure line, so a bad line ends the build before a file is opened. The files are then laid
 * out as byte buffers tied together by structure numbers, which start at 0 in table order, and by
 * byte offsets; each offset is taken from the size of a buffer just before its record is appended.
 * Writing comes last, through temporary files that are renamed together.
 */
#include "propengine/DatabaseBuilder.h"

#include "propengine/PropertyDatabase.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace propengine {

namespace {

// Fields are numbered from 1; 1 and 9 hold text and the other eleven hold numbers.
constexpr int kFieldCount = 13;
// These lengths serve both as the limit checked while the table is read and as the fixed room in
// the records, so the two cannot drift apart.
constexpr uint8_t kNameLength = 80;
constexpr uint8_t kCasLength = 20;
constexpr uint8_t kTemperatureLength = 10;
constexpr uint8_t kDeviationLength = 15;

struct Value {
    int field = 0;
    float value = 0;
    int unit = 0;
    std::string temperature, deviation;
    // Numbers of records in the two text files, counted from 1; 0 means that the value has none.
    int reference = 0, note = 0;
};

struct Structure {
    std::vector<uint8_t> code;
    // Bytes of code that are stored, up to and including the 255 that ends it; the vector itself
    // may be longer.
    int32_t codeLength = 0;
    std::string name, cas;
    std::vector<Value> values;
};

// Low byte first: 300 (0x012C) goes out as 2C 01.
void Put16(std::vector<uint8_t>& out, int32_t v) {
    out.push_back(static_cast<uint8_t>(v & 0xFF));
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
}
void Put32(std::vector<uint8_t>& out, int32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<uint8_t>((static_cast<uint32_t>(v) >> (8 * i)) & 0xFF));
}
// Takes room + 1 bytes whatever the text: a length byte, the text cut to room, then zeros. "CAS"
// with room 50 gives a 3, three letters and 47 zeros. The fixed size keeps later parts of a record
// at constant positions.
void PutText(std::vector<uint8_t>& out, const std::string& text, size_t room) {
    const size_t length = std::min(text.size(), room);
    out.push_back(static_cast<uint8_t>(length));
    for (size_t i = 0; i < room; ++i)
        out.push_back(i < length ? static_cast<uint8_t>(text[i]) : 0);
}

// A text file: its header names its index; record n follows the n-th zero byte.
struct TextFile {
    std::string extension, indexName;
    std::vector<std::string> records;
    // Returns the new record's number, so the first text gets 1 and 0 stays free for an empty
    // column. Equal texts are not merged; each gets a record of its own.
    int Add(const std::string& text) {
        if (text.empty()) return 0;
        records.push_back(text);
        return static_cast<int>(records.size());
    }
};

// The files are written under temporary names and renamed only when all of
// them were written: a failed build leaves an earlier database as it was.
struct PendingFiles {
    std::vector<std::string> names;
    bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
        {
            std::ofstream out(path + ".tmp", std::ios::binary | std::ios::trunc);
            if (!out) return false;
            out.write(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<std::streamsize>(bytes.size()));
            if (!out) return false;
        }
        names.push_back(path);
        return true;
    }
    bool Commit() {
        for (const std::string& name : names) {
            std::error_code ignored;
            std::filesystem::remove(name, ignored);
            std::filesystem::rename(name + ".tmp", name, ignored);
            // The rename resets the error code, so only its result is tested here; a failed
            // removal does not count by itself.
            if (ignored) return false;
        }
        // With the list empty the destructor has nothing to remove. After a failed write or rename
        // it is still filled, and the leftover temporary files are deleted.
        names.clear();
        return true;
    }
    ~PendingFiles() {
        for (const std::string& name : names) {
            std::error_code ignored;
            std::filesystem::remove(name + ".tmp", ignored);
        }
    }
};

// Texts go into length-byte fields and zero-ended records: no zero bytes.
bool StorableText(const std::string& text) {
    return text.find('\0') == std::string::npos;
}

// A lone "-" becomes an empty string, which keeps the later columns in place. A non-empty line
// gives at least one column, so the caller may read the first unchecked. An empty column after a
// last tab is dropped: "name" and a tab give one column, not two.
std::vector<std::string> Columns(const std::string& line) {
    std::vector<std::string> columns;
    std::istringstream in(line);
    std::string column;
    while (std::getline(in, column, '\t'))
        columns.push_back(column == "-" ? std::string() : column);
    return columns;
}

// Describes one field at the head of the DAT file. The sub-fields of a number field are listed in
// the order in which its value records store them after the number, so a change here needs the
// same change there.
std::vector<uint8_t> FieldDescriptorBytes(int field) {
    std::vector<uint8_t> d;
    const bool text = field == 1 || field == 9;
    PutText(d, text ? (field == 1 ? "Name" : "CAS") : "Value " + std::to_string(field), 50);
    if (text) {
        d.push_back(0);
        d.push_back(8);
        d.push_back(field == 1 ? kNameLength : kCasLength);
    } else {
        struct Sub {
            const char* name;
            uint8_t type;
            uint8_t length;
            const char* extension;
        };
        const Sub subs[] = {{"Literature", 10, 0, "LIT"},
                            {"Note", 10, 0, "NOT"},
                            {"Temperature [C]", 8, kTemperatureLength, ""},
                            {"Unit code", 3, 0, ""},
                            {"Standard deviation", 8, kDeviationLength, ""}};
        d.push_back(static_cast<uint8_t>(std::size(subs)));
        d.push_back(7);
        d.push_back(0);
        d.push_back(0);
        for (const Sub& s : subs) {
            PutText(d, s.name, 50);
            d.push_back(s.type);
            // Both branches add four bytes, a length byte with three characters or a length with
            // three zeros, so each sub-field takes 51 + 1 + 4 = 56 bytes.
            if (s.type == 10)
                PutText(d, s.extension, 3);
            else {
                d.push_back(s.length);
                d.insert(d.end(), 3, 0);
            }
        }
    }
    // Zero padding gives text and number fields descriptors of one size.
    d.resize(kFieldDescriptorSize, 0);
    return d;
}

} // namespace

bool BuildPropertyDatabase(const std::string& table,
                           const std::function<std::string(const std::string&)>& molfile,
                           const std::string& outputDirectory, std::string& message) {
    std::vector<Structure> structures;
    TextFile literature{"LIT", "property.LIX", {}};
    TextFile notes{"NOT", "property.NOX", {}};
    std::istringstream in(table);
    std::string line;
    int lineNumber = 0;
    // Returns false so that callers can report and leave in one statement. After the reading loop
    // the number is that of the last line read.
    auto fail = [&](const std::string& why) {
        message = "line " + std::to_string(lineNumber) + ": " + why;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNumber;
        // Accepts tables with CR LF line ends, where getline leaves the CR.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        const std::vector<std::string> c = Columns(line);
        if (c[0] == "structure") {
            if (c.size() < 2) return fail("no molfile named");
            CDrawAction m;
            const std::string text = molfile(c[1]);
            if (text.empty() || !m.READ_MDLCT_FORMAT_FROM_PCHAR_TO_COORDINATES(text.c_str()))
                return fail("molfile does not read");
            m.Rozklad();
            if (m.MoleculeCount != 1) return fail("molfile is not one molecule");
            Structure s;
            if (!CodeForLookup(m, 1, false, s.code)) return fail("no canonical code");
            // The search for the end mark starts at byte 30, so a 255 before that does not end the
            // code. With the first one at index 42, the length is 43.
            s.codeLength =
                static_cast<int32_t>(std::find(s.code.begin() + 30, s.code.end(), 255) - s.code.begin()) + 1;
            // Compares with each earlier structure; a result of 1 means equal codes. The sorted
            // code index therefore holds no duplicates.
            for (const Structure& other : structures)
                if (CompareCodes(s.code, other.code) == 1)
                    return fail("the structure is already in the table");
            structures.push_back(s);
        } else if (structures.empty()) {
            return fail("a value before the first structure");
        } else if (c[0] == "name" && c.size() >= 2) {
            if (c[1].size() > kNameLength || !StorableText(c[1])) return fail("the name does not fit");
            // A second name line replaces the first, whereas value lines add up.
            structures.back().name = c[1];
        } else if (c[0] == "cas" && c.size() >= 2) {
            if (c[1].size() > kCasLength || !StorableText(c[1])) return fail("the CAS number does not fit");
            structures.back().cas = c[1];
        } else if (c[0] == "value" && c.size() >= 4) {
            Value v;
            try {
                v.field = std::stoi(c[1]);
                v.value = std::stof(c[2]);
                v.unit = std::stoi(c[3]);
            } catch (const std::exception&) {
                // stoi and stof throw both for text that is no number and for one out of range.
                return fail("a number does not read");
            }
            if (v.field < 2 || v.field > kFieldCount || v.field == 9) return fail("no such number field");
            if (c.size() > 4) v.temperature = c[4];
            if (c.size() > 5) v.deviation = c[5];
            if (c.size() > 6) v.reference = literature.Add(c[6]);
            if (c.size() > 7) v.note = notes.Add(c[7]);
            if (v.temperature.size() > kTemperatureLength || v.deviation.size() > kDeviationLength)
                return fail("a text is too long");
            for (size_t i = 4; i < c.size(); ++i)
                if (!StorableText(c[i])) return fail("a text holds a zero byte");
            structures.back().values.push_back(v);
        } else {
            return fail("unknown line");
        }
    }
    if (structures.empty() || structures.size() > 32767) return fail("no structures or too many");
    // Structure and text record numbers are 16-bit in the files.
    if (literature.records.size() > 32767 || notes.records.size() > 32767) return fail("too many texts");

    std::vector<uint8_t> cod, cos, dat, dai, index0;
    std::vector<int32_t> codOffsets;
    for (size_t n = 0; n < structures.size(); ++n) {
        // The offset points at the record's number, not at the code. If the first code has 43
        // bytes, its record takes 2 + 2 + 43 = 47, and the second offset is 47.
        codOffsets.push_back(static_cast<int32_t>(cod.size()));
        Put16(cod, static_cast<int32_t>(n));
        Put16(cod, structures[n].codeLength);
        cod.insert(cod.end(), structures[n].code.begin(),
                   structures[n].code.begin() + structures[n].codeLength);
        // The code offset sits at bytes 3 to 6 of the record; all other bytes are zero.
        std::vector<uint8_t> record(3, 0);
        Put32(record, codOffsets.back());
        record.resize(kStructureRecordSize, 0);
        cos.insert(cos.end(), record.begin(), record.end());
    }
    // Sorts numbers instead of the structures, whose table positions are already used as their
    // numbers in the other files. A CompareCodes result of 2 puts the first code ahead.
    std::vector<size_t> order(structures.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return CompareCodes(structures[a].code, structures[b].code) == 2;
    });
    for (size_t i : order) {
        Put32(index0, static_cast<int32_t>(i));
        Put32(index0, codOffsets[i]);
    }

    dat.push_back(1);
    dat.push_back(kFieldCount);
    for (int f = 1; f <= kFieldCount; ++f) {
        const std::vector<uint8_t> d = FieldDescriptorBytes(f);
        dat.insert(dat.end(), d.begin(), d.end());
    }
    struct IndexEntry {
        int32_t structure, field, offset;
    };
    std::vector<IndexEntry> entries;
    for (size_t n = 0; n < structures.size(); ++n) {
        const Structure& s = structures[n];
        // Must run before the record's own bytes are appended: the offset it notes is where this
        // four-byte header starts, counted from the start of the file with the descriptors
        // included.
        auto header = [&](int field) {
            entries.push_back({static_cast<int32_t>(n), field, static_cast<int32_t>(dat.size())});
            Put16(dat, static_cast<int32_t>(n));
            dat.push_back(static_cast<uint8_t>(field));
            dat.push_back(0);
        };
        // An empty name or CAS number gets neither a record nor an index entry.
        if (!s.name.empty()) {
            header(1);
            PutText(dat, s.name, kNameLength);
        }
        if (!s.cas.empty()) {
            header(9);
            PutText(dat, s.cas, kCasLength);
        }
        for (const Value& v : s.values) {
            header(v.field);
            uint32_t raw = 0;
            // Copies the bits of the float unchanged; 1.0 is stored as 00 00 80 3F.
            std::memcpy(&raw, &v.value, 4);
            Put32(dat, static_cast<int32_t>(raw));
            Put16(dat, v.reference);
            Put16(dat, v.note);
            PutText(dat, v.temperature, kTemperatureLength);
            Put16(dat, v.unit);
            PutText(dat, v.deviation, kDeviationLength);
        }
    }
    // Needed because CAS, field 9, is laid out before the values, so fields 2 to 8 would otherwise
    // follow it in the index. Being stable, the sort keeps several values of one field in table
    // order.
    std::stable_sort(entries.begin(), entries.end(), [](const IndexEntry& a, const IndexEntry& b) {
        return a.structure != b.structure ? a.structure < b.structure : a.field < b.field;
    });
    for (const IndexEntry& e : entries) {
        Put16(dai, e.structure);
        dai.push_back(static_cast<uint8_t>(e.field));
        Put32(dai, e.offset);
    }

    std::string dir = outputDirectory;
    // An empty directory stays empty, which gives paths relative to the current one; "out" becomes
    // "out/".
    if (!dir.empty() && dir.back() != '/' && dir.back() != '\\') dir += '/';
    const std::string base = dir + "property.";
    PendingFiles files;
    // The chain stops at the first failed write. DAS gets the same bytes as DAI, and S2D and S3D
    // are created empty.
    bool ok = files.Write(base + "COD", cod) && files.Write(base + "COS", cos) &&
              files.Write(base + "DAT", dat) && files.Write(base + "DAI", dai) &&
              files.Write(base + "DAS", dai) && files.Write(base + "0", index0) &&
              files.Write(base + "S2D", {}) && files.Write(base + "S3D", {});
    for (const TextFile* t : {&literature, &notes}) {
        std::vector<uint8_t> text, offsets;
        // Both index names have exactly 12 characters, so the header has no zero padding that
        // would upset the count of zero bytes.
        PutText(text, t->indexName, 12);
        Put32(offsets, 0);
        // After a leading 0, the offsets are the positions of the zero bytes. The header takes 13
        // bytes, so the first is at 13; a record "abc" fills 14 to 16 and its end at 17 is the
        // next offset. Record n thus lies between entries n and n + 1, counting entries from 0.
        Put32(offsets, static_cast<int32_t>(text.size()));
        text.push_back(0);
        for (const std::string& r : t->records) {
            text.insert(text.end(), r.begin(), r.end());
            Put32(offsets, static_cast<int32_t>(text.size()));
            text.push_back(0);
        }
        ok = ok && files.Write(base + t->extension, text) && files.Write(dir + t->indexName, offsets);
    }
    // Reached with ok still true only when every file, the text files and their indexes included,
    // has been written.
    ok = ok && files.Commit();
    if (!ok) message = "cannot write the database files in " + outputDirectory;
    return ok;
}

} // namespace propengine
