// Building a sketch from an interchange document: the builder that fills an
// MDLSketchFile with records for the drawing of the document's first page,
// and the export entry that writes such a sketch as bytes.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "interchange/SVXDocument.h"
#include "sketch/MDLSketchObj.h"
#include "sketch/MDLSketchRecords.h"

class SVXNode;
class SVXBond;
class SVXText;
class SVXGraphic;
class SVXCurve;
class SVXBracketedGroup;
class SVXGraphicObject;

// Lives only while MDLSketchFile's building constructor runs.
class SketchBuilder {
public:
    SketchBuilder(MDLSketchFile& target, const SVXObject& root);

    // The R-group number of a key: keys are numbered 1, 2, ... in the order
    // they are first registered; a null record is filled in later.
    int32_t RegisterRGroup(uint32_t key, MDLSketchObj* record);

    // Interchange lengths (16.16 points) in sketch units (tenths of a point).
    static double ToSketchLength(int32_t value) { return value * 10.0 / 65536.0; }
    static int32_t Truncated(double value);
    // Where a converted length is stored as an integer it is rounded to the
    // nearest unit, so that a value read from a sketch (scaled by 6553.6 and
    // truncated) is written back unchanged.
    static int32_t Rounded(double value);

private:
    using IDMap = std::map<uint32_t, int32_t>;
    using NumberMap = std::map<int32_t, MDLSketchObj*>;
    using FragmentMap = std::vector<std::pair<const SVXObject*, MDLSketchObj*>>;
    // The state of one container walk.
    struct Walk {
        IDMap numbers;
        NumberMap objects;
        FragmentMap fragments;
        std::vector<const SVXNode*> connectionPoints;
        std::vector<const SVXNode*> linkNodes;
        MDLSketchWord* counter = nullptr;
        // Gives the object the counter's value as its number.
        int32_t Number(MDLSketchObj* object);
    };

    // Container walk.
    void WalkContainer(const SVXObject& container, MDLSketchObj& target, MDLSketchWord& counter, int32_t depth);
    void AddRGroupLabel(const SVXObject& container, MDLSketchObj& target, Walk& walk);
    void AddAbbreviationGroup(const SVXObject& container, MDLSketchObj& target, Walk& walk);
    void AddLinkGroups(MDLSketchObj& target, Walk& walk);
    void AddNestedContainers(const SVXObject& container, MDLSketchObj& target, Walk& walk, int32_t depth);
    void AddReactionLinks(Walk& walk);
    // A nested sketch ("$BegSketch:" with its counter) and its counter.
    static std::unique_ptr<MDLSketchObj> NestedSketch(MDLSketchWord*& counter, int32_t start = 0);

    // Atoms and bonds.
    bool ConvertNode(const SVXNode& node, MDLSketchObj& atom, const SVXObject& container, Walk& walk, int32_t depth);
    bool ConvertAtomProperties(const SVXNode& node, MDLSketchObj& atom, int32_t nodeType, const std::string& label);
    void ConvertLongElementList(const SVXNode& node, MDLSketchObj& atom, const SVXObject& container);
    void ConvertAnonymousAlternatives(const SVXNode& node, MDLSketchObj& atom, int32_t depth);
    void ConvertLabelOrAbbreviation(const SVXNode& node, MDLSketchObj& atom, Walk& walk, int32_t depth);
    void AddCommonAtomEnd(const SVXNode& node, MDLSketchObj& atom, const SVXObject& container);
    bool ConvertBond(const SVXBond& bond, MDLSketchObj& object, Walk& walk);
    void ApplyDativeCharges(MDLSketchObj* first, MDLSketchObj* second, int32_t& bondType);
    // The position an atom is written at: its own, else its container's.
    std::optional<SVXPoint> AtomPosition(const SVXNode& node, const SVXObject& container) const;

    // Texts, graphics and curves.
    void ConvertText(const SVXText& text, MDLSketchObj& target);
    void ConvertGraphic(const SVXGraphic& graphic, MDLSketchObj& target);
    void ConvertCurve(const SVXCurve& curve, MDLSketchObj& target);
    struct ShapeFlags {
        bool bold = false, dashed = false, filled = false, shaded = false, noFill = false;
    };
    std::unique_ptr<MDLSketchObj> ConvertSymbol(const SVXGraphic& graphic);
    void AddLineArrow(const SVXGraphic& graphic, MDLSketchObj& object, int32_t penWidth, ShapeFlags& flags);
    void AddArc(const SVXGraphic& graphic, MDLSketchObj& object, ShapeFlags& flags);
    bool AddOval(const SVXGraphic& graphic, MDLSketchObj& object, ShapeFlags& flags);
    void AddShapeTail(std::unique_ptr<MDLSketchObj> object, const SVXGraphicObject& source, const ShapeFlags& flags,
                      MDLSketchObj& target);

    // Bracketed groups.
    struct GroupBody {
        std::unique_ptr<MDLSketchObj> group;
        std::unique_ptr<MDLSketchSGroupNewAtch> attachments;
        std::unique_ptr<MDLSketchCountedPointPairs> brackets;
        std::vector<uint32_t> graphics;
        int32_t width = 10, style = 0, type = 0;
        bool found = false;
    };
    static int32_t WrittenGroupType(const SVXBracketedGroup& group);
    GroupBody StartGroupBody(const SVXBracketedGroup& group);
    bool AddBracketGraphic(GroupBody& body, uint32_t graphicID);
    void FinishGroupBody(GroupBody& body, const SVXBracketedGroup& group, int32_t nestLevel);
    void ConvertPageBracketedGroup(MDLSketchObj& target, const SVXBracketedGroup& group, MDLSketchWord* counter,
                                   int32_t nestLevel, int32_t depth);
    void ConvertBracketedGroup(MDLSketchObj& target, const SVXBracketedGroup& group, Walk& walk, int32_t nestLevel,
                               int32_t depth);

    // The three passes after building.
    void AddRGroupMemberChains();
    void AddDefaultReactionAttachments();
    void LayOutRGroups();

    // Document values.
    std::unique_ptr<MDLSketchColor> ColorRecord(int32_t code, int32_t index) const;
    std::unique_ptr<MDLSketchFont> LabelFontRecord() const;
    std::string FontName(uint16_t fontID) const;
    int32_t LineWidth() const;
    int32_t BoldWidth() const;
    int32_t HashSpacing() const;
    int32_t MarginWidth() const;
    int32_t BondLength() const;
    int32_t BondSpacing() const;

    MDLSketchFile& target_;
    MDLSketchWord* topCounter_ = nullptr;
    const SVXDocument* document_ = nullptr;
    const SVXObject* page_ = nullptr;
    std::vector<uint32_t> reactionComponents_;
    std::map<uint32_t, int32_t> atomMapNumbers_;
    std::vector<std::pair<uint32_t, MDLSketchObj*>> rGroups_;
    std::vector<MDLSketchObj*> layoutList_;
    std::set<uint32_t> consumedGraphics_;
    std::set<uint32_t> consumedFragments_;
};

// The drawing of the document's first page written as a sketch: form 1 the
// little-endian binary encoding ("mSKC"), form 2 the text encoding ("mTGF").
// Returns 0 and the bytes in out, or a status (out left empty) with the
// reason in *message when given: kSketchWriteBadForm for another form,
// kSketchWriteFailed when the document cannot be written (a font ID missing
// from the font table: "font not found in font table"; a text or record too
// long for the format).
constexpr int16_t kSketchWriteBadForm = -50;
constexpr int16_t kSketchWriteFailed = -1;
int16_t Sketch_WriteFromSVX(const SVXDocument& document, int form, std::string& out, std::string* message = nullptr);
