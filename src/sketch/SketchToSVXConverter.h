// Turns a read sketch into an interchange document with one page: molecules
// become fragments or groups of nodes and bonds, and the collected pen, bond
// and margin values become the document's drawing settings.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "interchange/SVXDocument.h"
#include "sketch/MDLSketchObj.h"

class SVXNode;
class SVXBond;
class SVXPage;
class SVXGraphic;
class SVXCurve;
class SVXText;
class SVXGraphicObject;
class MDLSketchFont;
struct SketchParsedText;
struct SVXStyleRun;

// What an atom leaves for the label pass.
struct AtomLabelEntry {
    SVXNode* node = nullptr;
    std::string labelText;
    const MDLSketchFont* font = nullptr;
    int32_t color = -1;
    int32_t valence = -1;
    int32_t displayFlags = 0;
    int32_t hydrogenDisplay = 0;
    std::vector<const MDLSketchObj*> attachments;
    bool lowAttachment = false;
    int32_t rGroupNumber = -1;
};

class SketchToSVXConverter {
public:
    // Performs the whole conversion.
    explicit SketchToSVXConverter(const MDLSketchFile& file);

    // The finished document; the caller owns it.
    std::unique_ptr<SVXDocument> TakeDocument() { return std::move(document_); }

    static int32_t ToSVXCoordinate(double value);
    int32_t ColorIndexForRecord(const MDLSketchObj* record);
    int32_t FontIdForName(const std::string& name);
    int32_t FontIdForRecord(const MDLSketchObj* record);

    const std::vector<AtomLabelEntry>& LabelEntries() const { return labelEntries_; }

private:
    // Object index of a record list to its object-start record.
    using IndexMap = std::vector<const MDLSketchObj*>;
    struct AttachSlots {
        SVXNode* slot[2] = {nullptr, nullptr};
    };

    uint32_t NextID() { return ++lastID_; }
    void ConvertMolecule(const MDLSketchObj& mol);
    bool ConvertObjectList(SVXObject& container, const MDLSketchObj& list, bool topLevel);
    void ConvertContainer(SVXObject& container, const MDLSketchObj& object);
    std::unique_ptr<SVXNode> ConvertAtom(const MDLSketchObj& atom, const IndexMap& index, AttachSlots& slots);
    std::unique_ptr<SVXBond> ConvertBond(const MDLSketchObj& bond, const IndexMap& index);
    bool ConvertStructureGroup(SVXObject& container, const MDLSketchObj& group, const IndexMap& index);
    void AddAttachmentPoints(SVXObject& container, const AttachSlots& slots);
    std::unique_ptr<SVXGraphic> ConvertGraphic(const MDLSketchObj& object, int32_t kind);
    std::unique_ptr<SVXCurve> ConvertCurve(const MDLSketchObj& object, int32_t kind);
    bool IsBoldPen(int32_t width);
    // The text "R" and the number of an R-group label object, or null.
    std::unique_ptr<SVXText> ConvertRGroupLabel(const MDLSketchObj& object);
    bool ConvertBracketGroup(const MDLSketchObj& group, const IndexMap& index, const MDLSketchObj* attachments);
    // A graphic or curve made from an object-start record, or null.
    std::unique_ptr<SVXGraphicObject> ConvertDrawing(const MDLSketchObj& object);
    // A text object from its edit-text record, or null (no edit text, or a rich text that is not one).
    std::unique_ptr<SVXText> ConvertText(const MDLSketchObj& object);
    void ParseBigEndianText(const std::string& data, int32_t color, SketchParsedText& out);
    void ParseLittleEndianText(const std::string& data, int32_t color, SketchParsedText& out);
    bool ParseRichText(const std::string& data, int32_t color, SketchParsedText& out);
    static void ApplyControlWords(const std::string& token, const std::map<int32_t, int32_t>& fonts,
                                  SVXStyleRun* style);
    void ApplySettings();
    // The label pass over the atom label entries.
    void LabelAtoms();
    void LabelAtom(AtomLabelEntry& entry);
    void ExpandIntoFragment(SVXNode& node);
    void AddReactionStep();
    // The R-group number of a named alternative group made from a "mol" object, from its R-group
    // label, so that the R-group atoms of that number can name the group.
    void NoteRGroup(const SVXObject& group, const MDLSketchObj& mol);
    void LinkRGroupAtoms();
    SVXObject* Converted(const IndexMap& index, int32_t objectIndex) const;
    bool RemoveLabelEntry(const SVXNode* node);

    std::unique_ptr<SVXDocument> document_;
    SVXPage* page_ = nullptr;
    uint32_t lastID_ = 1;
    std::map<const MDLSketchObj*, SVXObject*> objectMap_;
    std::map<int32_t, std::vector<int32_t>> atomMapNumbers_;
    std::vector<AtomLabelEntry> labelEntries_;
    std::vector<int32_t> marginWidths_, hashSpacings_, bondSpacings_, penWidths_;
    uint16_t charset_ = 1252;
    SketchEncoding encoding_ = SketchEncoding::BinaryLittleEndian; // the file's own, for its records' data
    bool alternateStereo_ = false;
    std::map<int32_t, uint32_t> rGroupIDs_;                  // R-group number -> group object ID
    std::vector<std::pair<SVXNode*, int32_t>> rGroupAtoms_; // atoms standing for an R-group
};

// The sketch as an interchange document (owned by the caller).
std::unique_ptr<SVXDocument> ConvertSketchToSVX(const MDLSketchFile& file);
