// Automation add-ins: the COM classes named under the program's Extensions key are started the
// first time the frame is shown and asked to "Update" before menus are shown. Each subkey may
// hold a DWORD "Enabled"; 0 keeps that add-in from being instantiated (absent: enabled).
#include "shell/Menus.h"

#include <objbase.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<IDispatch*>& AddIns() {
    static std::vector<IDispatch*> list;
    return list;
}

bool SubkeyEnabled(HKEY key, const std::string& name) {
    DWORD value = 1, size = sizeof value, type = 0;
    if (RegGetValueA(key, name.c_str(), "Enabled", RRF_RT_REG_DWORD, &type, &value, &size) != ERROR_SUCCESS)
        return true;
    return value != 0;
}

// Calls the named method with one dispatch argument; results and errors are not looked at.
void CallWithObject(IDispatch* target, const wchar_t* method, IDispatch* argument) {
    if (!target) return;
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(method);
    if (FAILED(target->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id))) return;
    VARIANT arg;
    VariantInit(&arg);
    if (argument) {
        arg.vt = VT_DISPATCH;
        arg.pdispVal = argument;
        argument->AddRef();
    }
    DISPPARAMS params{&arg, nullptr, 1, 0};
    VARIANT result;
    VariantInit(&result);
    target->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_METHOD, &params, &result, nullptr, nullptr);
    VariantClear(&result);
    VariantClear(&arg);
}

bool HasMethod(IDispatch* target, const wchar_t* method) {
    DISPID id = 0;
    LPOLESTR name = const_cast<LPOLESTR>(method);
    return SUCCEEDED(target->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id));
}

IDispatch* StartAddIn(const std::string& progId) {
    std::wstring wide(progId.begin(), progId.end());
    CLSID clsid{};
    if (FAILED(CLSIDFromProgID(wide.c_str(), &clsid))) return nullptr;
    IUnknown* unknown = nullptr;
    if (FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_INPROC_HANDLER | CLSCTX_LOCAL_SERVER,
                                IID_IUnknown, reinterpret_cast<void**>(&unknown))))
        return nullptr;
    IDispatch* dispatch = nullptr;
    if (SUCCEEDED(OleRun(unknown))) unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
    unknown->Release();
    return dispatch;
}

} // namespace

std::string& AddIns_KeyName() {
    static std::string key = "SOFTWARE\\Vornhalt\\Skelvane\\" + std::to_string(7) + ".0\\Extensions";
    return key;
}

IDispatch*& AddIns_ApplicationObject() {
    static IDispatch* application = nullptr;
    return application;
}

size_t AddIns_Count() {
    return AddIns().size();
}

void AddIns_Setup() {
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, AddIns_KeyName().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS &&
        RegOpenKeyExA(HKEY_LOCAL_MACHINE, AddIns_KeyName().c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS)
        return;
    std::vector<std::string> names;
    for (DWORD index = 0;; ++index) {
        char name[261] = {};
        DWORD size = sizeof name;
        if (RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
        if (SubkeyEnabled(key, name)) names.emplace_back(name, size);
    }
    RegCloseKey(key);
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        IDispatch* addIn = StartAddIn(name);
        if (!addIn) continue;
        if (HasMethod(addIn, L"Setup")) CallWithObject(addIn, L"Setup", AddIns_ApplicationObject());
        AddIns().push_back(addIn);
    }
}

void AddIns_UpdateMenus() {
    for (IDispatch* addIn : AddIns())
        CallWithObject(addIn, L"Update", AddIns_ApplicationObject());
    // The items that clients added are brought up to date only when their menu is shown
    // (MenuAutomation_UpdateClientItems).
}

void AddIns_ReleaseAll() {
    auto& list = AddIns();
    while (!list.empty()) {
        list.back()->Release();
        list.pop_back();
    }
}
