// SVXReactionStep: one step of a reaction scheme, naming by object ID its
// reactants, products, plus signs and arrows, and mapping reactant atoms to
// product atoms.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "interchange/SVXObject.h"
#include "interchange/SVXTags.h"

class SVXReactionStep : public SVXObject {
public:
    // (reactant atom ID, product atom ID).
    using AtomPair = std::pair<int32_t, int32_t>;

    explicit SVXReactionStep(uint32_t id) : SVXObject(SVXObj::ReactionStep, id) {}

    void ReadBinaryProperty(SVXDataSource& source, uint16_t tag, size_t length) override;
    void WriteBinaryProperties(SVXDataSink& sink) const override;
    const char* XMLElementName() const override { return "step"; }
    void WriteXMLAttributes(std::ostream& out) const override;
    std::unique_ptr<SVXObject> Clone() const override;
    void ReadXMLAttribute(uint16_t tag, const std::string& text) override;

    std::vector<int32_t> ReactionStepReactants;
    std::vector<int32_t> ReactionStepProducts;
    std::vector<int32_t> ReactionStepPlusses;
    std::vector<int32_t> ReactionStepArrows;
    std::vector<AtomPair> ReactionStepAtomMap;

protected:
    SVXReactionStep(const SVXReactionStep&) = default;
};
