// The list operations of a parsed name.
#include "nametostructure/NameTree.h"

#include <utility>

#include "nametostructure/NameConverter.h"
#include "nametostructure/TokenCodes.h"

// Keeps a parsed name as a doubly linked list that starts at root and has no tail pointer, so
// reaching the end means a walk. Insertions at either end or in the middle come down to
// InsertAfter, and both replacement methods link the new node behind the old one before removing
// it. Moves, AppendTree and SplitAfter relink existing nodes instead of copying them, so pointers
// to those nodes stay valid.
nomTree::nomTree(nomTree&& other) noexcept
    : root(std::exchange(other.root, nullptr)), lexicon(other.lexicon), changed(other.changed),
      stereoTerms(std::move(other.stereoTerms)) {
    other.stereoTerms.clear();
}

nomTree& nomTree::operator=(nomTree&& other) noexcept {
    // Without this test a self-move would delete the list before it could be taken over.
    if (this != &other) {
        Clear();
        root = std::exchange(other.root, nullptr);
        lexicon = other.lexicon;
        changed = other.changed;
        stereoTerms = std::move(other.stereoTerms);
        other.stereoTerms.clear();
    }
    return *this;
}

nomTree nomTree::DeepCopy() const {
    nomTree copy(lexicon, LigandNode::CopyList(root));
    copy.stereoTerms = stereoTerms;
    copy.changed = true;
    return copy;
}

LigandNode* nomTree::Last() const {
    LigandNode* node = root;
    while (node && node->next) node = node->next;
    return node;
}

void nomTree::Append(LigandNode* node) { InsertAfter(node, Last()); }

// Overwrites both links of the node, so it must not still be part of a list.
void nomTree::InsertAfter(LigandNode* node, LigandNode* after) {
    if (!after) {
        node->prev = nullptr;
        node->next = root;
        if (root) root->prev = node;
        root = node;
        return;
    }
    node->prev = after;
    node->next = after->next;
    if (after->next) after->next->prev = node;
    after->next = node;
}

void nomTree::InsertBefore(LigandNode* node, LigandNode* before) {
    if (!before) {
        Append(node);
        return;
    }
    // For the first node prev is null, which InsertAfter takes as the front.
    InsertAfter(node, before->prev);
}

void nomTree::AppendTree(nomTree& other) {
    stereoTerms.insert(stereoTerms.end(), other.stereoTerms.begin(), other.stereoTerms.end());
    other.stereoTerms.clear();
    if (LigandNode* first = std::exchange(other.root, nullptr)) {
        LigandNode* last = Last();
        if (last) {
            last->next = first;
            first->prev = last;
        } else {
            root = first;
            first->prev = nullptr;
        }
    }
}

// The stereo terms stay with this tree; the new one starts with none and shares the lexicon.
nomTree nomTree::SplitAfter(LigandNode* node) {
    LigandNode* first = node ? node->next : root;
    if (node)
        node->next = nullptr;
    else
        root = nullptr;
    if (first) first->prev = nullptr;
    return nomTree(lexicon, first);
}

void nomTree::Remove(LigandNode* node) {
    // Root moves on while node->next can still be read; after the delete it would dangle.
    if (node == root) root = node->next;
    if (node->separator == ' ' && node->next && node->next->separator != ' ') node->next->separator = ' ';
    delete node;
    changed = true;
}

// On success the old node is deleted, so callers must go on from the returned pointer.
LigandNode* nomTree::ReplaceByAlternative(LigandNode* node) {
    const nomToken* alternative = lexicon ? lexicon->FindAlternative(node) : nullptr;
    if (!alternative) {
        node->type = kTypeUnknown;
        node->subtype = kSubUnknown;
        changed = true;
        return node;
    }
    auto* replacement = new LigandNode(*alternative);
    replacement->count = node->count;
    replacement->countGiven = node->countGiven;
    replacement->separator = node->separator;
    InsertAfter(replacement, node);
    // The old node's word break is already on its replacement.
    const char separator = node->separator;
    node->separator = 'a';
    Remove(node);
    replacement->separator = separator;
    return replacement;
}

// Unlike ReplaceByAlternative, this does not carry over count and countGiven.
LigandNode* nomTree::ReadAs(LigandNode* node, const nomToken& reading) {
    auto* made = new LigandNode(reading);
    made->name = node->name;
    made->separator = node->separator;
    InsertAfter(made, node);
    Remove(node);
    changed = true;
    return made;
}

// Leaves stereoTerms and changed as they are; move assignment overwrites both afterwards.
void nomTree::Clear() {
    LigandNode::DeleteList(root);
    root = nullptr;
}

int nomTree::Size() const {
    int n = 0;
    for (const LigandNode* node = root; node; node = node->next) ++n;
    return n;
}
