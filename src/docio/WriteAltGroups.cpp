// Named alternative groups as interchange records: the title as a text child, the two boxes,
// and, when the alternatives check out, their valence and each alternative's objects.
#include <algorithm>
#include <set>

#include "docio/DocumentWriting.h"
#include "text/SVAltGroup.h"
#include "interchange/SVXTags.h"

// Takes from w the groups lying directly in the container, and removes from w everything it has
// written, so that the caller does not write those objects a second time.
void SVXDocumentWriter::WriteAltGroups(std::vector<SVObject*>& w, SVObject* container) {
    std::vector<SVAltGroup*> groups;
    for (SVObject* object : w)
        if (auto* group = dynamic_cast<SVAltGroup*>(object); group && group->Parent() == container)
            groups.push_back(group);
    std::set<SVObject*> written;
    for (SVAltGroup* group : groups) {
        // A group may already have gone out as a member of an earlier group's alternative.
        if (written.count(group)) continue;
        written.insert(group);
        records_.BeginObject(SVXObj::NamedAlternativeGroup, static_cast<uint32_t>(PageID(group)));
        WriteText(*group, SVXObj::Text, true);
        DRect bounds;
        records_.WriteRect(SVXProp::BoundingBox, group->GetBounds(bounds));
        records_.WriteRect(SVXProp::GroupFrame, group->ContentBox());
        records_.WriteRect(SVXProp::TextFrame, group->TitleBox());
        const AltGroupMembers members(group);
        // When the check fails, the record holds only the title and boxes, and the members stay in
        // w.
        if (members.status == 0) {
            records_.WriteInt16(SVXProp::Valence, members.valence);
            members.ForEach([&](const SVObjectSet& fragment) -> int16_t {
                // The alternative's objects of the write set, with the fragments that hold them.
                std::vector<SVObject*> alternative;
                for (SVObject* object : w) {
                    // An object found in two alternatives is written with the first one only.
                    if (written.count(object)) continue;
                    const bool member = fragment.count(object) != 0;
                    // Only a fragment that is the direct parent of a member counts.
                    const bool holder = object->IsFragment() &&
                                        std::any_of(fragment.begin(), fragment.end(),
                                                    [&](SVObject* o) { return o->Parent() == object; });
                    if (member || holder) alternative.push_back(object);
                }
                // Marked before the nested write, so the marks do not depend on what that call
                // does with the list.
                written.insert(alternative.begin(), alternative.end());
                WriteObjectSet(alternative, container);
                return 0;
            });
        }
        records_.EndObject();
    }
    w.erase(std::remove_if(w.begin(), w.end(), [&](SVObject* o) { return written.count(o) != 0; }), w.end());
}
