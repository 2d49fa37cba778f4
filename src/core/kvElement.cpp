/*
 * Builds one element record, compares two records, picks a valence and changes the few values that
 * stay editable. Both constructors leave the change mark at zero, and the three setters raise it
 * only when the new value differs from the stored one. The symbol lives in a fixed character array
 * that StoreSymbol fills, and comparison reads it as a C string.
 */
#include "core/kvElement.h"

#include <cstring>

kvElement::kvElement()
    : m_mass(0.0), m_density(0.0), m_meltingPoint(0.0), m_boilingPoint(0.0), m_ionisationEnergy(0.0),
      m_heatOfFormation(0.0), m_electronegativity(0.0) {}

// Mass, melting point, boiling point and density come in this order and share one type, so the
// compiler accepts swapped arguments. Electronegativity, metallic radius and colour are not
// parameters and start at 0.
kvElement::kvElement(int number, const std::string& symbol, const std::string& name, int v1, int v2, int v3,
                     const kvRealNum& mass, const kvRealNum& meltingPoint, const kvRealNum& boilingPoint,
                     const kvRealNum& density, const kvRealNum& ionisationEnergy,
                     const kvRealNum& heatOfFormation, const std::string& discoverer,
                     const std::string& extra)
    : m_number(number), m_valence1(static_cast<int16_t>(v1)), m_valence2(static_cast<int16_t>(v2)),
      m_valence3(static_cast<int16_t>(v3)), m_name(name), m_mass(mass), m_density(density),
      m_meltingPoint(meltingPoint), m_boilingPoint(boilingPoint), m_ionisationEnergy(ionisationEnergy),
      m_heatOfFormation(heatOfFormation), m_electronegativity(0.0), m_discoverer(discoverer), m_extra(extra) {
    StoreSymbol(symbol);
}

void kvElement::StoreSymbol(const std::string& symbol) {
    // At most five characters are kept; a longer text is cut.
    const size_t n = symbol.size() < kMaxSymbolLength ? symbol.size() : kMaxSymbolLength;
    // Clearing all six bytes first leaves a terminator even after five characters are copied.
    std::memset(m_symbol, 0, sizeof m_symbol);
    std::memcpy(m_symbol, symbol.data(), n);
}

bool kvElement::Equals(const kvElement& o) const {
    // m_modified is left out, so an edited record equals an untouched one with the same values.
    return m_number == o.m_number && std::strcmp(m_symbol, o.m_symbol) == 0 && m_name == o.m_name &&
           m_valence1 == o.m_valence1 && m_valence2 == o.m_valence2 && m_valence3 == o.m_valence3 &&
           m_metallicRadius == o.m_metallicRadius && m_color == o.m_color && m_mass == o.m_mass &&
           m_density == o.m_density && m_meltingPoint == o.m_meltingPoint &&
           m_boilingPoint == o.m_boilingPoint && m_ionisationEnergy == o.m_ionisationEnergy &&
           m_heatOfFormation == o.m_heatOfFormation && m_electronegativity == o.m_electronegativity &&
           m_discoverer == o.m_discoverer && m_extra == o.m_extra;
}

void kvElement::GetValences(int& v1, int& v2, int& v3) const {
    v1 = m_valence1;
    v2 = m_valence2;
    v3 = m_valence3;
}

int kvElement::ValenceClass() const {
    // The last positive slot wins: 2, 4, 6 gives 6, while 3, 5, 0 gives 5.
    if (m_valence3 > 0) return m_valence3;
    if (m_valence2 > 0) return m_valence2;
    return m_valence1;
}

int kvElement::ValenceFor(int bondCount) const {
    const bool heavyHalogen = m_number == 17 || m_number == 35 || m_number == 53;
    // Tested before the stored valences, so chlorine, bromine or iodine with 6 bonds gives 7
    // whatever the record holds.
    if (bondCount > 5 && heavyHalogen) return 7;
    if (bondCount <= m_valence1) return m_valence1;
    if (bondCount <= m_valence2) return m_valence2;
    // Beyond the second valence the count no longer matters: with 2, 4, 6 a count of 5 gives 6,
    // and so does 8. The result can therefore be lower than bondCount.
    int largest = m_valence1;
    if (m_valence2 > largest) largest = m_valence2;
    if (m_valence3 > largest) largest = m_valence3;
    return largest;
}

void kvElement::SetElectronegativity(const kvRealNum& value) {
    // Leaving early keeps m_modified as it was when nothing changes.
    if (value == m_electronegativity) return;
    m_electronegativity = value;
    m_modified = 1;
}

void kvElement::SetMetallicRadius(int value) {
    if (value == m_metallicRadius) return;
    m_metallicRadius = value;
    m_modified = 1;
}

void kvElement::SetColor(int value) {
    if (value == m_color) return;
    m_color = value;
    m_modified = 1;
}
