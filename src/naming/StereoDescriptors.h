// The stereodescriptor block of a name-tree node: the double-bond
// descriptors and the stereocentre descriptors of the atoms the node covers,
// each cited once per name ("(2E,4Z)-", "(R)-").
#pragma once

#include <string>
#include <vector>

#include "naming/EngineState.h"

namespace tavlex {

// Block markers of a descriptor block; inside brackets they become 5 and 6.
constexpr char kBlockOpen = 8;
constexpr char kBlockClose = 9;
constexpr char kBracketedBlockOpen = 5;
constexpr char kBracketedBlockClose = 6;
// The marks of a double bond's descriptor in a block (codes 10 and 18).
constexpr uint8_t kDoubleBondMarkA = 0xC0;
constexpr uint8_t kDoubleBondMarkB = 0xBF;

// Empties out and writes the node's double-bond descriptor block, if any;
// the cited atoms are marked so that no later node cites them again.
void EZDescriptorPrefix(const NameTreeNode& node, std::string& out);
// Appends the node's stereocentre descriptor block, if any.
void RSDescriptorPrefix(const NameTreeNode& node, std::string& out);
// The block with the markers it takes inside brackets of the name.
std::string InBrackets(std::string block);
// Both blocks of the node, the double-bond block first.
std::string DescriptorBlock(const NameTreeNode& node);
// The block of the drawn double bond between a and b, cited once (an
// oxime's C=N, whose carbon the chain's block passed over); empty when the
// bond has no descriptor or b's was cited.
std::string DoubleBondBlock(int a, int b);

// A drawn double bond a=b at a numbered position of the parent (locant 0:
// none).
struct LocatedDoubleBond {
    int locant;
    int a, b;
};
// The block of several such bonds, each cited with its locant even when it
// is the only one drawn ("(1E,2E)-" of a dioxime's C=N bonds; "(E,E)-"
// without locants); bonds without a descriptor are left out, and the block
// is empty when none is left.
std::string LocatedDoubleBondsBlock(const std::vector<LocatedDoubleBond>& bonds);

// A drawn stereocentre at a numbered position of the parent.
struct LocatedCentre {
    int locant;
    int atom;
};
// The block of such centres: the marker alone for one ("(S)-"), with the
// locants for several ("(1R,2R)-"); centres without a descriptor are left
// out, and the block is empty when none is left.
std::string LocatedCentresBlock(const std::vector<LocatedCentre>& centres);

// True when an atom of the list other than the attachment atom has a drawn
// double-bond configuration, cited or not: the ylidene's own descriptor is
// then cited with its locant ("prop-2-en-(1Z)-ylidene",
// "cyclopent-(1Z)-ylidene"), since a bare one reads as the other bond's.
bool OtherConfiguredBond(const AtomText& atoms, int attachment);

// The locant of the one double bond of the parent chain whose configuration has been cited; 0 when
// the parent is no chain, or none or several were cited.
int CitedParentChainDoubleBondLocant();

} // namespace tavlex
