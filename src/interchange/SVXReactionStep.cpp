/*
 * Moves the lists of a reaction step between the object and its two stored forms, binary records
 * and XML attributes. One table ties each ID list's tag to the member that holds it, and the read
 * and write methods go through that table; the atom map, being pairs, is handled beside it. Other
 * tags go to SVXObject, whose own properties are also written first.
 */
#include "interchange/SVXReactionStep.h"

#include <stdexcept>
#include <string>

#include "interchange/SVXDataSink.h"
#include "interchange/SVXIDList.h"
#include "interchange/SVXMLForm.h"
#include "interchange/SVXPropertyReader.h"

namespace P = SVXProp;

namespace {

// The ID lists of a step with the word their messages use.
struct StepList {
    uint16_t tag;
    std::vector<int32_t> SVXReactionStep::*list;
    const char* word;
};

// The row order is the order of writing in both binary and XML. A row added here is picked up by
// the readers and writers without other changes.
const StepList kLists[] = {
    {P::ReactionStepReactants, &SVXReactionStep::ReactionStepReactants, "reactants"},
    {P::ReactionStepProducts, &SVXReactionStep::ReactionStepProducts, "products"},
    {P::ReactionStepPlusses, &SVXReactionStep::ReactionStepPlusses, "plusses"},
    {P::ReactionStepArrows, &SVXReactionStep::ReactionStepArrows, "arrows"},
};

// Null means the tag is not one of the ID lists; the readers then try the atom map.
const StepList* FindList(uint16_t tag)
{
    for (const StepList& entry : kLists) {
        if (entry.tag == tag)
            return &entry;
    }
    return nullptr;
}

void ReadIDList(SVXPropertyReader& in, const char* word, std::vector<int32_t>& list)
{
    // Whole IDs only: 12 bytes give three, 10 bytes throw before the old list is touched. The
    // check also lets the loop end exactly at Left() == 0.
    if (in.Length() % 4 != 0)
        throw std::runtime_error(std::string("Bad ") + word + " attribute");
    list.clear();
    while (in.Left() > 0) {
        int32_t id = in.INT32();
        if (id < 0)
            throw std::runtime_error(std::string("Illegal obj# in ") + word + " map");
        list.push_back(id);
    }
}

void ReadAtomMap(SVXPropertyReader& in, std::vector<SVXReactionStep::AtomPair>& map)
{
    if (in.Length() % 8 != 0)
        throw std::runtime_error("Bad atom-atom map attribute");
    map.clear();
    while (in.Left() > 0) {
        // Two statements fix the reading order; as arguments of one call the two reads could run
        // in either order.
        int32_t reactant = in.INT32();
        int32_t product = in.INT32();
        if (reactant < 0 || product < 0)
            throw std::runtime_error("Illegal obj# in atom-atom map");
        map.emplace_back(reactant, product);
    }
}

// Each ID after a blank, so the value begins with one.
std::string SpacedList(const std::vector<int32_t>& values)
{
    std::string text;
    for (int32_t value : values)
        text += ' ' + std::to_string(value);
    return text;
}

}  // namespace

std::unique_ptr<SVXObject> SVXReactionStep::Clone() const
{
    // The copy constructor is protected, so std::make_unique could not call it; a member can.
    return std::unique_ptr<SVXObject>(new SVXReactionStep(*this));
}

void SVXReactionStep::ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length)
{
    SVXPropertyReader in(source, *this, tag, length);
    if (const StepList* entry = FindList(tag)) {
        ReadIDList(in, entry->word, this->*entry->list);
        return;
    }
    if (tag == P::ReactionStepAtomMap) {
        ReadAtomMap(in, ReactionStepAtomMap);
        return;
    }
    SVXObject::ReadBinaryProperty(source, tag, length);
}

void SVXReactionStep::WriteBinaryProperties(SVXDataSink& sink) const
{
    SVXObject::WriteBinaryProperties(sink);
    for (const StepList& entry : kLists)
        SVXPutINT32List(sink, entry.tag, this->*entry.list);
    if (!ReactionStepAtomMap.empty()) {
        sink.PutTag(P::ReactionStepAtomMap);
        // Two 4-byte IDs a pair: three pairs make a length of 24.
        sink.PutLength(8 * ReactionStepAtomMap.size());
        for (const AtomPair& pair : ReactionStepAtomMap) {
            sink.PutUINT32(static_cast<uint32_t>(pair.first));
            sink.PutUINT32(static_cast<uint32_t>(pair.second));
        }
    }
}

void SVXReactionStep::WriteXMLAttributes(std::ostream& out) const
{
    SVXObject::WriteXMLAttributes(out);
    for (const StepList& entry : kLists) {
        const std::vector<int32_t>& list = this->*entry.list;
        if (!list.empty())
            SVXWriteAttribute(out, SVXTagToAttributeName(entry.tag), SpacedList(list));
    }
    if (!ReactionStepAtomMap.empty()) {
        // Pairs are flattened, reactant first: (3, 7) and (4, 8) become " 3 7 4 8".
        std::vector<int32_t> flat;
        for (const AtomPair& pair : ReactionStepAtomMap) {
            flat.push_back(pair.first);
            flat.push_back(pair.second);
        }
        SVXWriteAttribute(out, SVXTagToAttributeName(P::ReactionStepAtomMap), SpacedList(flat));
    }
}

void SVXReactionStep::ReadXMLAttribute(uint16_t tag, const std::string& text)
{
    if (const StepList* entry = FindList(tag)) {
        this->*entry->list = SVXParseINT32List(text);
        return;
    }
    if (tag == P::ReactionStepAtomMap) {
        std::vector<int32_t> numbers = SVXParseINT32List(text);
        ReactionStepAtomMap.clear();
        // The bound keeps both indexes in range, so an odd last number is dropped: five numbers
        // give two pairs.
        for (size_t i = 0; i + 1 < numbers.size(); i += 2)
            ReactionStepAtomMap.emplace_back(numbers[i], numbers[i + 1]);
        return;
    }
    SVXObject::ReadXMLAttribute(tag, text);
}
