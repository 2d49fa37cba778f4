/*
 * Connects COM's requests for objects to the layers that can make them, and enters or removes the
 * program's file types. The document factory calls the installed maker for each request, while the
 * application factory asks the server hooks for the existing object and adds a reference.
 * Registration and removal of file types walk the same table, so a row added there is covered by
 * both. The running object entry lives from RegisterClassObject to RevokeClassObject, tied
 * together by activeCookie_.
 */
#include "ole/OleFactories.h"

#include "ole/OleIds.h"
#include "ole/OleRegistration.h"
#include "ole/OleServer.h"

#include <oleauto.h>

#include <string>
#include <vector>

namespace {

OleDocumentMaker g_documentMaker = nullptr;

// The text of a key's default value, empty when there is none.
std::string DefaultText(const char* path) {
    char text[256] = {};
    LONG size = sizeof text;
    // A text too long for the buffer makes the query fail and so reads as empty. RemoveFileTypes
    // then finds no match and leaves the key alone.
    if (RegQueryValueA(HKEY_CLASSES_ROOT, path, text, &size) != ERROR_SUCCESS) return std::string();
    return std::string(text);
}

} // namespace

void OleFactories_SetDocumentMaker(OleDocumentMaker maker) {
    g_documentMaker = maker;
}

IUnknown* VwOleSkelvaneDocFactory::CreateObject(IUnknown*) {
    return g_documentMaker ? g_documentMaker() : nullptr;
}

const CLSID& VwOleSkelvaneDocFactory::ClassId() const {
    return kClsidSkelvaneDocument;
}

void VwOleSkelvaneDocFactory::RegisterFileTypes(RegFile* file) {
    const std::string path = Reg_ProgramPath();
    for (const OleDocumentType& type : kOleDocumentTypes) {
        Reg_WriteClassesEntry(type.extension, type.fileClass, file);
        Reg_WriteClassesEntry(type.fileClass, type.description, file);
        if (type.icon != 0) {
            // The minus sign marks a resource identifier instead of an index, so icon 401 is
            // written as the program path followed by ",-401".
            const std::string icon = path + ",-" + std::to_string(type.icon);
            Reg_WriteClassesEntry(std::string(type.fileClass) + "\\DefaultIcon", icon.c_str(), file);
        }
        Reg_WriteShellVerbs(file, type.fileClass);
    }
}

void VwOleSkelvaneDocFactory::RemoveFileTypes() {
    for (const OleDocumentType& type : kOleDocumentTypes) {
        // An extension another program has taken over since stays its own.
        if (DefaultText(type.extension) == type.fileClass) Reg_DeleteClassesKey(type.extension);
        // The class goes only while it still has the description from the table. A missing key
        // reads as empty and matches no row, so removing twice does no harm.
        if (DefaultText(type.fileClass) == type.description) Reg_DeleteClassesKey(type.fileClass);
    }
}

IUnknown* VwOleSkelvaneAppFactory::CreateObject(IUnknown*) {
    IUnknown* application = OleServer_Hooks().applicationObject ? OleServer_Hooks().applicationObject() : nullptr;
    if (application) application->AddRef();
    return application;
}

const CLSID& VwOleSkelvaneAppFactory::ClassId() const {
    return kClsidSkelvaneApplication;
}

bool VwOleSkelvaneAppFactory::RegisterClassObject(bool automation) {
    // Without automation the call is skipped and cookie_ is left as it was. A failure here returns
    // before anything enters the running object table.
    if (automation && FAILED(CoRegisterClassObject(ClassId(), static_cast<IClassFactory*>(this), CLSCTX_LOCAL_SERVER,
                                                   REGCLS_SINGLEUSE, &cookie_)))
        return false;
    IUnknown* application = OleServer_Hooks().applicationObject ? OleServer_Hooks().applicationObject() : nullptr;
    if (!application) return true; // no automation object model yet: nothing to announce
    auto uncounted = OleServer_Hooks().applicationUncounted;
    if (uncounted) uncounted(true);
    const HRESULT registered = RegisterActiveObject(application, ClassId(), ACTIVEOBJECT_WEAK, &activeCookie_);
    // Switched back before the result is looked at, so a failed registration does not leave the
    // hook's setting on.
    if (uncounted) uncounted(false);
    return SUCCEEDED(registered);
}

void VwOleSkelvaneAppFactory::RevokeClassObject() {
    // Zero means that nothing was entered or that it was already revoked. The base class still
    // revokes its own part below in either case.
    if (activeCookie_ != 0) {
        auto uncounted = OleServer_Hooks().applicationUncounted;
        if (uncounted) uncounted(true);
        RevokeActiveObject(activeCookie_, nullptr);
        if (uncounted) uncounted(false);
        activeCookie_ = 0;
    }
    VwOleClassFactory::RevokeClassObject();
}
