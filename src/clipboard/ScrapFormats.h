// The clipboard formats of the program: its interchange data, the molfile, sketch and DARC-F1
// structure formats, the line notations that are only copied, and plain text; and the fixed
// lists of them whose order is the preference order of copy and paste. The file format a
// structure format carries, and so its reader and writer, is the one the format table ties to it.
#pragma once

#include <memory>
#include <string>

#include "clipboard/portable/ScrapData.h"
#include "framework/portable/FormatTable.h"

class SVText;

// The interchange data ("SVIF"); a paste places the new objects beside their stored place.
class SvSVXScrapData : public SvCommentScrapData {
public:
    OSErr Produce(SvSelection& selection) override;
    bool Insert(SVDrawing* drawing, int16_t mode) override;
    OSErr InsertFromStream(SVDrawing* drawing, VwStream* stream, int16_t mode) override;
    OSErr WriteToStream(VwStream* stream, SvSelection& selection) override;
    ::TypeCode TypeCode() const override { return TypeCode_Make("SVIF"); }
    bool IsEnabled() override;
    const char* CommentSignature() const override { return "SVIF"; }
    int32_t CommentSignatureLength() const override { return 5; }
};

// The older native data ("STRU"). This program writes no data of the older format, so it only
// takes such data from picture comments and the clipboard, and reads it into the drawing.
class SvStructureScrapData : public SvStringScrapData {
public:
    OSErr Produce(SvSelection& selection) override;
    bool Insert(SVDrawing* drawing, int16_t mode) override;
    OSErr InsertFromStream(SVDrawing* drawing, VwStream* stream, int16_t mode) override;
    bool TakeComment(int16_t kind, int32_t count, const uint8_t* bytes) override;
    ::TypeCode TypeCode() const override { return TypeCode_Make("STRU"); }
    bool IsEnabled() override;

private:
    NativeComments comments_;
};

// The data of an embedded OLE object ("NATV", registered as "Native"), paste only: the program's
// interchange data when the object's "Contents" stream holds it, else the interchange or older
// native data found inside the clipboard's native bytes. Never produced or put.
class SvEmbeddedScrapData : public SvStringScrapData {
public:
    OSErr Produce(SvSelection&) override { return noErr; }
    bool Fetch() override;
    bool Insert(SVDrawing* drawing, int16_t mode) override;
    bool IsEnabled() override { return false; }
    ::TypeCode TypeCode() const override { return TypeCode_Make("NATV"); }
    bool IsInterchange() const { return interchange_; }

private:
    bool tried_ = false;
    bool interchange_ = false;
};

// The native bytes of an OLE object's "Contents" stream are read up to this size; a longer
// stream is not taken.
constexpr uint32_t kMaxEmbeddedContents = 64u << 20;

// An outside drawing program's sketch ("swsD", registered as "MDLSK").
class SvSketchScrapData : public SvCommentScrapData {
public:
    OSErr Produce(SvSelection& selection) override;
    bool Insert(SVDrawing* drawing, int16_t mode) override;
    OSErr InsertFromStream(SVDrawing* drawing, VwStream* stream, int16_t mode) override;
    OSErr WriteToStream(VwStream* stream, SvSelection& selection) override;
    ::TypeCode TypeCode() const override { return TypeCode_Make("swsD"); }
    bool IsEnabled() override;
    const char* CommentSignature() const override { return "MDLSK\0"; }
    int32_t CommentSignatureLength() const override { return 7; }
};

// Molfile text in the line layout of the clipboard ("swsC", registered as "MDLCT").
class SvMolFileScrapData : public SvStringScrapData {
public:
    OSErr Produce(SvSelection& selection) override;
    bool Insert(SVDrawing* drawing, int16_t mode) override;
    OSErr InsertFromStream(SVDrawing* drawing, VwStream* stream, int16_t mode) override;
    OSErr WriteToStream(VwStream* stream, SvSelection& selection) override;
    ::TypeCode TypeCode() const override { return TypeCode_Make("swsC"); }
};

// DARC-F1 data ("F1GD").
class SvF1ScrapData : public SvCommentScrapData {
public:
    OSErr Produce(SvSelection& selection) override;
    bool Insert(SVDrawing* drawing, int16_t mode) override;
    OSErr InsertFromStream(SVDrawing* drawing, VwStream* stream, int16_t mode) override;
    OSErr WriteToStream(VwStream* stream, SvSelection& selection) override;
    ::TypeCode TypeCode() const override { return TypeCode_Make("F1GD"); }
    const char* CommentSignature() const override { return "DARC-F1"; }
    int32_t CommentSignatureLength() const override { return 8; }
};

// A line notation, offered and never taken: the notation text and, as the data, the text and one
// zero byte, under the clipboard format the format table gives the notation's format.
class SvNotationScrapData : public SvStringScrapData {
public:
    explicit SvNotationScrapData(::TypeCode format) : format_(format) {}
    bool HasData() override { return !notation_.empty(); }
    OSErr Produce(SvSelection& selection) override;
    OSErr WriteToStream(VwStream* stream, SvSelection& selection) override;
    ::TypeCode TypeCode() const override { return Format_ClipboardOf(format_); }

private:
    ::TypeCode format_;
    std::string notation_;
};

// Plain text ("TEXT"): the text of one caption or atom label, with its style runs beside it when
// the clipboard has them. The insert mode decides what a paste makes of it: 0 a caption, 1 a
// structure read as SMILES, 2 the structure of a chemical name.
class SvTextScrapData : public SvStringScrapData {
public:
    explicit SvTextScrapData(int16_t insertMode) : insertMode_(insertMode) {}
    bool HasData() override { return !text_.empty(); }
    OSErr Produce(SvSelection& selection) override;
    OSErr WriteToStream(VwStream* stream, SvSelection& selection) override;
    bool Fetch() override;
    bool Insert(SVDrawing* drawing, int16_t mode) override;
    OSErr InsertFromStream(SVDrawing* drawing, VwStream* stream, int16_t mode) override;
    ::TypeCode TypeCode() const override { return TypeCode_Make("TEXT"); }
    const std::string& Text() const { return text_; }

private:
    int16_t insertMode_;
    std::string text_;
    std::string styles_;
};

// The fixed lists, built anew for every operation.
std::unique_ptr<ScrapList> ScrapList_SVX();
std::unique_ptr<ScrapList> ScrapList_Native();
std::unique_ptr<ScrapList> ScrapList_Structure();
std::unique_ptr<ScrapList> ScrapList_Copy(bool text);
std::unique_ptr<ScrapList> ScrapList_Paste();
std::unique_ptr<ScrapList> ScrapList_DataObject(bool text);

// The drawing a paste from a context menu goes to; none outside one.
SVDrawing*& Clipboard_ContextMenuDrawing();
