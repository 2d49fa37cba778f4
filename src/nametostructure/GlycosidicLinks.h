// Oligosaccharide names written residue by residue with their links
// ("beta-d-galactopyranosyl-(1->4)-d-glucopyranose", and the abbreviated
// residues "beta-d-galp-(1->4)-d-glcp"), read before the name is parsed.
#pragma once

#include <string>

// Rewrites the lower-case name so that each linked residue stands as an
// O-substituent of the residue its link points to, at the link's second
// locant ("4-o-(beta-d-galactopyranosyl)-d-glucopyranose"); abbreviated
// residues of a chain are spelled out first. A name without a link between
// glycosyl groups is left as it is.
void RewriteGlycosidicLinks(std::string& text);

// A glycoside named after its aglycone, a compound word with the glycosyl
// position before the glycoside word ("quercetin 3-o-beta-d-glucopyranoside",
// "apigenin 7-beta-d-glucopyranoside"), rewritten as the aglycone with the
// glycosyl group on that oxygen ("3-o-(beta-d-glucopyranosyl)quercetin"). A
// first word that is a group ("methyl 2-o-acetyl-beta-d-glucopyranoside")
// names an ordinary glycoside and is left as it is.
void RewriteAglyconeGlycosides(std::string& text);
