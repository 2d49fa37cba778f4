// Opening files into a document: the type code from the file, its content or its name; the
// native and interchange formats read here, foreign formats handed to the import by type code,
// and content that no type names recognised by its first bytes.
#include <cstring>
#include <new>

#include "docio/DocumentReading.h"
#include "docio/ImportByType.h"
#include "docio/OlderFormatReading.h"
#include "docio/PastePlacement.h"
#include "docio/portable/ContentSniffing.h"
#include "docio/SpectrumImport.h"
#include "document/Document.h"
#include "document/SVDrawing.h"
#include "framework/FileSpec.h"
#include "framework/PortDraw.h"
#include "framework/ResourceStrings.h"
#include "framework/portable/FormatTable.h"
#include "app/ProgressWindow.h"
#include "app/FrameState.h"
#include "app/MenuAccess.h"
#include "app/Messages.h"

namespace {

constexpr TypeCode kTEXT = TypeCode_Make("TEXT");
constexpr TypeCode kSKLS = TypeCode_Make("SKLS");
constexpr TypeCode kSK35 = TypeCode_Make("SK35");
constexpr OSErr kOpenNotUnderstood = 536;
constexpr int16_t kOpenVerbRead = 533;
constexpr OSErr kNotAVersionCodedDocument = 526;
constexpr int16_t kMsgOpening = 24; // "Opening "^0"..."
constexpr uint32_t kHeaderRetry = 126; // with the 2 bytes the version-coded reader consumed: 128

int32_t& LastVersionCode() {
    static int32_t code = 0;
    return code;
}

bool StartsWith(const std::string& bytes, const char* prefix, size_t length) {
    return bytes.size() >= length && std::memcmp(bytes.data(), prefix, length) == 0;
}

OSErr ReadBytesAsDocument(SVDrawing* drawing, const std::string& bytes) {
    VwInStreamPtr stream(bytes.data(), static_cast<uint32_t>(bytes.size()));
    return ReadDocumentFromStream(drawing, &stream, 0);
}

OSErr ReadByFirstBytes(SVDrawing* drawing, VwStream* stream, int depth) {
    uint32_t start = 0;
    if (OSErr status = stream->GetPosition(start)) return status;
    uint8_t head[4] = {};
    if (OSErr status = stream->Read(head, 4)) return status;
    if (OSErr status = stream->SetPosition(static_cast<int32_t>(start), 0)) return status;
    if (std::memcmp(head, "<?xm", 4) == 0) {
        std::string bytes;
        if (OSErr status = ConvertSVXMLToBinary(stream, bytes)) return status;
        LastVersionCode() = kInterchangeVersionCode;
        VwInStreamPtr binary(bytes.data(), static_cast<uint32_t>(bytes.size()));
        return Document_ReadSVXStream(drawing, &binary, kReadWholeDocument, kReadAdoptBondLength);
    }
    if (std::memcmp(head, "VjSV", 4) == 0) {
        LastVersionCode() = kInterchangeVersionCode;
        return Document_ReadSVXStream(drawing, stream, kReadWholeDocument, kReadAdoptBondLength);
    }
    if (head[0] == 0x00 && head[1] == 0x05 && head[2] == 0x16 && head[3] == 0x00) {
        // One level of AppleSingle: a data fork that is itself AppleSingle is not read again.
        if (depth > 0) return paramErr;
        uint32_t offset = 0;
        if (OSErr status = AppleSingle_DataForkOffset(*stream, offset)) return status;
        if (OSErr status = stream->SetPosition(static_cast<int32_t>(offset), 0)) return status;
        return ReadDocumentFromStream(drawing, stream, depth + 1);
    }
    LastVersionCode() = (head[0] << 8) | head[1];
    if (auto read = Docio_ReaderHost().readVersionCoded) return read(*drawing, *stream);
    bool progressOpened = false;
    const OSErr status = ReadVersionCodedDocument(drawing, stream, progressOpened);
    return progressOpened ? Progress_End(status) : status;
}

OSErr Import(SVDrawing* drawing, const std::string& bytes, const std::string& path, TypeCode type) {
    const bool whole = Format_Has(type, kFormatWholeImport);
    if (auto import = Docio_ReaderHost().importStream) return import(*drawing, bytes, path, type, whole ? 3 : 0);
    return Document_ImportStream(drawing, bytes, path, type, false, whole ? 3 : 0);
}

// The content tests in order, each only while nothing has succeeded.
OSErr SniffContent(SVDrawing* drawing, const std::string& bytes, const std::string& path) {
    if (bytes.size() >= 3 && bytes[0] == 'V' &&
        ((bytes[1] >= 'A' && bytes[1] <= 'Z') || (bytes[1] >= 'a' && bytes[1] <= 'c')))
        if (ReadBytesAsDocument(drawing, bytes) == noErr) return noErr;
    if (StartsWith(bytes, "VjSV0100", 8) && ReadBytesAsDocument(drawing, bytes) == noErr) return noErr;
    struct Magic {
        const char* text;
        size_t length;
        TypeCode type;
    };
    // The older native format's signature in either byte order (this program writes "VLKS").
    static const Magic magics[] = {{"VLKS\0\0", 6, kSK35},
                                   {"SKLV\0\0", 6, kSK35},
                                   {"$RXN", 4, TypeCode_Make("mRXN")},
                                   {"$Version", 8, TypeCode_Make("mTGF")},
                                   {">STRT", 5, TypeCode_Make("cSmd")},
                                   {"! Polygen", 9, TypeCode_Make("msiM")}};
    for (const Magic& magic : magics)
        if (StartsWith(bytes, magic.text, magic.length) && Import(drawing, bytes, path, magic.type) == noErr)
            return noErr;
    // Formats without a signature of their own, known by the shape of their content.
    bool query = false;
    if (IsDarcF1File(bytes, query) &&
        Import(drawing, bytes, path, TypeCode_Make(query ? "SKFQ" : "SKF1")) == noErr)
        return noErr;
    if (IsConnectionTableText(bytes) && Import(drawing, bytes, path, TypeCode_Make("SvCt")) == noErr)
        return noErr;
    if (Import(drawing, bytes, path, TypeCode_Make("JDX ")) == noErr) return noErr;
    const bool text = std::memchr(bytes.data(), 0, std::min<size_t>(bytes.size(), 255)) == nullptr;
    if (text) {
        if (Import(drawing, bytes, path, TypeCode_Make("mMOL")) == noErr) return noErr;
        const OSErr sketch = Import(drawing, bytes, path, TypeCode_Make("mTGF"));
        if (sketch == noErr) return noErr;
        // A SMILES file (.smi), one structure a line with its name.
        const std::string smiles = SmilesOfText(bytes);
        return smiles.empty() ? sketch : Import(drawing, smiles, path, TypeCode_Make("SMI~"));
    }
    if (bytes.size() > 3 && bytes[1] == 0 && bytes[2] == 0 && Import(drawing, bytes, path, TypeCode_Make("mSKC")) == noErr)
        return noErr;
    return Import(drawing, bytes, path, TypeCode_Make("SKFQ"));
}

// After a native open every object is brought up to date for display, one progress step each,
// so that the first paint finds nothing left to compute.
void BringObjectsUpToDate(Document& document, const VwFileSpec& spec) {
    if (App_FrameInBackground()) return;
    std::string text;
    Progress_Begin(Rsrc_GetString(text, kMsgOpening, spec.GetFileName()), document.CountObjects(), 0);
    for (SVDrawing* drawing : document.SpannedDrawings()) {
        const std::vector<SVObject*> objects(drawing->Objects().begin(), drawing->Objects().end());
        for (SVObject* object : objects) {
            if (drawing->Contains(object)) object->Update();
            Progress_Step(1);
        }
    }
    Progress_End(noErr);
}

TypeCode TypeOfVersion(TypeCode current) {
    const int32_t code = LastVersionCode();
    if (code >= kInterchangeVersionCode) return current;
    if (code < 22091) return TypeCode_Make("SK20");
    if (code < 22098) return TypeCode_Make("SK21");
    if (code <= 22113) return kSK35;
    return kSKLS;
}

// A file that no content test found a reader for is read by the reader of the format its name
// gives, when that is a format of another program: what that reader finds wrong (a connection
// table cut short names its line) is the answer. Otherwise, or when that reader has no words of
// its own, the file is not understood.
OSErr ReadAsNamed(SVDrawing* drawing, const VwFileSpec& spec) {
    constexpr OSErr kStoredMessage = 741, kDamaged = 535;
    const TypeCode named = FileType_FromFileName(spec.GetFileName()).canonicalCode;
    std::string bytes;
    if (Format_OpenOf(named) == FormatOpen::Import && File_ReadAll(spec, bytes) == noErr) {
        const int32_t before = drawing->CountObjects();
        const OSErr status = Import(drawing, bytes, spec.GetFullPath(), named);
        if (status == noErr && drawing->CountObjects() > before) return noErr;
        if (status == kStoredMessage || status == kDamaged) return status;
    }
    return Err_FileOperationFailed(spec, kOpenVerbRead, kOpenNotUnderstood);
}

} // namespace

OSErr ReadDocumentFromStream(SVDrawing* drawing, VwStream* stream, int depth) {
    if (!stream || !drawing) return paramErr;
    OSErr status = ReadByFirstBytes(drawing, stream, depth);
    // A document behind a header of 128 bytes; when that fails too, what the first read found
    // wrong is told, unless it did not know the stream at all.
    if (status != noErr && depth == 0 && stream->Skip(kHeaderRetry) == noErr) {
        const OSErr retried = ReadByFirstBytes(drawing, stream, 1);
        if (retried == noErr || status == kNotAVersionCodedDocument) status = retried;
    }
    drawing->GetDocument()->ClearModified();
    return status;
}

OSErr ConvertSVXMLToBinary(VwStream* stream, std::string& out) {
    if (!stream) return paramErr;
    std::string message;
    const OSErr status = SVXMLToBinary(*stream, out, message);
    return status == 741 ? Err_SetMessageText(message) : status;
}

OSErr File_ReadAll(const VwFileSpec& spec, std::string& bytes) {
    VwFileSpec file(spec);
    if (OSErr status = file.Open()) return status;
    uint32_t size = 0;
    OSErr status = file.GetSize(size);
    if (status == noErr) {
        try {
            bytes.assign(size, '\0');
            status = size ? file.ReadRaw(bytes.data(), size) : noErr;
        } catch (const std::bad_alloc&) {
            status = memFullErr;
        }
    }
    file.Close();
    return status;
}

bool IsInterchangeFile(const VwFileSpec& spec) {
    VwFileSpec file(spec);
    if (file.Open() != noErr) return false;
    uint32_t size = 0;
    std::string head;
    bool ok = file.GetSize(size) == noErr;
    if (ok) {
        head.assign(std::min<uint32_t>(size, kInterchangeSniffLength), '\0');
        ok = head.empty() || file.ReadRaw(head.data(), static_cast<uint32_t>(head.size())) == noErr;
    }
    file.Close();
    return ok && IsInterchangeContent(head);
}

OSErr SniffAndOpen(SVDrawing* drawing, VwFileSpec& spec) {
    if (!drawing) return paramErr;
    Document& document = *drawing->GetDocument();
    ReadUndoSuspension suspension(document);
    const int32_t before = drawing->CountObjects();
    std::string bytes;
    OSErr status = File_ReadAll(spec, bytes);
    if (status == noErr) {
        std::string embedded;
        bool interchange = false;
        if (FindEmbeddedDocument(bytes, embedded, interchange)) {
            status = interchange ? Document_ReadSVXBytes(drawing, embedded, 3) : ReadBytesAsDocument(drawing, embedded);
            if (status != noErr && !interchange)
                status = OlderFormat_ReadBlock(&document, embedded.data(), static_cast<uint32_t>(embedded.size()),
                                               kOlderPlaceAsStoredWhole, spec.GetFileName(), kReconcileNone);
        } else {
            status = SniffContent(drawing, bytes, spec.GetFullPath());
        }
    }
    if (drawing->CountObjects() == before) return kOpenNotUnderstood;
    if (status == noErr) document.ClearModified();
    return status;
}

OSErr Document_OpenFile(Document* document, const VwFileSpec& given, bool keepTitle, uint32_t type, bool sniff) {
    if (!document || !document->CurrentDrawing()) return paramErr;
    ReadUndoSuspension suspension(*document);
    VwFileSpec spec(given);
    if (spec.GetTypeCode() == 0) spec.SetTypeCode(type);
    if (type == 0 || type == kTEXT) {
        if (IsInterchangeFile(spec)) {
            type = kSKLS;
        } else {
            type = spec.GetTypeCode();
            if (type == 0 || type == kTEXT) type = FileType_FromFileName(spec.GetFileName()).typeCode;
            if (type == 0) type = kSKLS;
        }
    }
    const std::string title = document->GetTitle();
    document->SetFileSpec(std::make_unique<VwFileSpec>(spec));
    document->SetFileType(type);
    SVDrawing* drawing = document->CurrentDrawing();

    OSErr status = noErr;
    bool fit = false;
    bool stationery = false;
    const FormatOpen how = Format_OpenOf(type);
    if (how == FormatOpen::Import) {
        std::string bytes;
        status = File_ReadAll(spec, bytes);
        if (status == noErr) status = Import(drawing, bytes, spec.GetFullPath(), type);
        else document->ClearModified();
        fit = true;
    } else if (how == FormatOpen::Document) {
        std::string bytes;
        status = File_ReadAll(spec, bytes);
        if (status != noErr) return status;
        status = ReadBytesAsDocument(drawing, bytes);
        if (document->Port()) Port_InvalAll(document->Port());
        if (status == noErr) BringObjectsUpToDate(*document, spec);
        stationery = (type & 0xFF) == 's';
        if (status == noErr && stationery) {
            document->SetFileSpec(nullptr);
            document->SetTitle(keepTitle ? title : document->GetTitle());
        } else {
            document->SetFileType(TypeOfVersion(type));
        }
        // An interchange document that its reader refused is damaged: the reader's error is the
        // answer, not what a reader of another format makes of its text.
        if (status != noErr && sniff && !IsInterchangeDocument(bytes) && SniffAndOpen(drawing, spec) == noErr) {
            document->SetFileSpec(nullptr);
            status = noErr;
        }
        status = Err_FileOperationFailed(spec, kOpenVerbRead, status);
    } else if (how == FormatOpen::Metafile) {
        auto openMetafile = Docio_ReaderHost().openMetafile;
        status = openMetafile ? openMetafile(*drawing, spec) : kOpenNotUnderstood;
        if (status == kOpenNotUnderstood) status = Err_FileOperationFailed(spec, kOpenVerbRead, kOpenNotUnderstood);
        fit = true;
    } else if (!sniff) {
        status = Err_FileOperationFailed(spec, kOpenVerbRead, kOpenNotUnderstood);
    } else {
        status = SniffAndOpen(drawing, spec);
        if (status != noErr) status = ReadAsNamed(drawing, spec);
        fit = true;
    }
    if (status == noErr) {
        (void)fit; // fitting the document to what was imported belongs to the document window
        document->ClearUndo();
        if (!stationery) MenuAccess_AddRecentFile(spec);
        document->ClearModified();
    }
    return status;
}
