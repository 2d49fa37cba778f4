/*
 * Gives the selected atoms number texts and tags, one connected structure at a time. The last
 * number given, with its style runs, is kept in one static record that is read to find the next
 * number and rewritten after each atom. A structure either goes on from that record or counts up
 * from 1, depending on whether the record's text is visible in it.
 */
#include "graphics/AtomNumbers.h"

#include <algorithm>
#include <deque>
#include <set>

#include "document/SVAtom.h"
#include "document/SVBond.h"
#include "document/SVDrawing.h"
#include "document/SVSettings.h"
#include "graphics/Indicators.h"
#include "graphics/SVObjectTag.h"
#include "graphics/portable/AtomNumberText.h"

namespace {

constexpr int16_t kSymbolFont = 7;

// The atoms joined to the atom through bonds, in ascending object ID.
std::vector<SVAtom*> StructureOf(SVAtom* start) {
    // The set is both the visited mark and the result: an atom is queued only when its insertion
    // succeeds, so rings end the walk. Its order is by address, hence the sort by ID, which makes
    // the numbering repeatable.
    std::set<SVAtom*> seen{start};
    std::deque<SVAtom*> queue{start};
    while (!queue.empty()) {
        SVAtom* atom = queue.front();
        queue.pop_front();
        for (SVBond* bond : atom->bonds)
            if (SVAtom* other = bond->OtherAtom(atom); other && seen.insert(other).second) queue.push_back(other);
    }
    std::vector<SVAtom*> atoms(seen.begin(), seen.end());
    std::sort(atoms.begin(), atoms.end(), [](const SVAtom* a, const SVAtom* b) { return a->ID() < b->ID(); });
    return atoms;
}

SVObjectTag* NumberTag(const SVAtom* atom) {
    return SVObjectTag::Of(atom->FindTag("number"));
}

} // namespace

LastAtomNumber& ObjectTag_LastAtomNumber() {
    static LastAtomNumber last;
    return last;
}

std::string ObjectTag_NextAtomNumber() {
    const LastAtomNumber& last = ObjectTag_LastAtomNumber();
    // Only the first style run decides this; a last number without runs counts as not symbol.
    const bool symbol = !last.runs.empty() && last.runs.front().font == kSymbolFont;
    return ObjectTag_NextAtomNumber(last.text, symbol);
}

void ObjectTag_RememberAtomNumber(const SVObjectTag& tag) {
    ObjectTag_LastAtomNumber() = LastAtomNumber{tag.Characters(), tag.StyleRuns()};
}

void ObjectTag_ShowAtomNumbers(const SVObjectSet& objects) {
    std::vector<SVAtom*> pending;
    for (SVObject* object : objects)
        if (auto* atom = dynamic_cast<SVAtom*>(object)) pending.push_back(atom);
    // Kept apart from the pending list, which shrinks as structures are done, because each atom of
    // a structure is tested against the full selection.
    const std::set<SVAtom*> selected(pending.begin(), pending.end());
    LastAtomNumber& last = ObjectTag_LastAtomNumber();
    bool goOn = true;
    while (!pending.empty()) {
        const std::vector<SVAtom*> structure = StructureOf(pending.front());
        std::set<std::string> shown;
        for (SVAtom* atom : structure)
            if (SVObjectTag* tag = NumberTag(atom); tag && tag->IsVisible()) shown.insert(atom->numberText);
        // Once false, this stays false for the structures that follow in the same call; each of
        // them starts its own counter at 1.
        if (!shown.count(last.text)) goOn = false;
        int32_t counter = 1;
        for (SVAtom* atom : structure) {
            if (!selected.count(atom)) continue;
            // When numbering goes on, an atom that already has a tag loses it, so that the test
            // below gives it a fresh number.
            if (goOn && NumberTag(atom)) atom->AttachTag("number", nullptr, false);
            if (!NumberTag(atom)) {
                const std::string candidate = goOn ? ObjectTag_NextAtomNumber() : std::string();
                if (!candidate.empty()) {
                    atom->SetNumberText(candidate);
                } else {
                    // An atom that still has a number text keeps it. Otherwise the counter skips
                    // the numbers shown: with "2" shown, three new atoms get "1", "3" and "4".
                    while (atom->numberText.empty()) {
                        const std::string text = std::to_string(counter);
                        if (!shown.count(text))
                            atom->SetNumberText(text);
                        else
                            ++counter;
                    }
                    // The runs belonged to the earlier number, so they must not style tags of a
                    // new count.
                    last.runs.clear();
                }
                if (SVObjectTag* tag = Object_CreateOrUpdateTag(*atom, nullptr, "number", atom->numberText);
                    tag && !last.runs.empty())
                    tag->SetStyleRuns(last.runs);
                // Updated per atom, since the next candidate is worked out from this text.
                last.text = atom->numberText;
            }
            atom->SetSetting(SVSettingId::ShowAtomNumber, SVSettingValue::FromInt(1));
            // Selected atoms that kept their tag use up a count too.
            ++counter;
        }
        // The whole structure leaves the list, including the atom it was found from, so each round
        // shortens the list and the loop ends.
        std::erase_if(pending, [&](SVAtom* atom) { return std::find(structure.begin(), structure.end(), atom) != structure.end(); });
    }
}
