#include "clipboard/portable/ExportCodes.h"

#include <initializer_list>

namespace {

bool OneOf(TypeCode code, std::initializer_list<const char*> codes) {
    for (const char* text : codes)
        if (TypeCode_FromText(text) == code) return true;
    return false;
}

} // namespace

bool ExportCode_IsDocumentFormat(TypeCode code) {
    return OneOf(code, {"DX  ", "SPC ", "JDX ", "SK20", "SK21", "SKF1", "PIC4", "SK35", "mSKC", "mTGF", "WMFL",
                        "mMOL", "msiM", "SvxM", "mRXN", "SKFQ", "SKLS", "sKLS", "PICT", "SKLT", "sKLT", "TEXT",
                        "STRU", "cSmd", "clpp", "SvCt", "SMI~", "MDL~"});
}

bool ExportCode_IsCompleteFormat(TypeCode code) {
    return OneOf(code, {"PIC4", "WMFL", "SvxM", "SKLS", "sKLS", "PICT", "SKLT", "sKLT"});
}

bool ExportCode_IsTreeFormat(TypeCode code) {
    return OneOf(code, {"SKF1", "SKFQ", "mSKC", "mTGF", "mMOL", "MDL~", "mRXN", "msiM", "TEXT", "SvCt", "cSmd",
                        "SMI~", "SLN~", "SvxM", "nAme"});
}

bool ExportCode_IsKnown(TypeCode code) {
    return ExportCode_IsTreeFormat(code) ||
           OneOf(code, {"BMP ", "GIFf", "PNGf", "TIFF", "EPSF", "EPSI", "EPSP", "EPST", "WMFL", "EMFL", "SKLS",
                        "sKLS", "SKLT", "sKLT", "SK35"});
}

bool ExportCode_CanWrite(TypeCode code) {
    return OneOf(code, {"SKF1", "SKFQ", "mSKC", "mTGF", "mMOL", "MDL~", "mRXN", "msiM", "TEXT", "SvCt", "cSmd",
                        "SMI~", "SLN~", "SvxM", "SKLS", "sKLS", "SKLT", "sKLT", "EPSF", "EPSI", "EPSP", "EPST",
                        "BMP ", "GIFf", "PNGf", "TIFF", "WMFL", "EMFL", "SK35"});
}

TypeCode ExportCode_FileType(TypeCode code) {
    if (code == TypeCode_Make("PIC4")) return TypeCode_Make("PICT");
    if (OneOf(code, {"msiM", "SvxM", "cSmd", "SvCt", "SMI~", "MDL~", "SLN~"})) return TypeCode_Make("TEXT");
    return code;
}
