// The converter facade.
#include "nametostructure/NameToStructure.h"

#include "core/kvMolecule.h"
#include "nametostructure/NameConverter.h"

NameToStructure::NameToStructure() : m_engine(std::make_unique<nomConverter>()) {}
// Defined here because the header only forward-declares nomConverter, and unique_ptr needs the
// complete type to delete the engine.
NameToStructure::~NameToStructure() = default;

std::unique_ptr<NameToStructure> NameToStructure::Create() { return std::make_unique<NameToStructure>(); }

bool NameToStructure::LoadLexicon(const std::string& path) { return m_engine->LoadLexicon(path); }

std::unique_ptr<kvMolecule> NameToStructure::Convert(const std::string& name, std::string& message, bool layout,
                                                     bool verbose, bool qualifiers) {
    // Before a successful load the engine is not asked to convert: the caller gets null, and the
    // text replaces whatever message held.
    if (!m_engine->IsLoaded()) {
        message = "Lexicon must be loaded";
        return nullptr;
    }
    return m_engine->ConvertName(name, message, layout, verbose, qualifiers);
}
