// The hand-written base under every object the program hands to automation clients: its count,
// the IDispatch members answered from the program's type library and the error reporting through
// an exception record; the program-wide automation depth, the text conversions between the
// program's strings and automation's wide strings, and the member lists of the collections.
#pragma once

#include <ole2.h>
#include <oleauto.h>

#include <cstdint>
#include <string>
#include <vector>

// The number of automation calls that run now that change, save, print or close documents or read
// their chemistry; while it is above zero the program's alerts and modal dialogs answer at once
// with their default button.
extern int32_t AutomationDepth;

// Raises AutomationDepth for its life and restores the value it found, on every way out.
class AutomationDepthScope {
public:
    AutomationDepthScope() : saved_(AutomationDepth) { ++AutomationDepth; }
    ~AutomationDepthScope() { AutomationDepth = saved_; }
    AutomationDepthScope(const AutomationDepthScope&) = delete;
    AutomationDepthScope& operator=(const AutomationDepthScope&) = delete;

private:
    int32_t saved_;
};

// Lets the framework's alerts and dialogs read AutomationDepth.
void Automation_InstallDepthQuery();

// The conversions between the program's text (ANSI code page) and automation's wide text. Each
// call answers a string of its own, however long the text; none converts to an empty string.
std::wstring Automation_ToWide(const char* text);
std::string Automation_ToNarrow(const wchar_t* text);

// The product name that error records give as their source.
inline constexpr const char* kAutomationErrorSource = "Skelvane Quellon";

// The automation part of an object. Its count only tells the references of clients (plus those a
// class adds for itself): Release never destroys the object, whose owner decides its life.
class Automated {
public:
    explicit Automated(IUnknown* outer = nullptr) : outer_(outer) {}
    virtual ~Automated();
    Automated(const Automated&) = delete;
    Automated& operator=(const Automated&) = delete;

    // The identifier of the object's dual interface in the program's type library.
    virtual const IID& GetInterfaceId() const = 0;
    // Records an error for the call that runs: the first error of a call wins (its code is
    // answered for later ones). The description goes to the system's error object as well. A
    // member that raises an error answers the returned code; a client calling through IDispatch
    // receives DISP_E_EXCEPTION with that code and the description.
    virtual int16_t RaiseError(int16_t code, const char* description);

    ULONG AutomatedAddRef();
    ULONG AutomatedRelease();
    int32_t RefCount() const { return count_; }
    bool HasPendingError() const { return pending_ != nullptr; }

    // Loads the type information of GetInterfaceId() from the registered type library once.
    HRESULT EnsureTypeInfo();
    HRESULT AutomatedGetTypeInfo(ITypeInfo** out);
    HRESULT AutomatedGetIDsOfNames(LPOLESTR* names, UINT count, DISPID* ids);
    // DispInvoke on the dual interface `dispatch`; an error raised during the call becomes
    // DISP_E_EXCEPTION with the record handed to the caller.
    HRESULT AutomatedInvoke(IDispatch* dispatch, DISPID member, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                            EXCEPINFO* exception, UINT* argumentError);

private:
    void DiscardPendingError();

    int32_t count_ = 0;
    ITypeInfo* typeInfo_ = nullptr;
    IUnknown* outer_;
    EXCEPINFO* pending_ = nullptr;
};

// A dual interface `Interface` answered by an Automated part `Base` (Automated or a class built on
// it): QueryInterface gives IUnknown, IDispatch and the interface itself; the destructor cuts off
// out-of-process clients before the object goes.
template <class Interface, class Base = Automated> class AutomatedObject : public Interface, public Base {
public:
    template <class... Arguments> explicit AutomatedObject(Arguments&&... arguments) : Base(arguments...) {}
    ~AutomatedObject() override {
        // The disconnection asks for interfaces when the class's own part is gone already.
        dying_ = true;
        Base::AutomatedAddRef();
        CoDisconnectObject(static_cast<Interface*>(this), 0);
        Base::AutomatedRelease();
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void** out) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        if (!IsEqualIID(iid, IID_IUnknown) && !IsEqualIID(iid, IID_IDispatch) &&
            (dying_ || !IsEqualIID(iid, this->GetInterfaceId())))
            return E_NOINTERFACE;
        *out = static_cast<Interface*>(this);
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return Base::AutomatedAddRef(); }
    ULONG STDMETHODCALLTYPE Release() override { return Base::AutomatedRelease(); }
    HRESULT STDMETHODCALLTYPE GetTypeInfoCount(UINT* count) override {
        if (count) *count = 1;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE GetTypeInfo(UINT, LCID, ITypeInfo** out) override { return Base::AutomatedGetTypeInfo(out); }
    HRESULT STDMETHODCALLTYPE GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override {
        return Base::AutomatedGetIDsOfNames(names, count, ids);
    }
    HRESULT STDMETHODCALLTYPE Invoke(DISPID member, REFIID, LCID, WORD flags, DISPPARAMS* parameters, VARIANT* result,
                                     EXCEPINFO* exception, UINT* argumentError) override {
        return Base::AutomatedInvoke(static_cast<Interface*>(this), member, flags, parameters, result, exception,
                                     argumentError);
    }

private:
    bool dying_ = false;
};

class Collected;
using CollectedList = std::vector<Collected*>;

// An item of a Collection: it knows the member list that holds it and leaves it when destroyed.
class Collected : public Automated {
public:
    explicit Collected(CollectedList* list = nullptr) : list_(list) {}
    ~Collected() override;

    // The 1-based position in the holding list; 0 when it is not there.
    int16_t IndexInCollection() const;
    CollectedList* List() const { return list_; }

private:
    CollectedList* list_;
};

// An ordered member list whose items the collection owns (positions are 1-based).
class Collection : public Automated {
public:
    Collection() = default;
    ~Collection() override; // destroys every item, the last first

    // Position 0 appends; 1..Count inserts before that item; the item is to hold this list.
    void InsertAt(int16_t position, Collected* item);
    // Destroys the item at the position (its destructor takes it off the list); else nothing.
    void DeleteAt(int16_t position);
    // Takes the item at the position off the list without destroying it; else nothing.
    void RemoveAt(int16_t position);
    Collected* ItemAt(int16_t position) const;
    int16_t Count() const { return static_cast<int16_t>(members_.size()); }
    CollectedList* Members() { return &members_; }

private:
    CollectedList members_;
};
