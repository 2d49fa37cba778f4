// One record of the periodic table: symbol, name, up to three valences, mass
// and the measured values that the table file carries.
#pragma once

#include "core/kvObject.h"
#include "core/kvRealNum.h"

#include <cstdint>
#include <string>

// Number, symbol, name, valences and most measured values are fixed at construction and change
// afterwards only by assigning a whole element. Electronegativity, metallic radius and colour have
// setters of their own.
class kvElement : public kvObject {
public:
    kvElement();
    kvElement(int number, const std::string& symbol, const std::string& name, int v1, int v2, int v3,
              const kvRealNum& mass, const kvRealNum& meltingPoint, const kvRealNum& boilingPoint,
              const kvRealNum& density, const kvRealNum& ionisationEnergy, const kvRealNum& heatOfFormation,
              const std::string& discoverer, const std::string& extra);
    // Copies carry m_modified along: a copy of an edited element also counts as modified, and
    // assigning an unedited one clears the mark.
    kvElement(const kvElement& other) = default;
    kvElement& operator=(const kvElement& other) = default;
    ~kvElement() override = default;

    bool Equals(const kvElement& other) const;
    bool operator==(const kvElement& other) const { return Equals(other); }
    bool operator!=(const kvElement& other) const { return !Equals(other); }

    int Number() const { return m_number; }
    // Builds a new string on each call, whereas Name, Discoverer and Extra return references that
    // live only as long as the element.
    std::string Symbol() const { return m_symbol; }
    const std::string& Name() const { return m_name; }
    const std::string& Discoverer() const { return m_discoverer; }
    const std::string& Extra() const { return m_extra; }
    void GetValences(int& v1, int& v2, int& v3) const;
    int ValenceClass() const;
    int ValenceFor(int bondCount) const;

    const kvRealNum& Mass() const { return m_mass; }
    const kvRealNum& Density() const { return m_density; }
    const kvRealNum& MeltingPoint() const { return m_meltingPoint; }
    const kvRealNum& BoilingPoint() const { return m_boilingPoint; }
    const kvRealNum& IonisationEnergy() const { return m_ionisationEnergy; }
    const kvRealNum& HeatOfFormation() const { return m_heatOfFormation; }
    const kvRealNum& Electronegativity() const { return m_electronegativity; }
    int MetallicRadius() const { return m_metallicRadius; }
    int Color() const { return m_color; }

    void SetElectronegativity(const kvRealNum& value);
    void SetMetallicRadius(int value);
    void SetColor(int value);

    bool IsModified() const { return m_modified != 0; }
    // False for a default-built element and for one built with an empty symbol; the number is not
    // looked at.
    bool IsDefined() const { return m_symbol[0] != '\0'; }

    // Symbols that agree in their first five characters are stored alike, since the rest is cut.
    static constexpr int kMaxSymbolLength = 5;

private:
    void StoreSymbol(const std::string& symbol);

    // Nonzero once a setter has changed a value; construction does not count as a change.
    int32_t m_modified = 0;
    int32_t m_number = 0;
    // The extra byte is for the terminator that strcmp and Symbol depend on.
    char m_symbol[kMaxSymbolLength + 1] = {};
    // Narrowed from the constructor's int, so a valence must fit 16 bits. ValenceClass treats 0 or
    // less in the second or third slot as absent.
    int16_t m_valence1 = 0;
    int16_t m_valence2 = 0;
    int16_t m_valence3 = 0;
    std::string m_name;
    kvRealNum m_mass;
    kvRealNum m_density;
    kvRealNum m_meltingPoint;
    kvRealNum m_boilingPoint;
    kvRealNum m_ionisationEnergy;
    kvRealNum m_heatOfFormation;
    kvRealNum m_electronegativity;
    int32_t m_metallicRadius = 0;
    std::string m_discoverer;
    std::string m_extra;
    int32_t m_color = 0;
};
