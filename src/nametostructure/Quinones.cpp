// Quinones: the ending quinone after a ring word puts two oxo groups on the
// ring at the locants before it (1,4-benzoquinone, 1,4-naphthoquinone,
// o-, m- and p-benzoquinone); a
// quinone without a ring word before it gets a benzene parent.

#include "nametostructure/NameConverter.h"
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

namespace {

bool IsRingWord(LigandNode* n) { return (IsRootLike(n) || IsBenzo(n)) && n->RingCount() > 0; }

} // namespace

// Each quinone is either merged into the ring word before it, replaced by a whole lexicon entry,
// or turned into a plain suffix. Once its subtype is no longer kSubQuinone, this loop passes it
// by. If no ring is found, a benzo is inserted and the same node is tried again.
void nomTree::BuildQuinones() {
    for (LigandNode* v = root; v;) {
        if (!IsSuffix(v) || v->subtype != kSubQuinone) {
            v = v->next;
            continue;
        }
        LigandNode* w = v->prev;
        LigandNode* insertBefore = nullptr;
        if (IsRootLike(w) || IsBenzo(w) || IsOpFuser(w)) {
            LigandNode* l = w->prev;
            // A lone numeric locant does not qualify, because two positions are needed; it falls
            // through to the lexicon and suffix cases below, as does a quinone followed by an
            // ylene word.
            if (IsLocant(l) && !(v->next && v->next->type == kTypeYlene) &&
                (!IsDigitLocant(l) || IsDigitLocant(l->prev))) {
                const bool benzo = IsBenzo(w);
                w->type = kTypeRoot;
                w->subtype = kSubRoot;
                v->subtype = kSubSuffix;
                MergeAmbigs(v);
                std::string text = l->name;
                if (benzo && (text == "o" || text == "m" || text == "p")) {
                    // o-, m- and p-benzoquinone: the oxo groups at 1,2, 1,3 or 1,4.
                    w->AttachSubstituent(*v, "1", false);
                    // For "p" the groups go to 1 and 4, and the merged word is named
                    // "p-benzoquinone".
                    w->AttachSubstituent(*v, text == "o" ? "2" : text == "m" ? "3" : "4", false);
                    w->name = text + "-" + w->name + v->name;
                    Remove(l);
                    LigandNode* next = v->next;
                    Remove(v);
                    changed = true;
                    v = next;
                    continue;
                }
                // With 1,4 before the ring word, l is the 4 and earlier the 1: both are attached,
                // and the text is rebuilt in written order as "1,4".
                w->AttachSubstituent(*v, l->name, false);
                if (IsDigitLocant(l)) {
                    LigandNode* earlier = l->prev;
                    w->AttachSubstituent(*v, earlier->name, false);
                    text = earlier->name + "," + text;
                    Remove(earlier);
                } else {
                    w->AttachSubstituent(*v, "", false);
                }
                w->name = text + "-" + w->name + v->name;
                Remove(l);
                LigandNode* next = v->next;
                Remove(v);
                changed = true;
                v = next;
                continue;
            }
            // The lexicon key has a hyphen between the two words, while the new node's name joins
            // them without it.
            if (const nomToken* whole = lexicon ? lexicon->FindExact(w->name + "-" + v->name) : nullptr) {
                auto* made = new LigandNode(*whole);
                made->separator = w->separator;
                made->name = w->name + v->name;
                InsertAfter(made, v);
                Remove(w);
                Remove(v);
                changed = true;
                v = made->next;
                continue;
            }
            // With no locants after the ring word, c remains v and c->prev is the ring word
            // itself.
            LigandNode* c = v;
            for (int k = 0; k < 2 && IsLocant(c->prev); ++k)
                c = c->prev;
            if (IsRingWord(c->prev)) {
                v->type = kTypeSuffix;
                v->subtype = kSubSuffix;
                // The count of 2 stands for the two oxo groups, which are not attached here.
                v->count = 2;
                changed = true;
                v = v->next;
                continue;
            }
            insertBefore = c;
        } else if (IsDigitLocant(w) && IsDigitLocant(w->prev)) {
            // Locants between ring and quinone stay in the list; the quinone becomes an ordinary
            // suffix counted twice.
            if (IsRingWord(w->prev->prev)) {
                v->subtype = kSubSuffix;
                v->count = 2;
                changed = true;
                v = v->next;
                continue;
            }
            insertBefore = v;
        } else if (!IsRingWord(w)) {
            insertBefore = v;
        } else {
            v = v->next;
            continue;
        }
        // A benzene parent for the quinone; the quinone is examined again.
        const nomToken* benzo = lexicon ? lexicon->FindExact("benzo") : nullptr;
        // Because v does not advance after an insertion, this test also keeps the loop from adding
        // one benzo after another.
        if (!benzo || (insertBefore->prev && IsBenzo(insertBefore->prev))) {
            v = v->next;
            continue;
        }
        auto* made = new LigandNode(*benzo);
        made->separator = insertBefore->separator;
        InsertBefore(made, insertBefore);
        // For 1,4 and then quinone without a ring, benzo now stands between them, so the next turn
        // finds it as w with the locants before it and merges all into "1,4-benzoquinone".
        changed = true;
    }
}
