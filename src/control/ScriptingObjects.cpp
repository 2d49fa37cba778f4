/*
 * Builds the objects a script reaches through the control: application, preferences, object
 * collections, settings, selection, data object and data types. Each class gives its base a table
 * of member names and ids and answers them by id in Call; the Make_ functions near the end create
 * the objects. The collections and the settings look the document up anew on each call, so they
 * follow whatever document the control has at that moment. Edits run from Call through Edit to a
 * document command and end in Scripting_DataChanged, while data put by a script go through an
 * import, a new layout and a redraw.
 */
#include "control/ScriptingObjects.h"

#include <algorithm>

#include "analysis/ChemicalAnalysis.h"
#include "analysis/ReactionMapping.h"
#include "analysis/StructureCleanUp.h"
#include "clipboard/ExportByType.h"
#include "control/ControlClass.h"
#include "control/ControlIds.h"
#include "control/ControlLock.h"
#include "control/ControlModule.h"
#include "control/DispatchBase.h"
#include "control/MenuObjects.h"
#include "control/PluginBase.h"
#include "control/PluginInstance.h"
#include "control/PluginView.h"
#include "control/portable/ControlData.h"
#include "docio/ImportByType.h"
#include "graphics/TransformSelection.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "document/SVObject.h"
#include "document/SVSettings.h"
#include "document/Undo.h"
#include "document/selection/DrawingSelections.h"
#include "document/selection/SvSelection.h"
#include "framework/portable/Stream.h"
#include "ole/AutomationData.h"
#include "settings/Preferences.h"
#include "shell/DocWindow.h"
#include "text/TextEditing.h"

namespace {

// A scripted change of the data is one as a user's is: the sinks hear DataChanged (and the
// container that the control wants saving), and the control shows the page anew.
void Scripting_DataChanged(CSkelvaneCtl* control, Document* document) {
    // Listeners are told only while the document is open; the control is redrawn either way.
    if (Document_IsOpen(document)) document->NotifyChangeListeners();
    control->Redraw();
}

// --- Data types -------------------------------------------------------------------------------

// The interface id that marks this library's data-type objects.
constexpr GUID kDataTypeMark = controlids::Make(0xA68426FD, 0xC6CC, 0x48AB, 0xB2077062DD4B2742ull);

// One data type, held as its own copy of the entry, so it does not depend on the list it came
// from. Its members can only be read: a put gets DISP_E_MEMBERNOTFOUND.
class CIDataType : public DispatchObject {
public:
    explicit CIDataType(const DataTypeEntry& entry)
        : DispatchObject(IID_ISkelvaneDataType, {{L"MIME", 1}, {L"Extension", 2}, {L"Valid", 3}}), entry_(entry) {}
    const DataTypeEntry& Entry() const { return entry_; }

protected:
    // Answers the private mark, by which DataType_Of tells these objects from other dispatch
    // objects. The pointer goes out as an IDispatch, and DataType_Of casts it back by way of the
    // same type, so the two must be changed together.
    void* QueryMore(REFIID riid) override {
        return IsEqualIID(riid, kDataTypeMark) ? static_cast<IDispatch*>(this) : nullptr;
    }
    HRESULT Call(DISPID id, WORD flags, const DispArgs&, VARIANT* result) override {
        if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
        if (!result) return E_POINTER;
        switch (id) {
        case 1: return Result_String(result, entry_.mime);
        case 2: return Result_String(result, FileType_FromTypeCode(entry_.code).extension);
        // Both parts are needed. DataTypes_List blanks the MIME text of a type without a code, and
        // may keep chemical/x-name with code 0; either way the answer is false.
        case 3: Result_Bool(result, entry_.code != 0 && !entry_.mime.empty()); return S_OK;
        default: return DISP_E_MEMBERNOTFOUND;
        }
    }

private:
    DataTypeEntry entry_;
};

class CIDataTypes : public DispatchObject {
public:
    explicit CIDataTypes(std::vector<DataTypeEntry> list)
        : DispatchObject(IID_ISkelvaneDataTypes, {{L"Item", 0}, {L"Count", 1}}), list_(std::move(list)) {}

protected:
    // Id 1 is Count; what follows serves Item, which takes either a position or a text.
    HRESULT Call(DISPID id, WORD, const DispArgs& args, VARIANT* result) override {
        if (!result) return E_POINTER;
        if (id == 1) {
            Result_Short(result, static_cast<short>(list_.size()));
            return S_OK;
        }
        const VARIANT* index = args.At(0);
        if (!index) return E_INVALIDARG;
        const DataTypeEntry* found = nullptr;
        switch (V_VT(index)) {
        case VT_I2: case VT_I4: case VT_R4: case VT_R8: {
            long n = 0;
            const HRESULT hr = Variant_Long(index, n);
            if (FAILED(hr)) return hr;
            // Positions start at 1: in a list of 34, Item(1) is list_[0] and Item(34) is
            // list_[33], while 0 and 35 find nothing and end in E_INVALIDARG.
            if (n >= 1 && static_cast<size_t>(n) <= list_.size()) found = &list_[static_cast<size_t>(n - 1)];
            break;
        }
        case VT_BSTR: case VT_LPSTR: case VT_LPWSTR: {
            std::string text;
            const HRESULT hr = Variant_String(index, text);
            if (FAILED(hr)) return hr;
            // The text may be a MIME type or a file name. The pointer found leads into list_, and
            // Make_DataType is given the entry it points to.
            found = DataTypes_Find(list_, text);
            break;
        }
        default: return E_INVALIDARG;
        }
        if (!found) return E_INVALIDARG;
        Result_Dispatch(result, Make_DataType(*found));
        return V_DISPATCH(result) ? S_OK : E_OUTOFMEMORY;
    }

private:
    std::vector<DataTypeEntry> list_;
};

// --- Application and preferences ----------------------------------------------------------------

class CApplication : public DispatchObject {
public:
    CApplication()
        : DispatchObject(IID_ISkelvaneCtlApplication, {{L"Name", 0}, {L"Application", 1}, {L"FullName", 2},
                                                       {L"MenuBars", 3}, {L"Parent", 4}, {L"Preferences", 5}}) {}

protected:
    HRESULT Call(DISPID id, WORD flags, const DispArgs&, VARIANT* result) override {
        if (!IsGet(flags)) return DISP_E_MEMBERNOTFOUND;
        if (!result) return E_POINTER;
        switch (id) {
        case 0: return Result_String(result, "Skelvane Vesk Control");
        // The application is its own parent, so a script that climbs by Parent stops here. Each
        // read makes another object, which does no harm because the class has no state of its own.
        case 1: case 4: Result_Dispatch(result, Make_Application()); break;
        case 2: {
            // The buffer starts zeroed, so a failed call leaves an empty path and not stray
            // characters.
            char path[MAX_PATH] = {};
            GetModuleFileNameA(Control_ModuleHandleOrProgram(), path, MAX_PATH);
            return Result_String(result, path);
        }
        case 5: Result_Dispatch(result, Make_Preferences()); break;
        default: Result_Dispatch(result, Make_MenuBars()); break;
        }
        return V_DISPATCH(result) ? S_OK : E_OUTOFMEMORY;
    }
};

// The preferences are one set shared by the whole engine, not a copy for each control. That is why
// a put redraws all the controls and not just the one the script came through.
class CPreferences : public DispatchObject {
public:
    CPreferences()
        : DispatchObject(IID_ISkelvaneCtlPreferences,
                         {{L"Tolerance", 1}, {L"ShowSlideGuides", 2}, {L"RequireCtrlEnterLabel", 3},
                          {L"RequireCtrlEnterCaption", 4}, {L"AutomaticLabels", 5}, {L"PrintBackgroundColor", 6},
                          {L"CheckStructure", 7}, {L"ShowAttachmentRank", 8}, {L"ShowReactionMap", 9},
                          {L"AutoReactionMap", 10}, {L"ShowStereochemistry", 11}, {L"ShowChemicalWarning", 12}}) {}

protected:
    // Script changes stay in the running engine: the control never writes the preferences back
    // to the user's registry.
    HRESULT Call(DISPID id, WORD flags, const DispArgs& args, VARIANT* result) override {
        AppPreferences& p = Prefs_App();
        // Not supported in either direction: the caller gets E_NOTIMPL, though a get has its
        // result set to false first. It must be caught here, since Flag has no field for id 11.
        if (id == 11) {
            if (IsGet(flags) && result) Result_Bool(result, false);
            return E_NOTIMPL;
        }
        if (id == 1) {
            if (IsPut(flags)) {
                long v = 0;
                const HRESULT hr = Variant_Long(args.Value(), v);
                if (FAILED(hr)) return hr;
                // A negative tolerance is ignored without an error: the old value stays and the
                // put still returns S_OK.
                if (v >= 0) p.tolerance = static_cast<decltype(p.tolerance)>(v);
                CSkelvaneCtl::RedrawAll();
                return S_OK;
            }
            if (!result) return E_POINTER;
            Result_Short(result, static_cast<short>(p.tolerance));
            return S_OK;
        }
        // The remaining ids are plain switches, read and written through one pointer to the field.
        // A put converts the value before it stores anything, so a value that is no boolean leaves
        // the preference as it was.
        auto* flag = Flag(p, id);
        if (!flag) return DISP_E_MEMBERNOTFOUND;
        if (IsPut(flags)) {
            bool v = false;
            const HRESULT hr = Variant_Bool(args.Value(), v);
            if (FAILED(hr)) return hr;
            *flag = v ? 1 : 0;
            CSkelvaneCtl::RedrawAll();
            return S_OK;
        }
        if (!result) return E_POINTER;
        Result_Bool(result, *flag != 0);
        return S_OK;
    }

private:
    // Gives the address of the field behind an id, or null for an id without one. The fields are
    // reached as single bytes, so a preference added here has to be one byte wide, and it needs a
    // line in the constructor's table too.
    static uint8_t* Flag(AppPreferences& p, DISPID id) {
        switch (id) {
        case 2: return reinterpret_cast<uint8_t*>(&p.slideGuides);
        case 3: return reinterpret_cast<uint8_t*>(&p.labelOptionReturn);
        case 4: return reinterpret_cast<uint8_t*>(&p.captionOptionReturn);
        case 5: return reinterpret_cast<uint8_t*>(&p.automaticAtomLabels);
        case 6: return reinterpret_cast<uint8_t*>(&p.printBackgroundColor);
        case 7: return reinterpret_cast<uint8_t*>(&p.checkStructure);
        case 8: return reinterpret_cast<uint8_t*>(&p.showAttachmentRankIndicators);
        case 9: return reinterpret_cast<uint8_t*>(&p.displayReactionMapping);
        case 10: return reinterpret_cast<uint8_t*>(&p.automaticReactionMapping);
        case 12: return reinterpret_cast<uint8_t*>(&p.showChemicalWarnings);
        default: return nullptr;
        }
    }
};

// --- Objects and selection ---------------------------------------------------------------------

class CObjects : public DispatchObject {
public:
    // Kind 0 stands for the objects of the whole drawing, other kinds for the user's selection.
    // The ids are fixed by the table and not by its order: Call relies on 14 to 19 being the
    // measures and on 11 to 13 being editing methods.
    CObjects(CSkelvaneCtl* control, int kind)
        : DispatchObject(IID_ISkelvaneObjects,
                         {{L"Item", 0}, {L"Application", 1}, {L"Count", 2}, {L"ElementalAnalysis", 3},
                          {L"ExactMass", 4}, {L"Formula", 5}, {L"MolecularWeight", 6}, {L"Parent", 7},
                          {L"Clear", 8}, {L"Select", 9}, {L"Unselect", 10}, {L"MapReactionAtoms", 11},
                          {L"ClearReactionMap", 12}, {L"Scale", 13}, {L"Clean", 20}, {L"Height", 14}, {L"Width", 15}, {L"Top", 16}, {L"Bottom", 17},
                          {L"Left", 18}, {L"Right", 19}, {L"Data", 21}}),
          control_(control), kind_(kind) {}

protected:
    // Fetched for each call and not kept, so a collection that a script holds on to shows the
    // drawing as it is now. Null when there is no control, document or drawing, which callers must
    // allow for.
    SvSelection* Set() const {
        Document* d = control_ ? control_->GetDocument() : nullptr;
        SVDrawing* drawing = d ? d->CurrentDrawing() : nullptr;
        if (!drawing) return nullptr;
        return kind_ == 0 ? static_cast<SvSelection*>(Drawing_AllObjects(drawing, true))
                          : static_cast<SvSelection*>(Drawing_UserSelection(drawing, true));
    }
    // Methods and Data come first, because they can run without a result to fill. The properties
    // below need one, so the test for a null result stands between the two groups.
    HRESULT Call(DISPID id, WORD flags, const DispArgs& args, VARIANT* result) override {
        SvSelection* set = Set();
        Document* document = control_ ? control_->GetDocument() : nullptr;
        if (id == 10 || id == 9) {
            if (!document) return S_OK;
            // Select makes the set's objects the selected ones; Unselect clears every selection.
            const SVObjectSet members = set && id == 9 ? set->Members() : SVObjectSet{};
            // The members were copied out before this line because, for the selection's own
            // collection, clearing would empty the very set that is to be selected again.
            document->UnselectAllQuietly();
            for (SVObject* object : members)
                object->SetSelected(true);
            control_->Redraw();
            return S_OK;
        }
        if (id == 8 || (id >= 11 && id <= 13) || id == 20) return Edit(id, document, set, args);
        if (id == 21) return IsPut(flags) ? PutData(document, args) : GetData(document, set, args, result);
        if (!result) return E_POINTER;
        switch (id) {
        case 0: {
            // Positions run from 1 to Count. A missing set, an argument that is no number and a
            // position outside the range all give DISP_E_BADINDEX.
            long index = 0;
            if (!set || FAILED(Variant_Long(args.At(0), index)) || index < 1 || index > set->CountMembers())
                return DISP_E_BADINDEX;
            return E_NOTIMPL; // drawing objects as automation objects are the program's (not built here)
        }
        case 1: Result_Dispatch(result, Make_Application()); return V_DISPATCH(result) ? S_OK : E_OUTOFMEMORY;
        case 7:
            Result_Dispatch(result, set ? Make_Selection(control_) : control_->NewDispatchReference());
            return V_DISPATCH(result) ? S_OK : E_OUTOFMEMORY;
        case 2: Result_Long(result, set ? set->CountMembers() : 0); return S_OK;
        default: break;
        }
        // The array follows the order of ids 14 to 19, so an id picks its value by id - 14.
        // Drawing coordinates are scaled by 0.05: a set from top 100 to bottom 500 has Height 400
        // * 0.05 = 20. An empty set keeps the zeroed rectangle and gives 0 for each measure.
        if (id >= 14) {
            DRect b{};
            if (set && set->CountMembers() > 0) b = set->Bounds();
            const double values[] = {b.bottom - b.top, b.right - b.left, b.top, b.bottom, b.left, b.right};
            Result_Double(result, set ? values[id - 14] * 0.05 : 0.0);
            return S_OK;
        }
        // Without atoms there is nothing to analyse, so the texts come back empty and the masses
        // as 0, with S_OK and not an error.
        const bool chemistry = set && !set->SelectedAtoms().empty();
        std::string text, faces;
        if (id == 3 || id == 5) {
            if (chemistry) {
                ChemicalAnalysis analysis(*set, false);
                if (id == 3)
                    analysis.GetElementalAnalysis(text);
                else
                    analysis.GetFormula(text, faces);
            }
            return Result_String(result, text);
        }
        // Only ExactMass (4) and MolecularWeight (6) are left of the table's ids by now.
        double value = 0.0;
        if (chemistry) {
            ChemicalAnalysis analysis(*set, false);
            value = id == 4 ? analysis.GetExactMass() : analysis.GetMolecularWeight();
        }
        Result_Double(result, value);
        return S_OK;
    }

private:
    // An optional boolean argument, with its default when it is absent.
    static HRESULT OptionalBool(const VARIANT* v, bool absent, bool& out) {
        out = absent;
        return v ? Variant_Bool(v, out) : S_OK;
    }
    // The editing methods: the same commands the engine's menus run, on the collection's set.
    HRESULT Edit(DISPID id, Document* document, SvSelection* set, const DispArgs& args) {
        // With nothing to edit a method does nothing and still succeeds, so a script need not test
        // for a document first.
        if (!document || !set) return S_OK;
        // Declared ahead of the switch so that it lasts until the method returns, over the command
        // and the notification after it.
        CSVSync sync;
        switch (id) {
        case 8:
            // Only a control the user can see being edited: it is made the active one first.
            if (!control_->InPlaceActive()) return S_OK;
            control_->DoVerb(OLEIVERB_UIACTIVATE, nullptr, nullptr, 0, nullptr, nullptr);
            // The whole-drawing collection clears the contents of the document; the selection's
            // collection deletes just its own members.
            if (kind_ == 0)
                Doc_DeleteContents(document);
            else
                set->DeleteMembers(1);
            break;
        case 11: Cmd_MapReactionAtoms(set); break;
        case 12: Cmd_ClearReactionMap(set); break;
        case 13: {
            // All three arguments are converted before the document is touched, so a bad one
            // returns with no undo code set and nothing scaled. Scale(2) alone scales labels and
            // settings too, as both options default to true.
            VARIANT factor;
            HRESULT hr = Variant_As(args.At(0), VT_R8, factor);
            if (FAILED(hr)) return hr;
            bool labels = true, settings = true;
            if (FAILED(hr = OptionalBool(args.At(1), true, labels)) || FAILED(hr = OptionalBool(args.At(2), true, settings)))
                return hr;
            document->SetUndoCode(UndoCode::Resize);
            // Labels follow the scaling as asked, for this scaling only.
            bool& scaleStyles = Objects_ScaleStylesFlag();
            // The flag is shared with other scaling code, so no return may come between here and
            // the line that puts it back; otherwise later scalings would follow this script's
            // choice.
            const bool before = scaleStyles;
            scaleStyles = labels;
            if (settings) {
                // The undo step is posted while the settings still hold their old values, so it
                // has to stay ahead of the scaling of the styles.
                document->PostSettingsUndo();
                Settings_ScaleStyles(document->MutableSettings(), V_R8(&factor));
            }
            VwTransform t;
            Transform_SetIdentity(t);
            Transform_Scale(t, V_R8(&factor));
            Objects_TransformSelection(*set, t);
            scaleStyles = before;
            break;
        }
        case 20: {
            // Without an argument this is the ordinary clean-up; only an explicit true asks for
            // the de novo mode.
            bool deNovo = false;
            if (const HRESULT hr = OptionalBool(args.At(0), false, deNovo); FAILED(hr)) return hr;
            Cmd_CleanUpStructures(*set, deNovo ? CleanUpMode::kDeNovo : CleanUpMode::kCleanup, false, nullptr, nullptr);
            break;
        }
        default: return S_OK;
        }
        // Reached only after a command has run. The returns above, for bad arguments or a control
        // that is not active in place, skip it because they changed nothing.
        Scripting_DataChanged(control_, document);
        return S_OK;
    }
    // A data type argument: a MIME type text, else a format number of the program's automation.
    static TypeCode TypeOf(const VARIANT* type) {
        // Zero means that no type could be made out: the argument is missing or does not convert
        // to a number. GetData turns it into S_FALSE.
        if (!type) return 0;
        if (V_VT(type) == VT_BSTR) {
            std::string text;
            Variant_String(type, text);
            // The text is lowered before the lookup, as DataTypes_List does with its own texts, so
            // a script may write a MIME type in either case.
            return FileType_FromMimeType(Plugin_LowerCase(text));
        }
        long number = 0;
        if (FAILED(Variant_Long(type, number))) return 0;
        const FileTypeInfo info = FileType_FromFormatNumber(number);
        // The canonical code is preferred, so formats that share one are exported and imported
        // alike; the format's own code serves when there is none.
        return info.canonicalCode ? info.canonicalCode : info.typeCode;
    }
    // A missing document gives an empty string with S_OK, but an unknown type or a failed export
    // gives S_FALSE and leaves the result unset here. A script can thus tell nothing to read from
    // a type that cannot be made.
    HRESULT GetData(Document* document, SvSelection* set, const DispArgs& args, VARIANT* result) {
        if (!result) return E_POINTER;
        if (!document || !set) return Result_String(result, std::string());
        const TypeCode code = TypeOf(args.At(0));
        if (!code) return S_FALSE;
        CSVSync sync;
        // Lives to the end of the method, so it spans the first export and the second attempt
        // alike.
        const TextEditReading reading(document);
        std::string bytes;
        OSErr status;
        {
            // The stream writes into bytes, and the inner block ends it before bytes is cleared or
            // handed on.
            VwOutStreamString stream(bytes);
            status = Document_ExportByType(code, set, stream, 0, 0);
        }
        // A set that cannot be written as a reaction is tried once more as a molecule. The bytes
        // are cleared first, so that a half-written reaction does not stand in front of the
        // molecule.
        if (status != noErr && code == TypeCode_Make("mRXN")) {
            bytes.clear();
            VwOutStreamString stream(bytes);
            status = Document_ExportByType(TypeCode_Make("mMOL"), set, stream, 0, 0);
        }
        if (status != noErr) return S_FALSE;
        // Text types go back as a string and the others as bytes. The choice follows the type that
        // was asked for, even when the molecule attempt supplied the data.
        return FileType_IsText(code) ? Result_String(result, bytes) : Result_Bytes(result, bytes);
    }
    HRESULT PutData(Document* document, const DispArgs& args) {
        if (!document) return S_FALSE;
        const TypeCode code = TypeOf(args.At(0));
        const VARIANT* value = args.Value();
        std::string data;
        if (!value || V_VT(value) == VT_EMPTY) {
            // no data: the view is only laid out again
        } else if (V_VT(value) == VT_BSTR) {
            Variant_String(value, data);
            // A string cannot carry binary data as it is, so for a type that is not text it is
            // taken as encoded and decoded first. Values that are not strings are read as bytes
            // directly.
            if (!FileType_IsText(code)) data = Data_DecodeText(data);
        } else {
            const HRESULT hr = Variant_Bytes(value, data);
            if (FAILED(hr)) return hr;
        }
        // Taken only once the value has been converted, so a bad argument returns before the
        // document is involved.
        CSVSync sync;
        HRESULT result = S_OK;
        // The data are added to the drawing, which is not cleared first.
        if (!data.empty() && Document_ImportStream(document->CurrentDrawing(), data, "<put_data>", code, false, 0) != noErr)
            result = S_FALSE;
        // Without an engine the drawing is shrunk to fit. The layout is done even when the import
        // failed or there were no data, so putting an empty value is a way to lay the page out
        // again.
        CSVPlugin* engine = control_->Engine();
        Plugin_LayoutView(document, !engine || engine->shrinkToFit);
        // Cleared after the import, so data put by a script do not leave the document marked as
        // modified. This path does not go through Scripting_DataChanged either, unlike the editing
        // methods.
        document->ClearModified();
        control_->Redraw();
        return result;
    }

    CSkelvaneCtl* control_;
    int kind_;
};

// --- The DataObject of scripts ------------------------------------------------------------------

// The page in clipboard formats by their numbers, through the program's data-object wrapper over
// the control's IDataObject. The wrapper holds no reference of its own: this object holds one for
// it, so that a script that keeps the DataObject keeps the control with it.
class CDataObject : public DispatchObject {
public:
    explicit CDataObject(IDataObject* data)
        : DispatchObject(kIidVbDataObject,
                         {{L"Clear", 1}, {L"SetData", 2}, {L"GetData", 3}, {L"GetFormat", 4}, {L"Files", 5}}),
          data_(data), wrapper_(new AutomationDataObject(data)) {
        // Each AddRef here is paired with one Release in the destructor.
        data_->AddRef();
        wrapper_->AddRef();
    }
    ~CDataObject() override {
        // The wrapper goes first, because it works on data_ without a reference of its own and
        // must not outlive it.
        wrapper_->Release();
        data_->Release();
    }

protected:
    HRESULT Call(DISPID id, WORD, const DispArgs& args, VARIANT* result) override {
        switch (id) {
        case 2: {
            // An argument the script left out is passed on as the automation convention has it, an
            // error variant with DISP_E_PARAMNOTFOUND, so the wrapper can tell it from an empty
            // value.
            VARIANT missing;
            V_VT(&missing) = VT_ERROR;
            V_ERROR(&missing) = DISP_E_PARAMNOTFOUND;
            const VARIANT* value = args.At(0);
            const VARIANT* format = args.At(1);
            return wrapper_->SetData(value ? *value : missing, format ? *format : missing);
        }
        case 3:
        case 4: {
            long format = 0;
            if (const HRESULT hr = Variant_Long(args.At(0), format); FAILED(hr)) return hr;
            if (!result) return E_POINTER;
            if (id == 3) return wrapper_->GetData(format, result);
            // Starts as false, so the answer is false when the wrapper does not set it.
            VARIANT_BOOL offered = VARIANT_FALSE;
            wrapper_->GetFormat(format, &offered);
            Result_Bool(result, offered != VARIANT_FALSE);
            return S_OK;
        }
        default: return wrapper_->Clear(); // Clear and Files: as the program's wrapper answers
        }
    }

private:
    IDataObject* data_;
    AutomationDataObject* wrapper_;
};

// The settings of the control's document, by their interchange property tags.
class CISkelvaneCtlSettings : public DispatchObject {
public:
    explicit CISkelvaneCtlSettings(CSkelvaneCtl* control)
        : DispatchObject(IID_ISkelvaneCtlSettings,
                         {{L"ChainAngle", 1}, {L"BondSpacing", 2}, {L"HashSpacing", 3}, {L"BondLength", 4},
                          {L"LineWidth", 5}, {L"BoldWidth", 6}, {L"MarginWidth", 7}}),
          control_(control) {}

protected:
    HRESULT Call(DISPID id, WORD flags, const DispArgs& args, VARIANT* result) override {
        // The tags follow the order of the ids, not their own: BondLength is id 4 and takes
        // kTags[3], 0x0805. A property added to the constructor's table needs its tag at the
        // matching place.
        static const int32_t kTags[] = {0x0803, 0x0804, 0x0809, 0x0805, 0x0807, 0x0806, 0x0808};
        const int32_t tag = kTags[id - 1];
        Document* document = control_ ? control_->GetDocument() : nullptr;
        if (IsPut(flags)) {
            long value = 0;
            // The value is converted before the document is looked up, so a bad value is reported
            // even without a document, while a good one is then accepted and dropped.
            const HRESULT hr = Variant_Long(args.Value(), value);
            if (FAILED(hr)) return hr;
            if (!document) return S_OK;
            SVSettingValue setting = SVSettingValue::FromInt(static_cast<int32_t>(value));
            // Both the whole and the floating form are filled in, so the value is there whichever
            // of the two the setting is read by.
            setting.doubleValue = static_cast<double>(value);
            // Listeners and the page hear of it only when the document took the setting.
            if (document->SetSettingChecked(tag, setting)) Scripting_DataChanged(control_, document);
            return S_OK;
        }
        if (!result) return E_POINTER;
        if (!document) return S_FALSE;
        const SVSettingValue setting = document->Setting(tag);
        // BondSpacing is handed out in hundredths, with half a hundredth added so that the cast
        // rounds and does not cut: 0.18 gives 0.185 * 100 = 18.5, returned as 18. ChainAngle is
        // narrowed to a short, and the others go out as whole numbers.
        if (id == 1)
            Result_Short(result, static_cast<short>(setting.intValue));
        else if (id == 2)
            Result_Short(result, static_cast<short>((setting.doubleValue + 0.005) * 100));
        else
            Result_Long(result, setting.intValue);
        return S_OK;
    }

private:
    CSkelvaneCtl* control_;
};

// A thin step between the control and its selected objects: it keeps no set itself, and Objects
// makes a collection of kind 1 that looks the selection up when it is used.
class CSelection : public DispatchObject {
public:
    explicit CSelection(CSkelvaneCtl* control)
        : DispatchObject(IID_ISkelvaneSelection,
                         {{L"Application", 1}, {L"DataObject", 2}, {L"Objects", 3}, {L"Parent", 4}}),
          control_(control) {}

protected:
    HRESULT Call(DISPID id, WORD, const DispArgs&, VARIANT* result) override {
        if (!result) return E_POINTER;
        switch (id) {
        case 1: Result_Dispatch(result, Make_Application()); break;
        case 2: return E_NOTIMPL;
        case 3: Result_Dispatch(result, Make_Objects(control_, 1)); break;
        default: Result_Dispatch(result, control_->NewDispatchReference()); break;
        }
        return V_DISPATCH(result) ? S_OK : E_OUTOFMEMORY;
    }

private:
    CSkelvaneCtl* control_;
};

} // namespace

// Kind 0 gives the 24 structure types, -1 adds chemical/x-name for 25, and another value adds the
// 9 picture types as well for 34. The order matters, because scripts reach the entries by position
// and DataTypes_Find takes the first match.
std::vector<DataTypeEntry> DataTypes_List(int kind) {
    static const char* const kStructures[] = {
        "chemical/x-svx", "chemical/svx", "text/xml", "chemical/x-skelvane", "chemical/x-mdl-molfile",
        "chemical/mdl-molfile", "chemical/x-daylight-smiles", "chemical/daylight-smiles", "chemical/x-smiles",
        "chemical/smiles", "chemical/x-mdl-rxn", "chemical/mdl-rxn", "chemical/x-mdl-tgf", "chemical/mdl-tgf",
        "chemical/x-mdl-isis", "chemical/mdl-isis", "chemical/x-msi-molfile", "chemical/msi-molfile",
        "chemical/x-smd", "chemical/smd", "chemical/x-ct", "chemical/ct", "chemical/x-questel-f1",
        "chemical/x-questel-f1-query"};
    static const char* const kPictures[] = {"image/x-wmf", "image/wmf", "image/x-wmfs", "image/bmp", "image/gif",
                                            "image/x-png", "image/png", "image/tiff", "application/postscript"};
    std::vector<const char*> texts(std::begin(kStructures), std::end(kStructures));
    if (kind != 0) {
        texts.push_back("chemical/x-name");
        if (kind != -1) texts.insert(texts.end(), std::begin(kPictures), std::end(kPictures));
    }
    std::vector<DataTypeEntry> list;
    for (const char* text : texts) {
        DataTypeEntry e;
        e.mime = text;
        e.code = FileType_FromMimeType(Plugin_LowerCase(text));
        // A type the engine does not know stays in the list with a blank MIME text, so that the
        // positions of the entries after it do not shift.
        if (!e.code && e.mime != "chemical/x-name") e.mime.clear();
        list.push_back(e);
    }
    return list;
}

// Tries the text as a MIME type first and then as a file name. The pointer returned leads into the
// caller's list and holds only as long as that list is left unchanged.
const DataTypeEntry* DataTypes_Find(const std::vector<DataTypeEntry>& list, const std::string& text) {
    const std::string lower = Plugin_LowerCase(text);
    for (const DataTypeEntry& e : list)
        if (!e.mime.empty() && Plugin_LowerCase(e.mime) == lower) return &e;
    const FileTypeInfo byName = FileType_FromFileName(lower);
    const TypeCode code = byName.canonicalCode ? byName.canonicalCode : byName.typeCode;
    // Without this return a name of unknown type would match the first entry whose own code is 0.
    if (!code) return nullptr;
    // Several MIME texts can share a code; the one listed first is returned.
    for (const DataTypeEntry& e : list)
        if (e.code == code) return &e;
    return nullptr;
}

IDispatch* Make_Application() { return Dispatch_Make<CApplication>(); }
IDispatch* Make_Preferences() { return Dispatch_Make<CPreferences>(); }
// Kind 0 makes the collection of the whole drawing, 1 that of the selection.
IDispatch* Make_Objects(CSkelvaneCtl* control, int kind) { return Dispatch_Make<CObjects>(control, kind); }
IDispatch* Make_Settings(CSkelvaneCtl* control) { return Dispatch_Make<CISkelvaneCtlSettings>(control); }
IDispatch* Make_Selection(CSkelvaneCtl* control) { return Dispatch_Make<CSelection>(control); }
IDispatch* Make_DataObject(IDataObject* data) { return data ? Dispatch_Make<CDataObject>(data) : nullptr; }
IDispatch* Make_DataTypes(std::vector<DataTypeEntry> list) { return Dispatch_Make<CIDataTypes>(std::move(list)); }
IDispatch* Make_DataType(const DataTypeEntry& entry) { return Dispatch_Make<CIDataType>(entry); }

// Tells whether the object is one of this library's data types and copies its entry out. On false,
// out is left as it was.
bool DataType_Of(IDispatch* object, DataTypeEntry& out) {
    if (!object) return false;
    IUnknown* marked = nullptr;
    if (FAILED(object->QueryInterface(kDataTypeMark, reinterpret_cast<void**>(&marked))) || !marked) return false;
    out = static_cast<CIDataType*>(static_cast<IDispatch*>(marked))->Entry();
    // Released only after the copy, since Entry gives a reference into the object.
    marked->Release();
    return true;
}
