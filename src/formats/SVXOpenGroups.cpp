#include "formats/SVXOpenGroups.h"

#include <vector>

#include "interchange/SVXDocument.h"
#include "interchange/SVXObject.h"
#include "interchange/SVXTags.h"

namespace {

// The fragments inside the groups among object's children, groups within groups too.
void GroupedFragments(const SVXObject& object, std::vector<const SVXObject*>& out) {
    for (const auto& entry : object.FindChildrenByTag(SVXObj::Group)) {
        for (const auto& fragment : entry.second->FindChildrenByTag(SVXObj::Fragment))
            out.push_back(fragment.second.get());
        GroupedFragments(*entry.second, out);
    }
}

// A copied fragment's bonds still name the nodes of the fragment it was copied from: every
// fragment of a copied tree joins its bonds to its own nodes, as after reading.
void JoinCopiedBonds(SVXObject& object) {
    for (const auto& entry : object.ChildRange()) {
        JoinCopiedBonds(*entry.second);
        if (entry.second->GetTag() == SVXObj::Fragment) entry.second->FinishReading();
    }
}

} // namespace

std::unique_ptr<SVXDocument> SVX_WithGroupsOpened(const SVXDocument& document) {
    bool grouped = false;
    for (const auto& page : document.FindChildrenByTag(SVXObj::Page)) {
        std::vector<const SVXObject*> fragments;
        GroupedFragments(*page.second, fragments);
        grouped = grouped || !fragments.empty();
    }
    if (!grouped) return nullptr;
    std::unique_ptr<SVXObject> opened = document.Clone();
    for (const auto& page : opened->FindChildrenByTag(SVXObj::Page)) {
        std::vector<const SVXObject*> fragments;
        GroupedFragments(*page.second, fragments);
        for (const SVXObject* fragment : fragments)
            page.second->AddChild(fragment->Clone());
    }
    JoinCopiedBonds(*opened);
    return std::unique_ptr<SVXDocument>(static_cast<SVXDocument*>(opened.release()));
}
