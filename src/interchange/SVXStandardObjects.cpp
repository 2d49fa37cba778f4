/*
 * Turns an object tag into a new object of the matching class and offers that mapping to a
 * factory. SVXRegisterStandardObjects builds one constant map in which every listed tag leads to
 * the same function, SVXCreateStandardObject, whose switch on the tag then picks the class. The
 * tag list and the switch have to name the same tags, and nothing checks this when the code is
 * compiled.
 */
#include "interchange/SVXStandardObjects.h"

#include <map>
#include <stdexcept>

#include "interchange/SVXBorder.h"
#include "interchange/SVXCurve.h"
#include "interchange/SVXAltGroup.h"
#include "interchange/SVXBond.h"
#include "interchange/SVXBracketedGroup.h"
#include "interchange/SVXDocument.h"
#include "interchange/SVXFragment.h"
#include "interchange/SVXNode.h"
#include "interchange/SVXEmbeddedObject.h"
#include "interchange/SVXGraphic.h"
#include "interchange/SVXObjectDefinition.h"
#include "interchange/SVXObjectFactory.h"
#include "interchange/SVXObjectTag.h"
#include "interchange/SVXPage.h"
#include "interchange/SVXReactionStep.h"
#include "interchange/SVXSequence.h"
#include "interchange/SVXSpectrum.h"
#include "interchange/SVXTable.h"
#include "interchange/SVXTags.h"
#include "interchange/SVXText.h"

namespace {

// The object tags that have a class, in registration order. Other kinds are
// read as unknown objects, keeping all their properties and children.
const uint16_t kStandardTags[] = {
    SVXObj::Document, SVXObj::Page, SVXObj::Text, SVXObj::ObjectDefinition,
    SVXObj::Group, SVXObj::Fragment, SVXObj::Node, SVXObj::Bond, SVXObj::NamedAlternativeGroup,
    SVXObj::ReactionStep, SVXObj::ObjectTag, SVXObj::BracketedGroup, SVXObj::BracketAttachment,
    SVXObj::CrossingBond,
    SVXObj::Graphic, SVXObj::Curve, SVXObj::Border, SVXObj::Table, SVXObj::Splitter, SVXObj::TemplateGrid,
    SVXObj::Sequence, SVXObj::CrossReference, SVXObj::EmbeddedObject, SVXObj::Spectrum,
};

}  // namespace

// The caller owns the new object, and id goes to its constructor unchanged.
std::unique_ptr<SVXObject> SVXCreateStandardObject(uint16_t tag, uint32_t id)
{
    // A new class needs a case here and an entry in kStandardTags. With the case alone, the
    // registration below leaves the tag out; with the entry alone, creating such an object ends in
    // the exception of the default case.
    switch (tag) {
    case SVXObj::Document: return std::make_unique<SVXDocument>(id);
    case SVXObj::Page: return std::make_unique<SVXPage>(id);
    case SVXObj::Text: return std::make_unique<SVXText>(id);
    case SVXObj::ObjectDefinition: return std::make_unique<SVXObjectDefinition>(id);
    case SVXObj::Group: return std::make_unique<SVXGroup>(id);
    case SVXObj::Fragment: return std::make_unique<SVXFragment>(id);
    case SVXObj::Node: return std::make_unique<SVXNode>(id);
    case SVXObj::Bond: return std::make_unique<SVXBond>(id);
    case SVXObj::NamedAlternativeGroup: return std::make_unique<SVXNamedAlternativeGroup>(id);
    case SVXObj::ReactionStep: return std::make_unique<SVXReactionStep>(id);
    case SVXObj::ObjectTag: return std::make_unique<SVXObjectTag>(id);
    case SVXObj::BracketedGroup: return std::make_unique<SVXBracketedGroup>(id);
    case SVXObj::BracketAttachment: return std::make_unique<SVXBracketAttachment>(id);
    case SVXObj::CrossingBond: return std::make_unique<SVXCrossingBond>(id);
    case SVXObj::Graphic: return std::make_unique<SVXGraphic>(id);
    case SVXObj::Curve: return std::make_unique<SVXCurve>(id);
    case SVXObj::Border: return std::make_unique<SVXBorder>(id);
    case SVXObj::Table: return std::make_unique<SVXTable>(id);
    case SVXObj::Splitter: return std::make_unique<SVXSplitter>(id);
    case SVXObj::TemplateGrid: return std::make_unique<SVXTemplateGrid>(id);
    case SVXObj::Sequence: return std::make_unique<SVXSequence>(id);
    case SVXObj::CrossReference: return std::make_unique<SVXCrossReference>(id);
    case SVXObj::EmbeddedObject: return std::make_unique<SVXEmbeddedObject>(id);
    case SVXObj::Spectrum: return std::make_unique<SVXSpectrum>(id);
    // All tags in kStandardTags have a case, so a registered tag does not get here; a direct call
    // with another tag does.
    default: throw std::logic_error("Unrecognized tag in SVXCreateStandardObject");
    }
}

void SVXRegisterStandardObjects(SVXObjectFactory& factory)
{
    // Every read makes a factory: the table is made once and shared.
    static const std::map<uint16_t, SVXCreator> table = [] {
        // The lambda runs on the first call only, even when several threads arrive together, and
        // the finished map is const and lives until the program ends.
        std::map<uint16_t, SVXCreator> creators;
        // try_emplace keeps the first entry of a repeated tag, and the map sorts by tag, so the
        // order of kStandardTags does not change the result.
        for (uint16_t tag : kStandardTags)
            creators.try_emplace(tag, SVXCreateStandardObject);
        return creators;
    }();
    factory.AddSharedTypes(table);
}
