// Numbering of sequences over an ordered list of documents, and finding a sequence or
// cross-reference by its key. A document's sequences and cross-references are those of its
// current drawing, in creation order.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class Document;
class SVObject;
class SVText;

// Per-document styles for the cross-references of a renumbering (indexed like the documents):
// font names, sizes in points (99999 or more: keep the size) and faces (the low byte is used).
struct SequenceStyles {
    const std::vector<std::string>* fonts = nullptr;
    const std::vector<double>* sizes = nullptr;
    const std::vector<int32_t>* faces = nullptr;
};

// Gives every sequence of documents [first, end) its number: the k-th numbered sequence of an
// identifier, counted through the documents in order, becomes "identifier k"; an identifier that
// none of them numbers stays bare. A later sequence with the key of an earlier one (over all the
// documents) first gets a new key. Every cross-reference of those documents then shows the text
// of its sequence (empty when the key is not among them), in the document's style when given.
// The counters are left with the last number given per identifier (-1: not numbered).
void Sequences_Renumber(const std::vector<Document*>& documents, size_t first, size_t end,
                        std::map<std::string, int32_t>& counters, const SequenceStyles& styles = {});
// The counters Sequences_Renumber would leave after numbering documents [0, end), found without
// changing any sequence, cross-reference, key or document.
void Sequences_CountNumbers(const std::vector<Document*>& documents, size_t end,
                            std::map<std::string, int32_t>& counters);
// The index of the first sequence of the list whose key equals the key byte for byte; -1.
int32_t Sequences_IndexOfKey(const std::vector<SVObject*>& sequences, const std::string& key);
// The first sequence of the document's current drawing with the key, else its first
// cross-reference with that key as its own; none.
SVText* Sequences_FindMarker(Document* document, const std::string& key);
