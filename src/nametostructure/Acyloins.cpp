// Acyloins: the ending oin doubles the trivial parent before it into an
// alpha-hydroxy ketone (benzoin), or joins two copies of a monocycle at the
// locants written before it.
#include "nametostructure/NameTree.h"
#include "nametostructure/TokenCodes.h"
#include "nametostructure/TokenListSearches.h"
#include "nametostructure/TokenTests.h"

// A trivial parent before the ending becomes the product itself; a monocycle and its copy are
// instead bonded to the oin node, which stays as the root. With neither before it, the word is
// replaced by its alternative reading.
void nomTree::BuildAcyloins() {
    for (LigandNode* o = root; o; o = o->next) {
        if (o->type != kTypeOin) continue;
        LigandNode* q = o->prev;
        if (IsTrivialParent(q)) {
            MergeAmbigs(q);
            // Copied before q changes, so bond 0 turns single in q alone and the copy keeps its
            // bond order.
            LigandNode copy(*q);
            q->AddSite(-1);
            copy.AddDefaultFreeValence();
            q->SetBondOrder(0, 1);
            q->AttachSubstituent(copy, "", false);
            q->type = kTypeRoot;
            q->subtype = kSubRoot;
            q->DropTildeLocant();
            q->name += o->name;
            Remove(o);
            if (IsLocant(q->prev) && q->prev->name == "n") {
                q->name = "n-" + q->name;
                Remove(q->prev);
            }
            changed = true;
            // The oin node has left the list, so the walk goes on from q.
            o = q;
            continue;
        }
        if (q && q->IsMonocycle()) {
            MergeAmbigs(q);
            LigandNode copy(*q);
            copy.PrimeAllLocants();
            LigandNode* a = LocantBefore(o, &copy, -1, false);
            LigandNode* b = a ? LocantBefore(a, q, -1, false) : nullptr;
            // Locants count only as a pair: in 2,2' the nearer one, 2', is sought on the primed
            // copy and 2 on q. With one alone, both halves take their default free valence.
            if (!b) a = nullptr;
            const int16_t atQ = b ? q->FindLocant(b->name, true, true) : -1;
            const int16_t atCopy = a ? copy.FindLocant(a->name, true, true) : -1;
            if (atQ >= 0) q->AddFreeValence(atQ, 1); else q->AddDefaultFreeValence();
            if (atCopy >= 0) copy.AddFreeValence(atCopy, 1); else copy.AddDefaultFreeValence();
            // Built before q, b and a are removed, since it reads their names.
            std::string text = q->name + o->name;
            if (b) text = b->name + "," + a->name + "-" + text;
            o->AttachSubstituent(*q, "", false);
            o->AttachSubstituent(copy, "", false);
            o->DropTildeLocant();
            o->name = text;
            for (LigandNode* n : {q, b, a})
                if (n) Remove(n);
            o->type = kTypeRoot;
            o->subtype = kSubRoot;
            changed = true;
            continue;
        }
        o = ReplaceByAlternative(o);
    }
}
