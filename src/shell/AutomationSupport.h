// What the automation objects of the program share: the counted base of objects that can be cut
// off from their clients, the guard that keeps exceptions inside a COM method, and argument and
// result helpers.
#pragma once

#include <windows.h>

#include <oleauto.h>

#include <new>
#include <string>

#include "framework/portable/FileType.h"
#include "ole/Automated.h"
#include "shell/AutomationModel.h"

// An automation object whose life follows its count: its owner holds one reference and lets it
// go when the thing it shows goes (Detach); clients that still hold it then get
// CO_E_OBJNOTCONNECTED from every member, and the object goes with their last Release.
template <class Interface> class LiveObject : public AutomatedObject<Interface> {
public:
    ULONG STDMETHODCALLTYPE AddRef() override { return Automated::AutomatedAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override {
        const ULONG left = Automated::AutomatedRelease();
        if (left == 0 && !holdsOff_) delete this;
        return left;
    }
    bool Detached() const { return detached_; }

protected:
    // Marks the object cut off and disconnects its out-of-process clients.
    void MarkDetached() {
        if (detached_) return;
        detached_ = true;
        const bool held = holdsOff_;
        holdsOff_ = true;
        Automated::AutomatedAddRef();
        CoDisconnectObject(static_cast<Interface*>(this), 0);
        Automated::AutomatedRelease();
        holdsOff_ = held;
    }
    // While set, a count of 0 does not delete the object (its own work is under way).
    bool holdsOff_ = false;

private:
    bool detached_ = false;
};

// Runs a member's work: an exception ends it with E_OUTOFMEMORY or E_FAIL.
template <class Work> HRESULT Automation_Guard(Work&& work) noexcept {
    try {
        return work();
    } catch (const std::bad_alloc&) {
        return E_OUTOFMEMORY;
    } catch (...) {
        return E_FAIL;
    }
}

inline constexpr HRESULT kAutomationDisconnected = CO_E_OBJNOTCONNECTED;

// A new BSTR of a text (ANSI code page, every character); E_OUTOFMEMORY when none can be made.
HRESULT Automation_PutText(BSTR* out, const std::string& text);
inline VARIANT_BOOL Automation_Bool(bool value) {
    return value ? VARIANT_TRUE : VARIANT_FALSE;
}
// Hands out an interface with one reference added (none stays none).
template <class T, class U> HRESULT Automation_Hand(T* object, U** out) {
    if (!out) return E_POINTER;
    *out = object;
    if (object) object->AddRef();
    return S_OK;
}
// A missing optional argument: VT_ERROR with DISP_E_PARAMNOTFOUND, or no variant at all.
bool Automation_Missing(const VARIANT* argument);

// The documents' automation (AutomationDocument.cpp) that the other objects reach.
class AutomationDocument;
AutomationDocument* AutomationDocument_For(Document* document, bool make);
Document* AutomationDocument_Target(AutomationDocument* object);
ISkelvaneDocument* AutomationDocument_Interface(AutomationDocument* object); // no reference added
// The document's own reference handed to a client that made the document (Add, Open): when that
// client lets go and nobody sees the document, it closes.
ISkelvaneDocument* AutomationDocument_HandOwnReference(AutomationDocument* object);
ISkelvaneDocuments* Automation_DocumentsCollection(); // with a reference
// Cuts a document's automation object and its children off (the document is going).
void AutomationDocument_Detach(AutomationDocument* object);
// A Format argument: a four-character text or MIME type name, a type code number, 0 when absent.
TypeCode Automation_FormatArgument(const VARIANT* format);
// The Objects collection and the Selection made for a document's automation object; the
// Sequences; each with one reference (the document's own).
class AutomationObjectSet;
AutomationObjectSet* AutomationObjects_Make(AutomationDocument* owner, bool selection, IDispatch* parent);
ISkelvaneObjects* AutomationObjects_Interface(AutomationObjectSet* set);
void AutomationObjects_Detach(AutomationObjectSet* set);
class AutomationSelection;
// wholeDrawing: the data object over all objects of the current drawing (the document's own).
AutomationSelection* AutomationSelection_Make(AutomationDocument* owner, bool wholeDrawing);
IDispatch* AutomationSelection_Interface(AutomationSelection* selection);
void AutomationSelection_Detach(AutomationSelection* selection);
class AutomationSequences;
AutomationSequences* AutomationSequences_Make(AutomationDocument* owner);
IUnknown* AutomationSequences_Interface(AutomationSequences* sequences);
void AutomationSequences_Detach(AutomationSequences* sequences);
// The menu bars of the application object (AutomationMenus.cpp).
IOrvintalMenuBars* MenuAutomation_MenuBars(); // with a reference
void MenuAutomation_Shutdown();
