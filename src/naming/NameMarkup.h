// The last steps of a naming call: the internal name text (italic element
// codes, locant letters, primes, stereo letters, nesting brackets) converted
// into the output text with retained names, salt and anion forms; the joining
// of two components; the component order and the initial capital.
#pragma once

#include <string_view>

#include "naming/NamingTypes.h"

namespace tavlex {
class ComponentPair;
}

namespace tavlex {

// The texts of a generic inorganic second component.
constexpr std::string_view kGenericCation = "GENERIC INORGANIC CATION; ";
constexpr std::string_view kGenericAnion = "; GENERIC INORGANIC ANION";
constexpr std::string_view kGenericNeutral = "GENERIC INORGANIC NEUTRAL COMPONENT";

// Converts the internal text in place into the output text. Fails with 229
// when the output would pass 255 characters and with 290 when its brackets
// cannot be paired; the text is then left as far as it was built.
void ConvertNameText(NameString& text);

// Joins the names of two components: second and tail receive the joined name
// (first's part in second, the rest in tail); flips the anion flags. 229 on
// overflow.
void JoinComponentNames(NameString& second, NameString& tail, NameString& first);

// Puts the cation's name first, capitalises the first free letter and spells
// out the silicon code. 229 on overflow.
void OrderAndCapitalizeName(NameString& text, NameString& tail);

// After the first of two components has been named: keeps its name, releases
// its perception, makes the second component the working structure (the
// first's charge sign and the anion flags survive) and flips the anion flags.
bool PrepareSecondComponent(const ComponentPair& pair);

} // namespace tavlex
