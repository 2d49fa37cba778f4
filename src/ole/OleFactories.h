// The program's two class factories: the document factory, which makes a new untitled drawing
// for every request and registers the program's file types, and the application factory, which
// hands every client the one application object. What they make comes from the layers above
// through the makers below, which the shell installs at start-up.
#pragma once

#include "ole/OleBases.h"

// A new served document for a client, holding one reference, or none.
using OleDocumentMaker = IUnknown* (*)();
void OleFactories_SetDocumentMaker(OleDocumentMaker maker);

// One row of the program's document types.
struct OleDocumentType {
    const char* extension;
    int32_t icon; // 0: none
    const char* fileClass;
    const char* description;
};
inline constexpr OleDocumentType kOleDocumentTypes[] = {
    {".svx", 401, "Skelvane.Document.6.0", "VH Skelvane Drawing"},
    {".svs", 407, "svsfile", "VH Skelvane Style Sheet"},
    {".skp", 406, "skpfile", "VH Skelvane Templates"},
    {".sks", 408, "sksfile", "VH Skelvane Templates Style Sheet"},
    {".f1d", 419, "f1dfile", "VH Skelvane F1 Structure"},
    {".f1q", 420, "f1qfile", "VH Skelvane F1 Query"},
    {".skr", 0, "skrfile", "VH Skelvane Template Info"},
};

class VwOleSkelvaneDocFactory : public VwOleDocFactory {
public:
    IUnknown* CreateObject(IUnknown* outer) override;
    const CLSID& ClassId() const override;
    const char* UserTypeName() const override { return "VH Skelvane Drawing"; }
    const char* ProgId() const override { return "Skelvane.Document"; }
    const char* VersionedProgId() const override { return "Skelvane.Document.6.0"; }
    const char* DefaultExtension() const override { return ".svx"; }
    void RegisterFileTypes(RegFile* file) override;
    // The extension keys that name one of the program's classes, and those classes.
    void RemoveFileTypes() override;
};

class VwOleSkelvaneAppFactory : public VwOleAppFactory {
public:
    // The application object with one more reference (none until the automation layer exists).
    IUnknown* CreateObject(IUnknown* outer) override;
    const CLSID& ClassId() const override;
    const char* UserTypeName() const override { return "VH Skelvane Application"; }
    const char* ProgId() const override { return "Skelvane.Application"; }
    const char* VersionedProgId() const override { return "Skelvane.Application.7.0"; }
    // With "/Automation" a single-use class object; in every case the application object enters
    // the running object table (weakly) when there is one.
    bool RegisterClassObject(bool automation) override;
    void RevokeClassObject() override;

private:
    DWORD activeCookie_ = 0;
};
