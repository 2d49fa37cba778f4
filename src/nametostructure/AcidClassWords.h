// Functional-class words after a whole acid name (amide, dimethylamide,
// chloride) put in the place of the acid's hydroxy groups.
#pragma once

class nomTree;

// True when the list ended in such a word and was joined into one parent.
bool JoinAcidClassWord(nomTree& tree);
