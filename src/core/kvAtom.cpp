/*
 * Builds, copies and resets atoms, names their stereo codes and chooses their display text. Create
 * picks the class from the type code, while Clone and the copy constructor both go through Assign,
 * so a field added to the class must be added there as well as in Reset. The two stereo codes
 * share the flag word with the single-bit flags, so copying m_atomflags carries them along.
 */
#include "core/kvAtom.h"

#include "core/kvPeriodicTable.h"
#include "core/kvQueryAtom.h"

#include <new>

bool kvIsQueryType(int type) {
    return type == kvType_QueryAny || type == kvType_ElementList || type == kvType_QueryOther;
}

// kvType_Deuterium (225) and kvType_Tritium (226) are not in the list and give false, although
// their codes lie above 218.
bool kvIsCorePseudoType(int type) {
    switch (type) {
    case kvType_QueryAny:
    case kvType_ElementList:
    case kvType_QueryOther:
    case kvType_Halogen:
    case kvType_Metal:
    case kvType_Attachment:
    case kvType_Superatom:
    case kvType_DelocDummy:
    case 231: // caps a ring-closure locant left open in a fragment text
    case kvType_VarAttach:
        return true;
    default:
        return false;
    }
}

const char* kvMstSterName(int code) {
    static const char* const names[] = {"<incapable>", "P1", "P2", "<unspecified>", "<unperceived>"};
    return code >= 0 && code <= 4 ? names[code] : "?";
}

const char* kvExtSterName(int code) {
    static const char* const names[] = {"<no value>", "P1", "P2", "<unspecified>"};
    return code >= 0 && code <= 3 ? names[code] : "?";
}

kvAtom::kvAtom() = default;

kvAtom::kvAtom(int type, double x, double y) : m_type(type), m_x(x), m_y(y) {}

// The base is built by its default constructor, not copied from other.
kvAtom::kvAtom(const kvAtom& other) : kvObject() {
    Assign(other);
}

std::unique_ptr<kvAtom> kvAtom::Create(int type, double x, double y) {
    if (kvIsQueryType(type)) return std::unique_ptr<kvAtom>(new (std::nothrow) kvQueryAtom(type, x, y));
    return std::unique_ptr<kvAtom>(new (std::nothrow) kvAtom(type, x, y));
}

void kvAtom::Reset() {
    m_type = 0;
    m_x = m_y = m_z = 0.0;
    m_charge = m_radical = m_mass = m_valence = 0;
    m_nImportedHs = -1;
    m_mappedAtom = 0;
    m_atomflags = 0;
    // Zero flags would read as kvStereo_Incapable, so the code for not yet perceived is set after
    // the word is cleared.
    SetMstSter(kvStereo_NotPerceived);
    SetExtSter(0);
    m_label.clear();
}

void kvAtom::Assign(const kvAtom& other) {
    m_type = other.m_type;
    m_x = other.m_x;
    m_y = other.m_y;
    m_z = other.m_z;
    m_charge = other.m_charge;
    m_radical = other.m_radical;
    m_mass = other.m_mass;
    m_valence = other.m_valence;
    m_atomflags = other.m_atomflags;
    m_label = other.m_label;
    m_nImportedHs = other.m_nImportedHs;
    m_mappedAtom = other.m_mappedAtom;
}

std::unique_ptr<kvAtom> kvAtom::Clone() const {
    // Makes a plain kvAtom, so a derived class that does not override this loses its own data when
    // cloned.
    return std::unique_ptr<kvAtom>(new (std::nothrow) kvAtom(*this));
}

int kvAtom::GetMstSter() const {
    return static_cast<int>(m_atomflags.GetField(kvAtomFlag::MstSterShift, kvAtomFlag::MstSterMask));
}

void kvAtom::SetMstSter(int code) {
    // The mask keeps a code outside 0 to 15 from spilling into neighbouring flags: -1 becomes 15.
    m_atomflags.SetField(kvAtomFlag::MstSterShift, static_cast<uint32_t>(code) & kvAtomFlag::MstSterMask,
                         kvAtomFlag::MstSterMask);
}

int kvAtom::GetExtSter() const {
    return static_cast<int>(m_atomflags.GetField(kvAtomFlag::ExtSterShift, kvAtomFlag::ExtSterMask));
}

void kvAtom::SetExtSter(int code) {
    m_atomflags.SetField(kvAtomFlag::ExtSterShift, static_cast<uint32_t>(code) & kvAtomFlag::ExtSterMask,
                         kvAtomFlag::ExtSterMask);
}

std::string kvAtom::LabelText(bool showCarbon) const {
    if (!m_label.empty()) return m_label;
    if (m_type != kvType_Carbon || showCarbon) return kvPeriodicTable::Instance().SymbolOf(m_type);
    return std::string();
}
