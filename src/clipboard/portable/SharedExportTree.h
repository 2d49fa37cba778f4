// The interchange tree shared by the exports of one request: a copy writes every clipboard format
// of one selection, and the selection is converted into a tree once for all of them.
//
// The tree is held while the hold count is above zero and is forgotten when the count returns to
// zero. It belongs to the selection it was read for and to that selection's interchange bytes: a
// request for another selection, or for the same selection after it changed, reads a new tree, so
// that a held tree never stands in for a different structure.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

class SVXDocument;

class SharedExportTree {
public:
    static SharedExportTree& Instance();

    int32_t HoldCount() const { return holds_; }
    bool HoldsTree() const { return tree_ != nullptr; }
    // Trees read from interchange bytes since start-up (tests).
    uint32_t ReadCount() const { return reads_; }

    void Raise() { ++holds_; }
    // Lowers the count; at zero the tree is deleted. A count already at zero stays there.
    void Release();

    // The tree of the selection's interchange bytes: the held one when it was read for the same
    // selection from the same bytes, else a new one. None when the bytes are empty or hold no
    // document. The reader's exceptions pass to the caller; nothing is then held.
    const SVXDocument* TreeFor(const void* selection, const std::string& interchangeBytes);

private:
    int32_t holds_ = 0;
    uint32_t reads_ = 0;
    std::unique_ptr<SVXDocument> tree_;
    const void* selection_ = nullptr;
    std::string bytes_;
};

// Lowers the hold count of the shared tree (callers that raised it before several exports).
void ExportTree_Release();

// Holds the shared tree for a scope; the hold ends on every exit, exceptions included.
class ExportTreeHold {
public:
    ExportTreeHold() { SharedExportTree::Instance().Raise(); }
    ~ExportTreeHold() { SharedExportTree::Instance().Release(); }
    ExportTreeHold(const ExportTreeHold&) = delete;
    ExportTreeHold& operator=(const ExportTreeHold&) = delete;
};
