// Steps of the conversion whose full forms are not part of the converter
// yet. Each leaves the tree as it is (the stereo passes and the transforms
// of the sequence change nothing), so that the facade, the lexicon, the text
// steps, the parser and the sequence work end to end in the meantime.
#include "nametostructure/NameTree.h"


// Steps of the transform sequence that later parts of the converter fill in.
void nomTree::RereadPseudoSugars() {}
void nomTree::BuildCyanicAcids() {}
void nomTree::BuildBridgeWords() {}
