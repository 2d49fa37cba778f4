// The Objects collection (all objects of a document's current drawing, or the objects the user
// selected) with its chemistry, data and edits; the drawing objects it hands out; the Selection
// with its data object; the Sequences.
#include "shell/AutomationSupport.h"

#include <cstring>
#include <vector>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/ReactionMapping.h"
#include "analysis/StructureCleanUp.h"
#include "app/ToolState.h"
#include "clipboard/Clipboard.h"
#include "clipboard/CopyPaste.h"
#include "clipboard/ExportByType.h"
#include "clipboard/PictureScrap.h"
#include "clipboard/ScrapFormats.h"
#include "clipboard/portable/RectFit.h"
#include "clipboard/portable/ScrapData.h"
#include "docio/ImportByType.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "document/SVSettings.h"
#include "document/Undo.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SelectionKinds.h"
#include "document/selection/SvSelection.h"
#include "drawing/ViewTransform.h"
#include "editing/commands/ObjectDeletion.h"
#include "graphics/TransformSelection.h"
#include "framework/Picture.h"
#include "framework/PictureForms.h"
#include "framework/Port.h"
#include "framework/portable/Stream.h"
#include "graphics/SVSequence.h"
#include "ole/AutomationData.h"
#include "ole/OleDataObjects.h"
#include "ole/portable/DataCodec.h"
#include "shell/Variant.h"
#include "text/TextEditing.h"

namespace {

// Document coordinates are twentieths of a point. Side multiplies by this factor so that clients
// get points: a width of 1440 units is handed out as 72.
constexpr double kPointsPerTwip = 0.05;
constexpr int32_t kUndoScale = 205;
constexpr const char* kImportFailed = "The data could not be read.";

// The bytes of a one-dimensional byte array (also by reference), lower to upper bound.
HRESULT ArrayBytes(const VARIANT& value, std::string& out) {
    // A by-reference array holds the address of the array pointer, so it takes one step more to
    // reach. A null at either step ends as a null array and is refused below as a type mismatch.
    SAFEARRAY* array =
        (V_VT(&value) & VT_BYREF) ? (V_ARRAYREF(&value) ? *V_ARRAYREF(&value) : nullptr) : V_ARRAY(&value);
    // The loop below passes a single index to SafeArrayGetElement, which fits an array of one
    // dimension only. The element size is not checked: put_Data lets only VT_UI1 arrays through,
    // and each element is read into a one-byte variable.
    if (!array || SafeArrayGetDim(array) != 1) return DISP_E_TYPEMISMATCH;
    // These starting values describe an empty range, so the loop runs zero times if the bounds
    // cannot be had. An empty array looks the same (upper bound one below the lower) and gives
    // S_OK with no bytes.
    LONG low = 0, high = -1;
    SafeArrayGetLBound(array, 1, &low);
    SafeArrayGetUBound(array, 1, &high);
    out.clear();
    // The lower bound need not be 0. An array with bounds 1 to 3 gives three bytes, read at
    // indexes 1, 2 and 3 and stored at 0, 1 and 2.
    for (LONG i = low; i <= high; ++i) {
        unsigned char byte = 0;
        const HRESULT got = SafeArrayGetElement(array, &i, &byte);
        if (FAILED(got)) return got;
        out.push_back(static_cast<char>(byte));
    }
    return S_OK;
}

// Hands the bytes to a client as a zero-based byte array. The VARIANT is written only once the
// array is filled, so a failure leaves it as the caller prepared it; after success the array
// belongs to the VARIANT and goes when that is cleared.
HRESULT PutBytes(VARIANT* out, const std::string& bytes) {
    SAFEARRAY* array = SafeArrayCreateVector(VT_UI1, 0, static_cast<ULONG>(bytes.size()));
    if (!array) return E_OUTOFMEMORY;
    void* at = nullptr;
    if (FAILED(SafeArrayAccessData(array, &at))) {
        SafeArrayDestroy(array);
        return E_FAIL;
    }
    // An empty string still gives a valid array, one of no elements; there is then nothing to
    // copy, and the data pointer is not used.
    if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
    SafeArrayUnaccessData(array);
    V_VT(out) = VT_ARRAY | VT_UI1;
    V_ARRAY(out) = array;
    return S_OK;
}

// Copies the bytes into a movable global block, the form a TYMED_HGLOBAL medium needs. The caller
// owns the block. GetData passes it on in the medium, and the receiver frees it.
HGLOBAL GlobalOf(const std::string& bytes) {
    // At least one byte is asked for: a movable block of size 0 is made in the discarded state and
    // cannot be locked, so an empty export would fail at GlobalLock. The zero fill gives that one
    // byte a defined value.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size() ? bytes.size() : 1);
    if (!block) return nullptr;
    void* at = GlobalLock(block);
    if (!at) {
        GlobalFree(block);
        return nullptr;
    }
    if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

} // namespace

// --- Drawing objects -------------------------------------------------------------------------------

// One object of a drawing as its automation object. It remembers the object's drawing and ID and
// finds the object anew at each call, so an object deleted in between is never reached.
class AutomationDrawingObject final : public LiveObject<ISkelvaneObject> {
public:
    // Takes a reference on the collection that made it, so get_Parent still has an object to
    // answer with after the client has let the collection go. The document is held by bare pointer
    // and does not stay open for it.
    AutomationDrawingObject(Document* document, int32_t drawingId, int32_t objectId, ISkelvaneObjects* parent)
        : document_(document), drawingId_(drawingId), objectId_(objectId), parent_(parent) {
        if (parent_) parent_->AddRef();
    }
    const IID& GetInterfaceId() const override { return IID_ISkelvaneObject; }

    HRESULT STDMETHODCALLTYPE get_Application(IDispatch** value) override {
        return Automation_Hand(static_cast<IDispatch*>(Automation_Application()), value);
    }
    HRESULT STDMETHODCALLTYPE put_Highlighted(VARIANT_BOOL value) override {
        SVObject* object = Find();
        return object ? object->put_Highlighted(value) : kAutomationDisconnected;
    }
    HRESULT STDMETHODCALLTYPE get_Highlighted(VARIANT_BOOL* value) override {
        SVObject* object = Find();
        return object ? object->get_Highlighted(value) : kAutomationDisconnected;
    }
    HRESULT STDMETHODCALLTYPE get_ID(LONG* value) override {
        if (!value) return E_POINTER;
        // The ID is known without looking, but it is given out only while the object can still be
        // found, so a client learns of a deletion from this call as from the others.
        if (!Find()) return kAutomationDisconnected;
        *value = objectId_;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_Parent(ISkelvaneObjects** value) override {
        return Automation_Hand(parent_, value);
    }
    HRESULT STDMETHODCALLTYPE get_Color(OLE_COLOR* value) override {
        SVObject* object = Find();
        if (!object) return kAutomationDisconnected;
        if (!value) return E_POINTER;
        // Starts at 0 because the value is copied to the client whatever get_Color returns; a
        // failure that sets nothing then yields 0 instead of a stray number.
        COLORREF color = 0;
        const HRESULT got = object->get_Color(&color);
        *value = color;
        return got;
    }
    HRESULT STDMETHODCALLTYPE put_Color(OLE_COLOR value) override {
        SVObject* object = Find();
        if (!object) return kAutomationDisconnected;
        return Automation_Guard([&]() -> HRESULT {
            SVUndoSuspender suspended(document_);
            const HRESULT result = object->put_Color(static_cast<COLORREF>(value));
            // The image kept off screen still shows the old colour, so it is dropped before the
            // window is told to paint; the other way round, a paint could copy the stale image.
            // This runs whether or not put_Color succeeded.
            if (document_->Port() && document_->Port()->window) {
                document_->DropOffscreenPort();
                InvalidateRect(document_->Port()->window, nullptr, FALSE);
            }
            return result;
        });
    }

private:
    ~AutomationDrawingObject() override {
        if (parent_) parent_->Release();
    }
    // Turns the stored IDs back into a live object, or null when the document, the drawing or the
    // object is gone. It looks through all drawings of the document, not just the current one, so
    // an item stays usable after the user changes to another drawing.
    SVObject* Find() const {
        // This test must come before any use of document_. The item can outlive its document, and
        // the pointer is then good for comparing with the open documents but not for calling
        // through.
        if (!Document_IsOpen(document_)) return nullptr;
        for (const auto& drawing : document_->Drawings())
            if (drawing && drawing->ID() == drawingId_) return drawing->FindObjectByID(objectId_);
        return nullptr;
    }

    // Not owned, and not cleared when the document closes; go through Find rather than using it
    // directly.
    Document* document_;
    int32_t drawingId_;
    int32_t objectId_;
    ISkelvaneObjects* parent_;
};

// --- Objects --------------------------------------------------------------------------------------

class AutomationObjectSet final : public LiveObject<ISkelvaneObjects> {
public:
    // Neither the owner nor the parent gets a reference. AutomationSelection keeps its set and is
    // that set's parent, so a counted reference back would hold both alive for good. In exchange,
    // Detach has to run before either of them goes.
    AutomationObjectSet(AutomationDocument* owner, bool selection, IDispatch* parent)
        : owner_(owner), selection_(selection), parent_(parent) {}
    const IID& GetInterfaceId() const override { return IID_ISkelvaneObjects; }

    // Called by the keeper in place of Release. The pointers are cleared and the object marked
    // first, because the Release may be the last one and delete it. If a client still holds a
    // reference, the set lives on and its calls answer that it is disconnected.
    void Detach() {
        owner_ = nullptr;
        parent_ = nullptr;
        MarkDetached();
        Release(); // the owner's reference
    }

// Opens a method that needs the document: it returns from the method when the set is cut off or
// its document is gone, and otherwise leaves the locals document and depth behind. It can
// therefore stand only once in a method, at its outermost level, and depth lasts until the method
// returns. The last statement has no semicolon; the place of use supplies it.
#define SV_LIVE_SET()                                                                                        \
    Document* document = Detached() ? nullptr : AutomationDocument_Target(owner_);                           \
    if (!document) return kAutomationDisconnected;                                                           \
    AutomationDepthScope depth

    // Enumerates a snapshot: an item is made for every member now, and the enumerator is built
    // from that list. Members added later do not show up in it, and an item whose object is
    // deleted meanwhile answers that it is disconnected.
    HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** value) override {
        SV_LIVE_SET();
        return Automation_Guard([&]() -> HRESULT {
            if (!value) return E_POINTER;
            *value = nullptr;
            SvSelection* set = TargetSet(document);
            const LONG n = set ? set->CountMembers() : 0;
            SAFEARRAY* array = SafeArrayCreateVector(VT_VARIANT, 0, static_cast<ULONG>(n));
            if (!array) return E_OUTOFMEMORY;
            HRESULT result = S_OK;
            for (LONG i = 0; i < n && SUCCEEDED(result); ++i) {
                ISkelvaneObject* item = nullptr;
                // Item counts from 1 and the array from 0: the member at i = 0 is fetched as
                // Item(1).
                result = Item(i + 1, &item);
                if (FAILED(result)) break;
                VARIANT element;
                VariantInit(&element);
                V_VT(&element) = VT_DISPATCH;
                V_DISPATCH(&element) = item;
                // SafeArrayPutElement copies the VARIANT and so adds a reference of the array's
                // own. The VariantClear after it gives back the reference that came from Item;
                // without it every enumerated item would leak.
                result = SafeArrayPutElement(array, &i, &element);
                VariantClear(&element);
            }
            CEnumVariantSAFEARRAY* enumerator = nullptr;
            if (SUCCEEDED(result)) result = CEnumVariantSAFEARRAY::Create(array, n, &enumerator);
            // Done on success and failure alike. Destroying the array also releases the items it
            // already holds when the loop stopped early.
            SafeArrayDestroy(array);
            if (FAILED(result)) return result;
            return enumerator->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(value));
        });
    }
    HRESULT STDMETHODCALLTYPE get_Application(IDispatch** value) override {
        return Automation_Hand(static_cast<IDispatch*>(Automation_Application()), value);
    }
    HRESULT STDMETHODCALLTYPE get_Count(LONG* value) override {
        SV_LIVE_SET();
        if (!value) return E_POINTER;
        return Automation_Guard([&]() -> HRESULT {
            // The set is looked up at each call, so the count follows the user's selection and the
            // current drawing. Without a current drawing the count is 0, not an error.
            SvSelection* set = TargetSet(document);
            *value = set ? set->CountMembers() : 0;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_ElementalAnalysis(BSTR* value) override {
        SV_LIVE_SET();
        return Automation_Guard([&] { return Automation_PutText(value, Text(document, true)); });
    }
    HRESULT STDMETHODCALLTYPE get_ExactMass(double* value) override {
        SV_LIVE_SET();
        if (!value) return E_POINTER;
        return Automation_Guard([&]() -> HRESULT {
            *value = Mass(document, true);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_Formula(BSTR* value) override {
        SV_LIVE_SET();
        return Automation_Guard([&] { return Automation_PutText(value, Text(document, false)); });
    }
    HRESULT STDMETHODCALLTYPE get_MolecularWeight(double* value) override {
        SV_LIVE_SET();
        if (!value) return E_POINTER;
        return Automation_Guard([&]() -> HRESULT {
            *value = Mass(document, false);
            return S_OK;
        });
    }
    // The parent is whatever object the maker named; for the set made by AutomationSelection it is
    // that selection.
    HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** value) override {
        SV_LIVE_SET();
        return Automation_Hand(parent_, value);
    }
    // Indexes run from 1: with three members, 1 to 3 are accepted and 3 reads ordered[2], while 0
    // and 4 give DISP_E_BADINDEX. The item handed out keeps IDs instead of the object's pointer,
    // so it goes on naming the same object when the order or the selection changes.
    HRESULT STDMETHODCALLTYPE Item(LONG index, ISkelvaneObject** value) override {
        SV_LIVE_SET();
        return Automation_Guard([&]() -> HRESULT {
            if (!value) return E_POINTER;
            *value = nullptr;
            SvSelection* set = TargetSet(document);
            if (!set || index < 1 || index > set->CountMembers()) return DISP_E_BADINDEX;
            const std::vector<SVObject*>& ordered = set->OrderedObjects();
            // The list has its own length, apart from the count tested above, so the index is
            // tested against it too before it is used for reading.
            if (static_cast<size_t>(index) > ordered.size()) return DISP_E_BADINDEX;
            SVObject* object = ordered[static_cast<size_t>(index - 1)];
            SVDrawing* drawing = object->GetDrawing();
            auto* item =
                new AutomationDrawingObject(document, drawing ? drawing->ID() : 0, object->ID(), this);
            // This is the client's reference. The collection keeps no list of the items it makes,
            // and asking twice for one index gives two separate objects.
            item->AddRef();
            *value = item;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE Clear() override {
        SV_LIVE_SET();
        return Automation_Guard([&]() -> HRESULT {
            SvSelection* set = TargetSet(document);
            if (!set || set->CountMembers() == 0) return S_OK;
            // A copy, because the set may be the drawing's live selection, which changes as its
            // members are deleted.
            const SVObjectSet members = set->Members();
            // The deleted objects belong to the deletion's undo records until those go: the
            // records are made and then dropped, instead of not being made at all.
            struct UndoLeftAlone {
                Document* document;
                // The group that was open when Clear began, set aside so that discarding the
                // deletion's records does not take it along; null when there was none.
                std::unique_ptr<UndoGroup> earlier;
                // Runs however the lambda is left, by return or by exception. The order matters:
                // the deletion's records are dropped while the earlier group is still set aside,
                // and only then is that group opened again.
                ~UndoLeftAlone() {
                    document->DiscardPendingUndo();
                    if (earlier) document->ReopenUndoGroup(std::move(earlier));
                }
            } alone{document, document->CloseUndoGroup()};
            // Works on the copied members and not on the set itself. It is declared after alone
            // and so is destroyed before it: the deletion, the repaint and the end of this
            // selection are all over when the undo records, and the deleted objects with them, go.
            SvSetSelection doomed(document->CurrentDrawing(), false, members);
            Selection_DeleteMembers(doomed, 1);
            Refresh(document);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE Select() override {
        SV_LIVE_SET();
        return Automation_Guard([&]() -> HRESULT {
            SvSelection* set = TargetSet(document);
            // Copied before anything else, since for a selection set the tool change and the
            // SetSelected calls work on the very selection being read. An empty copy still changes
            // the tool and repaints.
            const SVObjectSet members = set ? set->Members() : SVObjectSet{};
            Document_SetTool(document, TypeToolLasso, -1);
            for (SVObject* object : members)
                object->SetSelected(true);
            // Told once after the loop rather than for each object, so that the drawing hears of
            // the selection only when it is complete.
            if (SVDrawing* drawing = document->CurrentDrawing()) drawing->NoteSelectionChanged();
            document->MarkDrawingsLayoutStale();
            Refresh(document);
            return S_OK;
        });
    }
    // Clears the selection of the whole document, whichever set it is called on; the members of
    // this set are not looked at. The drawing is then told of the change in a separate step, as in
    // Select.
    HRESULT STDMETHODCALLTYPE Unselect() override {
        SV_LIVE_SET();
        return Automation_Guard([&]() -> HRESULT {
            document->UnselectAllQuietly();
            if (SVDrawing* drawing = document->CurrentDrawing()) drawing->NoteSelectionChanged();
            Refresh(document);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE MapReactionAtoms() override {
        SV_LIVE_SET();
        return Automation_Guard([&]() -> HRESULT {
            // Stands until the lambda returns, so it covers both the mapping and the repaint.
            // ClearReactionMap does the same.
            SVUndoSuspender suspended(document);
            if (SvSelection* set = TargetSet(document)) Cmd_MapReactionAtoms(set);
            Refresh(document);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE ClearReactionMap() override {
        SV_LIVE_SET();
        return Automation_Guard([&]() -> HRESULT {
            SVUndoSuspender suspended(document);
            if (SvSelection* set = TargetSet(document)) Cmd_ClearReactionMap(set);
            Refresh(document);
            return S_OK;
        });
    }
    // Scales about the document origin; a factor of 0 or less would collapse or mirror the
    // drawing and is refused.
    HRESULT STDMETHODCALLTYPE Scale(double factor, VARIANT_BOOL scaleLabels,
                                    VARIANT_BOOL scaleSettings) override {
        SV_LIVE_SET();
        // Written as a negated comparison so that a NaN is refused as well: factor <= 0 would be
        // false for it and let it through.
        if (!(factor > 0)) return E_INVALIDARG;
        return Automation_Guard([&]() -> HRESULT {
            document->SetUndoCode(kUndoScale);
            SVUndoSuspender suspended(document);
            // A reference to a flag that outlives this call, not a copy. It carries scaleLabels to
            // the transform and has to be put back afterwards, or later scalings would inherit
            // this client's choice; Restore does that on every way out, exceptions included.
            bool& scaleStyles = Objects_ScaleStylesFlag();
            const bool saved = scaleStyles;
            scaleStyles = scaleLabels != VARIANT_FALSE;
            struct Restore {
                bool& flag;
                bool value;
                ~Restore() { flag = value; }
            } restore{scaleStyles, saved};
            // Independent of the members: a client that asks for it gets the document's settings
            // scaled even when the set is empty.
            if (scaleSettings != VARIANT_FALSE) Settings_ScaleStyles(document->MutableSettings(), factor);
            SvSelection* set = TargetSet(document);
            if (set && set->CountMembers() > 0) {
                VwTransform transform;
                Transform_SetIdentity(transform);
                // Objects move as well as grow, since the origin is the fixed point: with a factor
                // of 2 the point (100, 200) goes to (200, 400).
                Transform_Scale(transform, factor);
                Objects_TransformSelection(*set, transform);
            }
            Refresh(document);
            return S_OK;
        });
    }
    // The number is a position in Side's table: 0 height, 1 width, 2 top, 3 bottom, 4 left, 5
    // right. The six properties and the table have to be changed together.
    HRESULT STDMETHODCALLTYPE get_Height(double* value) override {
        return Side(value, 0);
    }
    HRESULT STDMETHODCALLTYPE get_Width(double* value) override {
        return Side(value, 1);
    }
    HRESULT STDMETHODCALLTYPE get_Top(double* value) override {
        return Side(value, 2);
    }
    HRESULT STDMETHODCALLTYPE get_Bottom(double* value) override {
        return Side(value, 3);
    }
    HRESULT STDMETHODCALLTYPE get_Left(double* value) override {
        return Side(value, 4);
    }
    HRESULT STDMETHODCALLTYPE get_Right(double* value) override {
        return Side(value, 5);
    }
    HRESULT STDMETHODCALLTYPE Clean(VARIANT_BOOL deNovo) override {
        SV_LIVE_SET();
        return Automation_Guard([&]() -> HRESULT {
            SvSelection* set = TargetSet(document);
            // With nothing to clean up the call succeeds at once, without touching undo or
            // repainting.
            if (!set || set->CountMembers() == 0) return S_OK;
            SVUndoSuspender suspended(document);
            Cmd_CleanUpStructures(*set,
                                  deNovo != VARIANT_FALSE ? CleanUpMode::kDeNovo : CleanUpMode::kCleanup,
                                  false, nullptr, nullptr);
            Refresh(document);
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_Data(VARIANT dataType, VARIANT resolution, VARIANT width, VARIANT height,
                                       VARIANT* value) override;
    HRESULT STDMETHODCALLTYPE put_Data(VARIANT dataType, VARIANT resolution, VARIANT width, VARIANT height,
                                       VARIANT value) override;
#undef SV_LIVE_SET

private:
    ~AutomationObjectSet() override = default;

    // Finds the objects this collection stands for, anew at each call: the user's selection or
    // everything in the drawing that is current at that moment. A collection a client keeps
    // therefore follows a change of drawing. Null means that no drawing is current, and callers
    // have to allow for it. The casts give both branches one type.
    SvSelection* TargetSet(Document* document) const {
        SVDrawing* drawing = document->CurrentDrawing();
        if (!drawing) return nullptr;
        return selection_ ? static_cast<SvSelection*>(Drawing_UserSelection(drawing, true))
                          : static_cast<SvSelection*>(Drawing_AllObjects(drawing, true));
    }
    std::string Text(Document* document, bool elemental) const {
        SvSelection* set = TargetSet(document);
        std::string text, faces;
        // The analysis is run only on a set that has atoms. Anything else, such as a set of plain
        // text or no drawing at all, gives an empty string.
        if (!set || set->SelectedAtoms().empty()) return text;
        ChemicalAnalysis analysis(*set, false);
        if (elemental)
            analysis.GetElementalAnalysis(text);
        else
            analysis.GetFormula(text, faces);
        return text;
    }
    // Exact mass or molecular weight of the set. A set without atoms answers 0, which a client can
    // tell from a failure by the S_OK that comes with it.
    double Mass(Document* document, bool exact) const {
        SvSelection* set = TargetSet(document);
        if (!set || set->SelectedAtoms().empty()) return 0;
        ChemicalAnalysis analysis(*set, false);
        return exact ? analysis.GetExactMass() : analysis.GetMolecularWeight();
    }
    HRESULT Side(double* value, int which) {
        // The same test as SV_LIVE_SET, spelled out because the macro is already undefined at this
        // point.
        Document* document = Detached() ? nullptr : AutomationDocument_Target(owner_);
        if (!document) return kAutomationDisconnected;
        if (!value) return E_POINTER;
        return Automation_Guard([&]() -> HRESULT {
            SvSelection* set = TargetSet(document);
            // Zeroed, so that an empty set reports 0 for all six values instead of failing.
            DRect b{};
            if (set && set->CountMembers() > 0) b = set->Bounds();
            // In the order of the numbers the properties pass. Bounds with top 200 and bottom 1640
            // have a height of 1440, handed out as 72 points, and a top of 200, handed out as 10.
            const double sides[] = {b.bottom - b.top, b.right - b.left, b.top, b.bottom, b.left, b.right};
            *value = sides[which] * kPointsPerTwip;
            return S_OK;
        });
    }
    // The window is painted again from a fresh image of the drawing.
    static void Refresh(Document* document) {
        document->DropOffscreenPort();
        if (document->Port() && document->Port()->window)
            InvalidateRect(document->Port()->window, nullptr, FALSE);
    }

    // Not counted; null from Detach on. Methods reach the document only after testing Detached.
    AutomationDocument* owner_;
    bool selection_;
    IDispatch* parent_;
};

namespace {

TypeCode DataTypeArgument(const VARIANT& argument) {
    return Automation_FormatArgument(&argument);
}

// Reads an optional number. One that was left out, or that does not convert to a whole number,
// comes back as 0, which get_Data takes as not given.
int32_t LongOf(const VARIANT& argument) {
    int32_t value = 0;
    if (Automation_Missing(&argument) || Variant_GetLong(argument, value) != VT_I4) return 0;
    return value;
}

// Exports the set in the format into bytes; a status other than 0 when it fails.
OSErr ExportSet(TypeCode code, SvSelection* set, double fitted, double resolution, std::string& bytes) {
    // Emptied at the start because get_Data may try two formats with the same string; bytes left
    // by the failed first attempt would otherwise precede the second.
    bytes.clear();
    VwOutStreamString stream(bytes);
    return Document_ExportByType(code, set, stream, fitted, resolution);
}

} // namespace

HRESULT AutomationObjectSet::get_Data(VARIANT dataType, VARIANT resolution, VARIANT width, VARIANT height,
                                      VARIANT* value) {
    if (!value) return E_POINTER;
    // Done before anything can fail, so that each failure or S_FALSE after it leaves the client
    // with an empty VARIANT.
    VariantInit(value);
    Document* document = Detached() ? nullptr : AutomationDocument_Target(owner_);
    // Two cases are told apart: a collection that has been cut off reports the lost connection,
    // while one still attached whose owner has no document answers S_FALSE, meaning no data.
    if (!document) return Detached() ? kAutomationDisconnected : S_FALSE;
    AutomationDepthScope depth;
    return Automation_Guard([&]() -> HRESULT {
        const TypeCode code = DataTypeArgument(dataType);
        const int32_t dpi = LongOf(resolution), w = LongOf(width), h = LongOf(height);
        const TextEditReading reading(document);
        SvSelection* set = TargetSet(document);
        if (!set) return S_FALSE;
        double fitted = 0, used = 0;
        // Size and resolution count only when all three are given. A resolution alone, or a width
        // without a height, is exported with both values at 0, just like a call without them.
        if (dpi > 0 && w > 0 && h > 0) {
            Rect pixels = Document_DocRectToPixels(*document, set->Bounds());
            // The fitted value and the resolution go to the export as a pair. When the rectangle
            // cannot be fitted, whatever was written to fitted is set back to 0, so that it is not
            // used without its resolution.
            if (Rect_FitInto(dpi, w, h, pixels, fitted))
                used = dpi;
            else
                fitted = 0;
        }
        std::string bytes;
        OSErr status = ExportSet(code, set, fitted, used, bytes);
        // A set that cannot be written as mRXN is tried as mMOL with the same fit. The variable
        // code keeps the requested format, so the choice between text and bytes further down still
        // goes by what the client asked for.
        if (status != noErr && code == TypeCode_Make("mRXN"))
            status = ExportSet(TypeCode_Make("mMOL"), set, fitted, used, bytes);
        if (status != noErr) return S_FALSE;
        // Text formats reach the client as a string, the rest as a byte array.
        if (FileType_IsText(code)) {
            BSTR text = String_ToBstr(bytes);
            if (!text) return E_OUTOFMEMORY;
            V_VT(value) = VT_BSTR;
            V_BSTR(value) = text;
            return S_OK;
        }
        return PutBytes(value, bytes);
    });
}

// The value's bytes are read into the current drawing beside what is there. A failed read is
// reported and changes nothing; the document's changed state is left as it was (the new objects
// are a change like any other).
HRESULT AutomationObjectSet::put_Data(VARIANT dataType, VARIANT, VARIANT, VARIANT, VARIANT value) {
    Document* document = Detached() ? nullptr : AutomationDocument_Target(owner_);
    if (!document) return Detached() ? kAutomationDisconnected : S_FALSE;
    AutomationDepthScope depth;
    return Automation_Guard([&]() -> HRESULT {
        const TypeCode code = DataTypeArgument(dataType);
        const VARIANT* v = &value;
        // Script clients often pass a variable as a reference to another VARIANT. One level is
        // unwrapped, and the tests below then see the value itself.
        if (V_VT(v) == (VT_BYREF | VT_VARIANT) && V_VARIANTREF(v)) v = V_VARIANTREF(v);
        std::string bytes;
        if (V_VT(v) == VT_BSTR || V_VT(v) == (VT_BYREF | VT_BSTR)) {
            const std::string text = Bstr_ToString(V_VT(v) == VT_BSTR ? V_BSTR(v) : *V_BSTRREF(v));
            bytes = text;
            // A string given for a format that is not text is taken as encoded bytes. If decoding
            // yields nothing, the characters themselves remain in bytes and are offered to the
            // import as they are. The decoded buffer is given back in either case.
            if (!FileType_IsText(code)) {
                char* decoded = nullptr;
                const size_t n = DataCodec_Decode(text.data(), text.size(), &decoded, false);
                if (n > 0) bytes.assign(decoded, n);
                DataCodec_Free(decoded);
            }
        } else if (V_VT(v) == VT_EMPTY) {
        } else if ((V_VT(v) & ~VT_BYREF) == (VT_ARRAY | VT_UI1)) {
            // The branch has made sure of the element type, on which ArrayBytes relies; it accepts
            // the array directly or by reference.
            const HRESULT read = ArrayBytes(*v, bytes);
            if (FAILED(read)) return read;
        } else {
            return DISP_E_TYPEMISMATCH;
        }
        // An empty VARIANT, an empty string and an empty array all end in success with nothing
        // imported. This comes before the drawing is looked up, so it holds without a current
        // drawing too.
        if (bytes.empty()) return S_OK;
        SVDrawing* drawing = document->CurrentDrawing();
        if (!drawing) return E_UNEXPECTED;
        // Made only now that there are bytes and a drawing to put them in; the returns above leave
        // undo alone.
        SVUndoSuspender suspended(document);
        if (Document_ImportStream(drawing, bytes, "<put_data>", code, false, 0) != noErr) {
            RaiseError(1004, kImportFailed);
            return E_FAIL;
        }
        Refresh(document);
        return S_OK;
    });
}

// --- Selection --------------------------------------------------------------------------------

class AutomationSelection final : public LiveObject<ISkelvaneSelection>, public IDataObject {
public:
    // The wholeDrawing choice governs the data side: the data given out covers everything in the
    // current drawing instead of the selection. get_Objects hands out the user's selected objects
    // either way.
    AutomationSelection(AutomationDocument* owner, bool wholeDrawing) : owner_(owner), whole_(wholeDrawing) {}
    const IID& GetInterfaceId() const override { return IID_ISkelvaneSelection; }

    // The base class answers for the automation interface, so the data object face is answered
    // here. The cast is needed because IDataObject is a second base at a different address within
    // the object. A null out is left to the base.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (out && iid == IID_IDataObject) {
            *out = static_cast<IDataObject*>(this);
            AddRef();
            return S_OK;
        }
        return LiveObject<ISkelvaneSelection>::QueryInterface(iid, out);
    }
    // Both bases declare AddRef and Release. These overrides send them to the one count, so a
    // client that holds only the IDataObject face keeps the whole object alive.
    ULONG STDMETHODCALLTYPE AddRef() override { return LiveObject<ISkelvaneSelection>::AddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return LiveObject<ISkelvaneSelection>::Release(); }

    // The objects set is cut off first, since it points back here as its parent without a
    // reference. The object's own Release comes last because it may delete it. Nothing may use the
    // selection through the keeper's pointer afterwards.
    void Detach() {
        if (objects_) AutomationObjects_Detach(objects_);
        objects_ = nullptr;
        delete dataObject_;
        dataObject_ = nullptr;
        owner_ = nullptr;
        MarkDetached();
        Release();
    }

    HRESULT STDMETHODCALLTYPE get_Application(IDispatch** value) override {
        return Automation_Hand(static_cast<IDispatch*>(Automation_Application()), value);
    }
    HRESULT STDMETHODCALLTYPE get_DataObject(DataObject** value) override {
        if (!Live()) return kAutomationDisconnected;
        return Automation_Guard([&]() -> HRESULT {
            if (!value) return E_POINTER;
            // Made at the first request and kept, so later requests hand out the same object. It
            // draws its data through this object's IDataObject face.
            if (!dataObject_) dataObject_ = new AutomationDataObject(static_cast<IDataObject*>(this));
            return Automation_Hand(static_cast<DataObject*>(dataObject_), value);
        });
    }
    HRESULT STDMETHODCALLTYPE get_Objects(ISkelvaneObjects** value) override {
        if (!Live()) return kAutomationDisconnected;
        return Automation_Guard([&]() -> HRESULT {
            if (!value) return E_POINTER;
            // Made once and kept until Detach. The set gets this selection as its parent without
            // counting it, which is why Detach cuts it off.
            if (!objects_)
                objects_ = AutomationObjects_Make(owner_, true, static_cast<ISkelvaneSelection*>(this));
            return Automation_Hand(AutomationObjects_Interface(objects_), value);
        });
    }
    HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** value) override {
        if (!Live()) return kAutomationDisconnected;
        return Automation_Hand(static_cast<IDispatch*>(AutomationDocument_Interface(owner_)), value);
    }

    // IDataObject: the selection (or the whole drawing) in the interchange format and the
    // clipboard's other formats; data set in one of the paste formats is pasted and selected.
    HRESULT STDMETHODCALLTYPE GetData(FORMATETC* format, STGMEDIUM* medium) override {
        if (!format || !medium) return E_INVALIDARG;
        *medium = STGMEDIUM{};
        Document* document = Live();
        if (!document) return kAutomationDisconnected;
        return Automation_Guard([&]() -> HRESULT {
            // Every refusal by QueryGetData, a wrong aspect included, is reported as
            // DV_E_FORMATETC.
            if (QueryGetData(format) != S_OK) return DV_E_FORMATETC;
            SvSelection* set = Source(document);
            if (!set) return DV_E_FORMATETC;
            // A caller that accepts a global block is served further down. Without one, the only
            // request that can be met is CF_METAFILEPICT as TYMED_MFPICT.
            if (!(format->tymed & TYMED_HGLOBAL)) {
                if (format->cfFormat != CF_METAFILEPICT || !(format->tymed & TYMED_MFPICT)) return DV_E_FORMATETC;
                // The selection drawn as a metafile picture, its chemistry in the picture's
                // comments as a copy puts them.
                std::unique_ptr<ScrapList> list = ScrapList_Copy(set->SingleLabeledAtom() || set->SingleText());
                VwPict* picture = nullptr;
                const OSErr drawn = Selection_RenderPicture(*set, &picture, *list, false, 0);
                HGLOBAL block = drawn == noErr && picture ? Picture_ToMetaFilePict(picture) : nullptr;
                Picture_Dispose(picture);
                if (!block) return E_OUTOFMEMORY;
                // The medium was cleared at the start, so pUnkForRelease is null and the block
                // passes to the receiver, who frees it with ReleaseStgMedium. The same holds for
                // the global block below.
                medium->tymed = TYMED_MFPICT;
                medium->hMetaFilePict = block;
                return S_OK;
            }
            // The copy list is searched first and the data object's list second, so a format in
            // both is written by the copy list's entry. The entry found is a pointer into its
            // list, so both lists have to last until the data is written.
            std::unique_ptr<ScrapList> copy = ScrapList_Copy(true);
            std::unique_ptr<ScrapList> offered = ScrapList_DataObject(true);
            SvScrapData* scrap = Find(*copy, format->cfFormat);
            if (!scrap) scrap = Find(*offered, format->cfFormat);
            if (!scrap) return DV_E_FORMATETC;
            std::string bytes;
            VwOutStreamString stream(bytes);
            if (scrap->WriteToStream(&stream, *set) != noErr) return E_FAIL;
            HGLOBAL block = GlobalOf(bytes);
            if (!block) return E_OUTOFMEMORY;
            medium->tymed = TYMED_HGLOBAL;
            medium->hGlobal = block;
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE QueryGetData(FORMATETC* format) override {
        if (!format) return E_INVALIDARG;
        // The aspect is a bit mask; a request must include the content aspect, and icon or
        // thumbnail alone is refused.
        if (!(format->dwAspect & DVASPECT_CONTENT)) return DV_E_DVASPECT;
        return Automation_Guard([&]() -> HRESULT {
            VwOleEnumFormatEtc* formats = Formats(DATADIR_GET);
            if (!formats) return E_OUTOFMEMORY;
            // The format must be the same, but of the media one in common is enough: a request for
            // TYMED_HGLOBAL | TYMED_ISTREAM (1 | 4 = 5) matches an entry with TYMED_HGLOBAL (1).
            for (const FORMATETC& entry : formats->Entries())
                if (entry.cfFormat == format->cfFormat && (entry.tymed & format->tymed)) return S_OK;
            return DV_E_FORMATETC;
        });
    }
    HRESULT STDMETHODCALLTYPE GetCanonicalFormatEtc(FORMATETC* in, FORMATETC* out) override {
        if (!in || !out) return E_INVALIDARG;
        *out = *in;
        // The data does not depend on a target device, so the equivalent format is the same one
        // without a device, and the return code says that both give the same data.
        out->ptd = nullptr;
        return DATA_S_SAMEFORMATETC;
    }
    HRESULT STDMETHODCALLTYPE SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) override;
    HRESULT STDMETHODCALLTYPE EnumFormatEtc(DWORD direction, IEnumFORMATETC** out) override {
        if (!out) return E_INVALIDARG;
        *out = nullptr;
        return Automation_Guard([&]() -> HRESULT {
            VwOleEnumFormatEtc* formats = Formats(direction);
            if (!formats) return E_OUTOFMEMORY;
            // Each caller gets a copy with a position of its own, so two clients do not move each
            // other along. A clone starts where its source stands, hence the Reset.
            const HRESULT cloned = formats->Clone(out);
            if (SUCCEEDED(cloned) && *out) (*out)->Reset();
            return cloned;
        });
    }
    HRESULT STDMETHODCALLTYPE DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT STDMETHODCALLTYPE DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT STDMETHODCALLTYPE EnumDAdvise(IEnumSTATDATA**) override { return OLE_E_ADVISENOTSUPPORTED; }

private:
    // The format lists are kept through Detach and released only here. The data object is normally
    // gone by now and its pointer null, which delete accepts.
    ~AutomationSelection() override {
        delete dataObject_;
        for (VwOleEnumFormatEtc*& formats : formats_)
            if (formats) formats->Release();
    }

    Document* Live() const { return Detached() ? nullptr : AutomationDocument_Target(owner_); }
    SvSelection* Source(Document* document) const {
        SVDrawing* drawing = document->CurrentDrawing();
        if (!drawing) return nullptr;
        return whole_ ? static_cast<SvSelection*>(Drawing_AllObjects(drawing, true))
                      : static_cast<SvSelection*>(Drawing_UserSelection(drawing, true));
    }
    // Looks an entry up by its registered clipboard format; the first match wins. The pointer
    // belongs to the list and is good only as long as the list is.
    static SvScrapData* Find(const ScrapList& list, CLIPFORMAT format) {
        for (SvScrapData* scrap : list.Members())
            if (VwClipboard::Instance().FormatOf(scrap->TypeCode()) == format) return scrap;
        return nullptr;
    }
    // The kept format list of a direction, made on first request: the interchange format, then
    // the copy list's formats for the selection as it is then.
    VwOleEnumFormatEtc* Formats(DWORD direction) {
        if (direction != DATADIR_GET && direction != DATADIR_SET) return nullptr;
        // DATADIR_GET is 1 and DATADIR_SET is 2, so they take places 0 and 1. The test above keeps
        // other values out of the array.
        VwOleEnumFormatEtc*& formats = formats_[direction - 1];
        if (formats) return formats;
        Document* document = Live();
        bool single = false;
        if (SvSelection* set = document ? Source(document) : nullptr)
            single = set->SingleLabeledAtom() || set->SingleText();
        auto* made =
            new VwOleEnumFormatEtc(static_cast<ISkelvaneSelection*>(this), static_cast<int16_t>(direction));
        // This object's own reference, given back in its destructor.
        made->AddRef();
        // The interchange format goes in first because receivers commonly take the first entry
        // they understand. The loop below leaves it out, so that it is not listed twice.
        made->AddFormat(static_cast<CLIPFORMAT>(VwClipboard::Instance().FormatOf(TypeCode_Make("SVIF"))),
                        TYMED_HGLOBAL);
        std::unique_ptr<ScrapList> list =
            direction == DATADIR_GET ? ScrapList_DataObject(single) : ScrapList_Paste();
        for (SvScrapData* scrap : list->Members())
            if (scrap->TypeCode() != TypeCode_Make("SVIF"))
                made->AddFormat(static_cast<CLIPFORMAT>(VwClipboard::Instance().FormatOf(scrap->TypeCode())),
                                TYMED_HGLOBAL);
        // A picture of the selection is had as a metafile picture.
        if (direction == DATADIR_GET) made->AddFormat(CF_METAFILEPICT, TYMED_MFPICT);
        // Stored only when complete: if something throws on the way, the place stays null and the
        // next request builds the list again.
        formats = made;
        return formats;
    }

    AutomationDocument* owner_;
    bool whole_;
    AutomationObjectSet* objects_ = nullptr;
    AutomationDataObject* dataObject_ = nullptr;
    VwOleEnumFormatEtc* formats_[2] = {};
};

HRESULT AutomationSelection::SetData(FORMATETC* format, STGMEDIUM* medium, BOOL release) {
    if (!format || !medium) return E_INVALIDARG;
    // Data is taken from a global block only; the format and the medium must both say so.
    if (!(format->tymed & TYMED_HGLOBAL) || medium->tymed != TYMED_HGLOBAL || !medium->hGlobal)
        return DV_E_FORMATETC;
    Document* document = Live();
    if (!document) return kAutomationDisconnected;
    const HRESULT result = Automation_Guard([&]() -> HRESULT {
        std::unique_ptr<ScrapList> paste = ScrapList_Paste();
        SvScrapData* scrap = Find(*paste, format->cfFormat);
        if (!scrap) return DV_E_FORMATETC;
        std::string bytes;
        // GlobalSize may report more than the sender asked for, as blocks are rounded up, so bytes
        // can carry extra bytes at its end.
        const SIZE_T size = GlobalSize(medium->hGlobal);
        const auto* at = static_cast<const char*>(GlobalLock(medium->hGlobal));
        if (!at) return E_OUTOFMEMORY;
        bytes.assign(at, size);
        GlobalUnlock(medium->hGlobal);
        // Text ends at its first zero byte; what follows is padding. A block of 8 bytes that holds
        // "abc" and zeros becomes a string of 3.
        if (scrap->TypeCode() == TypeCode_Make("TEXT")) bytes = std::string(bytes.c_str());
        SvSelection* selected = Drawing_UserSelection(document->CurrentDrawing(), true);
        SVDrawing* drawing = nullptr;
        // The data goes to the drawing of the first selected object; with nothing selected it goes
        // to the current one.
        if (selected && !selected->OrderedObjects().empty())
            drawing = selected->OrderedObjects().front()->GetDrawing();
        if (!drawing) drawing = document->CurrentDrawing();
        if (!drawing) return E_UNEXPECTED;
        // Done before the insertion: an open text edit is finished, and the list of new objects is
        // emptied, so that ApplyNewSelection later selects what this paste brought in and nothing
        // left over.
        Document_EndTextEditing(document);
        document->ClearNewSelection();
        // The objects present beforehand, by which the created ones can be told: with 3 before and
        // 5 after, the 2 not in this set are new. It has to be taken before InsertFromStream.
        const SVObjectSet before(drawing->Objects().begin(), drawing->Objects().end());
        // The stream is given a pointer into bytes, so the string must stay unchanged until the
        // insertion is over.
        VwInStreamPtr stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
        {
            SVUndoSuspender suspended(document);
            // A failed insertion leaves before the tool and the user's selection are touched.
            if (scrap->InsertFromStream(drawing, &stream, 0) != noErr) return E_FAIL;
            Paste_RecordCreatedObjects(*drawing, before);
        }
        Document_SetTool(document, TypeToolLasso, -1);
        // The old selection goes before the new one is applied, so that only the pasted objects
        // end up selected. The drawing is told after both steps.
        document->UnselectAllQuietly();
        document->ApplyNewSelection();
        drawing->NoteSelectionChanged();
        document->DropOffscreenPort();
        if (document->Port() && document->Port()->window)
            InvalidateRect(document->Port()->window, nullptr, FALSE);
        return S_OK;
    });
    // Under the IDataObject rules the medium passes to this object only when the call succeeds and
    // release is set. After a failure the caller still owns it, and freeing it here would free it
    // twice.
    if (SUCCEEDED(result) && release) ReleaseStgMedium(medium);
    return result;
}

// --- Sequences ----------------------------------------------------------------------------------

namespace {

// The sequences of the current drawing in the drawing's own order, which gives Item its numbering.
// A null document, as a detached collection yields, gives an empty list, so callers can pass the
// result of Live without testing it.
std::vector<SVSequence*> SequencesOf(Document* document) {
    std::vector<SVSequence*> list;
    SVDrawing* drawing = document ? document->CurrentDrawing() : nullptr;
    if (!drawing) return list;
    for (SVObject* object : drawing->Objects())
        if (object->Kind() == SVObjectKind::Sequence) list.push_back(static_cast<SVSequence*>(object));
    return list;
}

} // namespace

class AutomationSequences;

// One sequence: it remembers the sequence's ID and finds it anew at each call.
class AutomationSequence final : public LiveObject<ISkelvaneSequence> {
public:
    AutomationSequence(AutomationSequences* parent, int32_t objectId);
    const IID& GetInterfaceId() const override { return IID_ISkelvaneSequence; }
    HRESULT STDMETHODCALLTYPE get_Application(IDispatch** value) override {
        return Automation_Hand(static_cast<IDispatch*>(Automation_Application()), value);
    }
    HRESULT STDMETHODCALLTYPE get_Parent(ISkelvaneSequences** value) override;
    HRESULT STDMETHODCALLTYPE get_Text(BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_Identifier(BSTR* value) override;
    HRESULT STDMETHODCALLTYPE get_Sequence(BSTR* value) override {
        if (!Find()) return kAutomationDisconnected;
        return Automation_PutText(value, std::string());
    }

private:
    ~AutomationSequence() override;
    SVSequence* Find() const;

    AutomationSequences* parent_;
    int32_t objectId_;
};

class AutomationSequences final : public LiveObject<ISkelvaneSequences> {
public:
    explicit AutomationSequences(AutomationDocument* owner) : owner_(owner) {}
    const IID& GetInterfaceId() const override { return IID_ISkelvaneSequences; }
    // Called by the keeper in place of Release. Sequence items still held by clients keep this
    // object alive; their Find then gets no document from Live and reports them as disconnected.
    void Detach() {
        owner_ = nullptr;
        MarkDetached();
        Release();
    }
    // Public because AutomationSequence::Find asks its parent for the document instead of keeping
    // a pointer to it.
    Document* Live() const { return Detached() ? nullptr : AutomationDocument_Target(owner_); }

    // Sequences cannot be enumerated; clients go through Count and Item. The result is cleared so
    // that the caller does not release a stray pointer.
    HRESULT STDMETHODCALLTYPE get__NewEnum(IUnknown** value) override {
        if (value) *value = nullptr;
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE get_Application(IDispatch** value) override {
        return Automation_Hand(static_cast<IDispatch*>(Automation_Application()), value);
    }
    HRESULT STDMETHODCALLTYPE get_Count(LONG* value) override {
        Document* document = Live();
        if (!document) return kAutomationDisconnected;
        if (!value) return E_POINTER;
        return Automation_Guard([&]() -> HRESULT {
            *value = static_cast<LONG>(SequencesOf(document).size());
            return S_OK;
        });
    }
    HRESULT STDMETHODCALLTYPE get_Parent(IDispatch** value) override {
        if (!Live()) return kAutomationDisconnected;
        return Automation_Hand(static_cast<IDispatch*>(AutomationDocument_Interface(owner_)), value);
    }
    HRESULT STDMETHODCALLTYPE Item(LONG index, ISkelvaneSequence** value) override {
        Document* document = Live();
        if (!document) return kAutomationDisconnected;
        if (!value) return E_POINTER;
        *value = nullptr;
        return Automation_Guard([&]() -> HRESULT {
            const std::vector<SVSequence*> list = SequencesOf(document);
            // Indexes run from 1: with two sequences, 2 reads list[1], while 0 and 3 are refused.
            // The item keeps the ID, so it stays with its sequence when positions shift.
            if (index < 1 || static_cast<size_t>(index) > list.size()) return DISP_E_BADINDEX;
            auto* item = new AutomationSequence(this, list[static_cast<size_t>(index - 1)]->ID());
            item->AddRef();
            *value = item;
            return S_OK;
        });
    }

private:
    ~AutomationSequences() override = default;
    AutomationDocument* owner_;
};

AutomationSequence::AutomationSequence(AutomationSequences* parent, int32_t objectId)
    : parent_(parent), objectId_(objectId) {
    // Find calls through parent_ at every use, so the collection must last as long as the item,
    // even when the client has let it go.
    parent_->AddRef();
}

AutomationSequence::~AutomationSequence() {
    parent_->Release();
}

// Searches the current drawing only. While another drawing is current the sequence counts as gone,
// and it is found again once its own drawing is back.
SVSequence* AutomationSequence::Find() const {
    for (SVSequence* sequence : SequencesOf(parent_->Live()))
        if (sequence->ID() == objectId_) return sequence;
    return nullptr;
}

HRESULT AutomationSequence::get_Parent(ISkelvaneSequences** value) {
    return Automation_Hand(static_cast<ISkelvaneSequences*>(parent_), value);
}

HRESULT AutomationSequence::get_Text(BSTR* value) {
    SVSequence* sequence = Find();
    if (!sequence) return kAutomationDisconnected;
    return Automation_Guard([&] { return Automation_PutText(value, sequence->Characters()); });
}

HRESULT AutomationSequence::get_Identifier(BSTR* value) {
    SVSequence* sequence = Find();
    if (!sequence) return kAutomationDisconnected;
    return Automation_Guard([&] { return Automation_PutText(value, sequence->SequenceIdentifier()); });
}

// --- Makers ---------------------------------------------------------------------------------------

AutomationObjectSet* AutomationObjects_Make(AutomationDocument* owner, bool selection, IDispatch* parent) {
    // Returns null when there is no memory instead of throwing. The reference added is the
    // keeper's, and AutomationObjects_Detach gives it back, so the keeper must not release it as
    // well.
    auto* set = new (std::nothrow) AutomationObjectSet(owner, selection, parent);
    if (set) set->AddRef();
    return set;
}
ISkelvaneObjects* AutomationObjects_Interface(AutomationObjectSet* set) {
    return set;
}
void AutomationObjects_Detach(AutomationObjectSet* set) {
    // The set may be deleted by this call, so the caller has to drop its pointer, as
    // AutomationSelection::Detach does.
    if (set) set->Detach();
}
AutomationSelection* AutomationSelection_Make(AutomationDocument* owner, bool wholeDrawing) {
    auto* selection = new (std::nothrow) AutomationSelection(owner, wholeDrawing);
    // The keeper's reference, given back by AutomationSelection_Detach.
    if (selection) selection->AddRef();
    return selection;
}
IDispatch* AutomationSelection_Interface(AutomationSelection* selection) {
    // Goes by way of the automation interface, as the object also has the IDataObject face. No
    // reference is added; a caller that passes the pointer on to a client has to add one.
    return static_cast<ISkelvaneSelection*>(selection);
}
void AutomationSelection_Detach(AutomationSelection* selection) {
    if (selection) selection->Detach();
}
AutomationSequences* AutomationSequences_Make(AutomationDocument* owner) {
    auto* sequences = new (std::nothrow) AutomationSequences(owner);
    // The keeper's reference again, given back by AutomationSequences_Detach.
    if (sequences) sequences->AddRef();
    return sequences;
}
IUnknown* AutomationSequences_Interface(AutomationSequences* sequences) {
    return static_cast<ISkelvaneSequences*>(sequences);
}
void AutomationSequences_Detach(AutomationSequences* sequences) {
    if (sequences) sequences->Detach();
}
