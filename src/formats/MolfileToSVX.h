// MolfileToSVX: turns a molfile, R-group file or reaction file model into a
// new interchange document (one page, one fragment per connection table).
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "formats/MolfileModel.h"
#include "interchange/SVXTypes.h"

class SVXBond;
class SVXDocument;
class SVXFragment;
class SVXNamedAlternativeGroup;
class SVXNode;
class SVXObject;
class SVXPage;

// The caller owns the returned documents.
std::unique_ptr<SVXDocument> Molfile_MakeSVXDocument(const MDLMolFile& molfile);
std::unique_ptr<SVXDocument> Rxnfile_MakeSVXDocument(const MDLRxnFile& rxn);

class MolfileToSVX {
public:
    explicit MolfileToSVX(SVXPage& page, std::map<int32_t, std::vector<int32_t>>* mappingCollector = nullptr)
        : m_page(page), m_collector(mappingCollector)
    {
    }

    // Converts a molfile (its R-groups first) into a new fragment on the page.
    void ConvertMolfile(const MDLMolFile& molfile);
    // Called back by MDLMolFile::ConvertRGroups.
    void ConvertRGroupsOf(const MDLMolFile& molfile);
    // The ID the next object will receive.
    uint32_t PeekNextID() const { return m_lastID + 1; }
    uint32_t NextID() { return ++m_lastID; }

private:
    // Molfile units to interchange positions for one connection table.
    struct Frame {
        double minX = 0, maxX = 0, minY = 0, maxY = 0, scale = 30.0;
        SVXPoint Map(double x, double y) const;
    };
    struct TableContext {
        const MDLConnTab* table = nullptr;
        SVXFragment* fragment = nullptr;
        Frame frame;
        std::vector<SVXNode*> nodes; // by atom number - 1
        std::vector<SVXObject*> bonds;
        std::vector<bool> aromaticHydrogen; // by atom number - 1: an aromatic nitrogen's hydrogen
    };

    void ConvertTable(TableContext& c, const MDLConnTab& table, SVXObject& parent, bool root);
    static Frame FrameOf(const MDLConnTab& table);
    void ConvertAtom(TableContext& c, int32_t number);
    void SetAtomProperties(TableContext& c, SVXNode& node, const MDLAtom& atom);
    void ConvertBond(TableContext& c, int32_t number);
    void ConvertSGroup(TableContext& c, const MDLSGroup& group);
    void ConvertSuperatom(TableContext& c, const MDLSGroup& group);
    void ConvertBrackets(TableContext& c, const MDLSGroup& group);
    void AddAttachmentPoints(TableContext& member);
    SVXBond* AddBond(SVXFragment& fragment, SVXNode* begin, SVXNode* end);

    SVXPage& m_page;
    std::map<int32_t, std::vector<int32_t>>* m_collector;
    uint32_t m_lastID = 0;
    // The R-group objects of the molfile being converted, with the file's numbers.
    std::vector<std::pair<int32_t, SVXNamedAlternativeGroup*>> m_rgroups;
};
