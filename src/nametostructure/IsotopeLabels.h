// Isotope labels written as prefixes, inner endings and bracketed nuclide
// descriptors, read before the name is parsed.
#pragma once

#include <string>
#include <vector>

class LigandNode;

// A label of a nuclide other than deuterium and tritium, for the built
// molecule: element, mass number, how many atoms, on which locants of the
// parent (none: the first atoms of the element); text as written.
struct IsotopeLabel {
    int element = 0;
    int mass = 0;
    int count = 1;
    std::vector<std::string> locants;
    std::string text;
};

// Rewrites the lower-case name so that hydrogen labels stand as endings
// after the parent ("-1,1-d2"), and takes heavier nuclides out into heavy.
void RewriteIsotopeLabels(std::string& text, std::vector<IsotopeLabel>& heavy);

// Puts the heavy labels on the parent's atoms; "" when all found their
// atoms, else what could not be placed.
std::string ApplyIsotopeLabels(LigandNode& root, const std::vector<IsotopeLabel>& labels);
