// Steps of the conversion whose full forms are not part of the converter
// yet. Each leaves the tree, node or token as it is (a definition text
// builds no fragment, the transform series and the stereo passes change
// nothing, every node counts as within valence), so that the facade, the
// lexicon, the text steps and the parser work end to end in the meantime.
#include "nametostructure/NameTree.h"

void nomToken::ParseDefinition(const std::string&) {}

void nomTree::Transform() {}
void nomTree::JoinLexiconPhrases() {}
void nomTree::StripQualifiers() {}
void nomTree::CompleteNodes() {}
void nomTree::LookupExactName() {}
void nomTree::ResolveStereoTerms(int) {}
void nomTree::ApplyStereoTerms() {}
void nomTree::ApplyIsotopeTerms(LigandNode*, LigandNode*, int) {}
void nomTree::BuildSpiroUnions() {}

void LigandNode::AssignBondOrders() {}
void LigandNode::FinishStructure() {}
bool LigandNode::IsWithinValence() { return true; }
