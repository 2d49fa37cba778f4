// Base class of every object a drawing holds: identity (ID, drawing order), flags, own style
// settings, selected and hot parts, attached object tags, and the virtual object protocol through
// which the drawing, selection, editing, text, graphics and file layers treat all kinds alike.
#pragma once

#include <windows.h>
#include <oaidl.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "document/SVSettings.h"
#include "framework/portable/Geometry.h"
#include "framework/portable/Status.h"

class Document;
class SVDrawing;
class SVObject;
class UndoCommand;
class VwPort;
class PostScriptSink;
class ObjectHighlighter;
class SVXObject;
struct SVViewTransform;

// Parts of an object: an ordered set of part numbers and the all-parts flag, which stands for
// the whole object regardless of the set.
struct SVPartSet {
    std::set<int32_t> parts;
    uint8_t all = 0;

    bool IsEmpty() const { return parts.empty() && !all; }
    void Clear() { parts.clear(); all = 0; }
    // ORs the all flags; with the all flag the set is emptied, else the other's parts are added.
    void Union(const SVPartSet& other);
    static SVPartSet AllParts() { SVPartSet s; s.all = 1; return s; }
    // The set of one part, or all parts for -1.
    static SVPartSet OfPart(int32_t part) { return part == -1 ? AllParts() : SVPartSet{{part}, 0}; }
};

// An object and its first hot part (-1 for none or no object).
struct SVObjectRef {
    SVObject* object = nullptr;
    int32_t part = -1;

    static SVObjectRef Of(SVObject* object);
    bool operator==(const SVObjectRef& other) const;
};

using SVObjectSet = std::set<SVObject*>;

// Which per-kind list of its drawing an object belongs to.
enum class SVObjectKind : int32_t {
    Atom, Bond, Graphic, Curve, Sequence, CrossReference, Text, PictureLike, Table, Group, Other
};

// What the object layer needs of an attached object tag. The graphics layer's tag class
// implements it and answers SVObject::AsTag with itself.
class SVAttachedTag {
public:
    virtual ~SVAttachedTag() = default;
    virtual const std::string& TagKind() const = 0; // "number", "stereo", "query", ...
    virtual SVObject* TagOwner() const = 0;
    virtual void SetTagOwner(SVObject* owner) = 0;
    virtual bool IsPlacedRelative() const = 0;      // placed relative to its owner
    virtual int32_t SwapPlacementMode() = 0;        // saved mode becomes current; returns previous
    // Two tags are equal when they have the same kind and, by kind, the same value or text;
    // tags that know no more than their kind compare by it.
    virtual bool EqualsTag(const SVAttachedTag& other) const { return TagKind() == other.TagKind(); }
};

class SVObject {
public:
    explicit SVObject(SVDrawing* drawing);
    virtual ~SVObject();
    // How many drawing objects exist now (tests count what a document leaves behind).
    static int64_t LiveCount();
    SVObject(const SVObject&) = delete;
    SVObject& operator=(const SVObject&) = delete;

    // --- Automation face (dispatch interface of scripts). ---
    virtual HRESULT QueryInterface(REFIID iid, void** out);
    virtual ULONG AddRef();
    virtual ULONG Release();
    virtual HRESULT GetTypeInfoCount(UINT* count);
    virtual HRESULT GetTypeInfo(UINT index, LCID lcid, ITypeInfo** info);
    virtual HRESULT GetIDsOfNames(REFIID iid, LPOLESTR* names, UINT count, LCID lcid, DISPID* ids);
    virtual HRESULT Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* params,
                           VARIANT* result, EXCEPINFO* excep, UINT* argErr);
    virtual HRESULT get_Application(IDispatch** app);
    virtual HRESULT put_Highlighted(VARIANT_BOOL value);
    virtual HRESULT get_Highlighted(VARIANT_BOOL* value);
    virtual HRESULT get_ID(LONG* value);
    virtual HRESULT get_Parent(IDispatch** parent);
    virtual HRESULT get_Color(COLORREF* value);
    virtual HRESULT put_Color(COLORREF value);

    // --- Object protocol. ---
    virtual void SelectParts(const SVPartSet& parts, bool select);
    virtual void SetSelected(bool select);
    virtual bool HasParts() const { return false; }
    virtual SVObject* GetGroup(bool outermost);
    virtual SVObject* GetFlaggedGroup();
    virtual void SetParent(SVObject* group); // undoable (code 214)
    virtual const SVSettingValue& GetSetting(int32_t id) const;
    virtual void SetSetting(int32_t id, const SVSettingValue& value); // undoable (code 225)
    virtual bool AcceptsSetting(int32_t id) const;
    virtual SVPartSet& HotParts() { return hotParts_; }
    virtual int32_t FirstHotPart() const;
    virtual void AddHotParts(const SVPartSet& parts);
    virtual bool IsPartSelected(int32_t part) const;
    virtual void ShowHover();
    // Takes the hover highlight away; for boxes drawn in highlight mode, drawing them again.
    virtual void HideHover();
    virtual void ShowHoverAllParts();
    // Highlights on the port the objects linked to this one by spectrum-structure assignment
    // tags (show), or takes that highlight away.
    void HighlightAssigned(VwPort* port, bool show);
    virtual void Invalidate();
    virtual void Update();
    virtual bool Recompute() { return visible_ != 0; }
    virtual SVPartSet& SelectedParts() { return selectedParts_; }
    virtual const SVPartSet& SelectedParts() const { return selectedParts_; }
    virtual int32_t SelectedPartCount() const;
    virtual void Unselect();
    virtual void SelectPart(int32_t part);
    virtual void UnselectPart(int32_t part);
    virtual OSErr Open(int32_t toolType);     // -128 "not handled"
    virtual void NoteMoved() {}
    virtual bool AllowsDragOption() const { return true; }
    virtual bool CanFlip() const { return true; }
    virtual bool CanRotate() const { return true; }
    virtual bool CanScale() const { return true; }
    // A free position next to the anchor in the direction (radians) away from the given ones.
    virtual DPoint PlaceAround(double direction, const std::vector<double>& occupied);
    virtual double GetBondSpacing() const;
    virtual DRect& GetBounds(DRect& out) const = 0;
    virtual DRect& GetFrameBounds(DRect& out) const { return GetBounds(out); }
    // What the object's drawing covers, for redrawing it: at least its bounds.
    virtual DRect& GetDrawnBounds(DRect& out) const { return GetBounds(out); }
    virtual DPoint& GetPosition(DPoint& out) const = 0;
    virtual void MoveTo(const DPoint& where) = 0;
    virtual bool DrawsItself() const { return false; }
    virtual bool HasVisibleAttached() const;
    virtual void Render(VwPort* port, PostScriptSink* sink, int32_t flags);
    virtual void DrawToPort(VwPort*, int32_t) {}
    virtual void DrawAttachedToPort(VwPort* port, int32_t flag);
    virtual void DrawToPostScript(PostScriptSink*) {}
    virtual void DrawAttachedToPostScript(PostScriptSink* sink);
    virtual void RenderAttached(VwPort* port, PostScriptSink* sink, int32_t mode,
                                const SVObjectSet* filter);
    virtual void Erase(VwPort* port) { EraseAttached(port); }
    virtual void Delete() = 0;
    virtual void RemoveFromList();           // leaves its drawing's per-kind list
    virtual bool HitTest(const DPoint& where) const = 0;
    virtual bool VisitHitBoxes(ObjectHighlighter& highlighter) = 0;
    virtual bool AcceptsTool(int32_t toolType) const = 0;
    virtual void GetToolVariant(int32_t& /*out*/, int32_t /*toolType*/) {}
    virtual bool TestHitBoxes();
    virtual void OnFlip(bool horizontal) = 0;
    virtual int32_t PartAt(const DPoint&) const { return -1; }
    virtual void Transform(const VwTransform& t); // every override calls this first
    virtual int16_t GetColor() const = 0;
    virtual void SetColor(int16_t index);
    virtual void Activate() = 0;
    virtual void NoteToolKind() = 0;
    virtual void WriteInterchange(SVXObject& parent) = 0;
    virtual void MarkChanged();
    virtual void AddOutermostToSet(SVObjectSet& set, bool flag);

    // --- Kind queries and seams for the kinds built on this class. ---
    virtual SVObjectKind Kind() const { return SVObjectKind::Other; }
    virtual SVAttachedTag* AsTag() { return nullptr; }        // object tags answer themselves
    virtual bool IsFragment() const { return false; }          // groups and fragments
    virtual bool IsGroup() const { return false; }
    virtual bool IsFlaggedGroup() const { return false; }      // the group flag of a group
    virtual bool AddMember(SVObject*) { return false; }        // member sets of group kinds
    virtual bool RemoveMember(SVObject*) { return false; }
    virtual void NoteMemberSelection(SVObject*, bool) {}
    virtual std::vector<SVDrawing*> CellDrawings() const { return {}; } // tables
    virtual void DetachDerivedLabelParser() {}                 // texts (on AddObject)
    virtual bool HasLabelParserText() const { return false; }  // texts: a parser with text
    virtual void ClearNumberText() {}                          // atoms (number tag removed)
    // Drops every pointer to other objects without touching them (all die together).
    virtual void ForgetPeers() {}

    // --- Identity and flags. ---
    int32_t ID() const { return id_; }
    int32_t DrawOrder() const { return drawOrder_; }
    static int32_t GetSerial(const SVObject* object) { return object ? object->drawOrder_ : -1; }
    void SetZOrder(int32_t n);
    void BringToFront(); // undoable (code 203)
    SVDrawing* GetDrawing() const { return drawing_; }
    Document* GetDocument() const;
    SVViewTransform* View() const { return view_; }
    SVObject* Parent() const { return parent_; }
    SVObject* GetParentGroup() const; // the parent when it is a group, not a fragment
    bool SetParentNoUndo(SVObject* group);
    bool IsDeleted() const { return deleted_ != 0; }
    void MarkDeleted() { deleted_ = 1; }
    void ClearDeleted() { deleted_ = 0; } // a deleted object comes back (undo)
    bool IsValid() const { return valid_ != 0; }
    bool IsVisible() const { return visible_ != 0; }
    void SetVisible(bool flag);         // undoable (code 250)
    void ApplyVisibility(bool flag);    // the steps of SetVisible after its record
    bool IgnoresWarnings() const { return ignoreWarnings_ != 0; }
    void SetIgnoreWarnings(bool flag);
    bool IsHighlighted() const { return highlighted_ != 0; }
    SVObject* Companion() const { return companion_; }
    void SetCompanion(SVObject* object) { companion_ = object; }
    // The label atom that holds the object while it is contracted into a label; none otherwise.
    SVObject* ContractionOwner() const { return contractionOwner_; }
    void SetContractionOwner(SVObject* owner) { contractionOwner_ = owner; }

    // --- Geometry in pixels. ---
    Rect GetPixelBounds() const;
    Rect GetDrawnPixelBounds() const; // the drawn bounds in window pixels
    DRect GetPixelAlignedBounds() const;
    void InvalidateView() const;
    double GetHitTolerance() const;
    static int16_t& PickTolerance(); // global pick tolerance in pixels

    // --- Settings. ---
    double GetChainAngle() const { return GetSetting(SVSettingId::ChainAngle).doubleValue; }
    double GetBoldWidth() const { return GetSetting(SVSettingId::BoldWidth).doubleValue; }
    double GetLineWidth() const { return GetSetting(SVSettingId::LineWidth).doubleValue; }
    double GetMarginWidth() const { return GetSetting(SVSettingId::MarginWidth).doubleValue; }
    double GetHashSpacing() const { return GetSetting(SVSettingId::HashSpacing).doubleValue; }
    const SVSettingsMap& OwnSettings() const { return settings_; }
    void SetAllSettings(const SVSettingsMap& settings);

    // --- Undo. ---
    bool IsUndoSuspended() const;
    bool IsDocumentUndoing() const;
    void PostUndo(std::unique_ptr<UndoCommand> record);
    void PostUndo(UndoCommand* record) { PostUndo(std::unique_ptr<UndoCommand>(record)); }

    // --- Attached objects (object tags); owned by this object. ---
    const SVObjectSet& Attached() const { return attached_; }
    SVObject* FindTag(const std::string& kind) const;
    void AttachTag(const std::string& kind, SVObject* tag, bool insert);
    void DetachTag(SVObject* tag); // takes the tag out of the set and clears its owner
    int32_t RefreshTag(const std::string& kind, bool swap);
    void RefreshTags(bool swap);
    void EraseAttached(VwPort* port);

    void RedrawDocumentSelection(bool flag) const;

protected:
    // The default body of slots 14, 15, 36 and 37 after their own change.
    void RefreshSelection();

private:
    friend class SVDrawing;

    int32_t drawOrder_ = -1;
    int32_t id_ = 0;
    SVObject* parent_ = nullptr;
    uint8_t deleted_ = 0;
    uint8_t valid_ = 0;
    uint8_t ignoreWarnings_ = 0;
    uint8_t highlighted_ = 0;
    uint8_t visible_ = 1;
    SVPartSet hotParts_;
    SVObject* companion_ = nullptr;
    SVObject* contractionOwner_ = nullptr;
    SVDrawing* drawing_ = nullptr;
    SVViewTransform* view_ = nullptr;
    SVSettingsMap settings_;
    SVObjectSet attached_;
    SVPartSet selectedParts_;
};

// Process-wide flag that tells the scale of styles to follow transforms (set when the user
// agrees to scale the document's settings after a uniform resize).
bool& Objects_ScaleStylesFlag();

// Maps a box given by two opposite corners and replaces them by the bounding box of the four
// mapped corners, keeping the corners' former orientation.
void Transform_MapBox(const VwTransform& t, DPoint& corner1, DPoint& corner2);

// Maps the box and shifts both edges of the rectangle along each axis by the box's change in
// extent along that axis; either change output may be null.
void Transform_MapRectWithDelta(const VwTransform& t, DRect& rect, DRect& box, double* dh,
                                double* dv);
