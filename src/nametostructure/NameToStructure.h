// NameToStructure: the facade of the name-to-structure converter that the
// name-to-structure command holds: create, load the lexicon, convert names,
// destroy.
#pragma once

#include <memory>
#include <string>

class kvMolecule;
class nomConverter;

class NameToStructure {
public:
    // Allocates the engine, with empty tables.
    NameToStructure();
    ~NameToStructure();
    NameToStructure(const NameToStructure&) = delete;
    NameToStructure& operator=(const NameToStructure&) = delete;

    static std::unique_ptr<NameToStructure> Create();
    static void Destroy(std::unique_ptr<NameToStructure> converter) { converter.reset(); }

    // True when both tables of the lexicon file were read.
    bool LoadLexicon(const std::string& path);
    // A new molecule owned by the caller, or none; message gets
    // "Lexicon must be loaded" before a successful load, otherwise the
    // conversion's message on failure and on cautions.
    std::unique_ptr<kvMolecule> Convert(const std::string& name, std::string& message, bool layout, bool verbose,
                                        bool qualifiers);

    nomConverter& Engine() { return *m_engine; }

private:
    std::unique_ptr<nomConverter> m_engine;
};
