/*
 * Keeps one parsed document together with the selection pointer and bytes it came from, so
 * repeated exports skip the parsing. The pointer TreeFor returns stays owned here and ends with
 * the next differing request or a Release that leaves no holds.
 */
#include "clipboard/portable/SharedExportTree.h"

#include "interchange/SVXBinaryStream.h"
#include "interchange/SVXDataSource.h"
#include "interchange/SVXDocument.h"

SharedExportTree& SharedExportTree::Instance() {
    static SharedExportTree tree;
    return tree;
}

void SharedExportTree::Release() {
    if (holds_ > 0) --holds_;
    if (holds_ == 0) {
        tree_.reset();
        selection_ = nullptr;
        bytes_.clear();
    }
}

const SVXDocument* SharedExportTree::TreeFor(const void* selection, const std::string& interchangeBytes) {
    if (tree_ && selection_ == selection && bytes_ == interchangeBytes) return tree_.get();
    // The old tree goes before the read, so an exception from SVXReadDocument cannot leave it
    // behind under either key.
    tree_.reset();
    selection_ = nullptr;
    bytes_.clear();
    if (interchangeBytes.empty()) return nullptr;
    SVXMemorySource source(interchangeBytes.data(), interchangeBytes.size());
    ++reads_;
    std::unique_ptr<SVXDocument> tree = SVXReadDocument(source, true);
    if (!tree) return nullptr;
    tree_ = std::move(tree);
    selection_ = selection;
    bytes_ = interchangeBytes;
    return tree_.get();
}

void ExportTree_Release() {
    SharedExportTree::Instance().Release();
}
