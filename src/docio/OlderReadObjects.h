// What the readers of the older native format and of the version-coded documents share once
// their records are read: groups by number, stored drawing orders, the ordering of crossing bonds,
// the double bonds placed again and the colours of text runs.
#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "text/SVText.h"

class Document;
class SVBond;
class SVDrawing;
class SVGroup;
class SVObject;

// Raises a program-wide nesting counter for a scope, also when the scope is left by a throw.
class ScopedCounter {
public:
    explicit ScopedCounter(int16_t& counter) : counter_(counter) { ++counter_; }
    ~ScopedCounter() { --counter_; }
    ScopedCounter(const ScopedCounter&) = delete;
    ScopedCounter& operator=(const ScopedCounter&) = delete;

private:
    int16_t& counter_;
};

// The group of each stored group number, made on first use; 0 stands for no group.
class OlderGroups {
public:
    explicit OlderGroups(SVDrawing& drawing) : drawing_(drawing) {}
    // The object joins the group of the number (atoms: their structure joins it).
    void Join(SVObject* object, int16_t number);

private:
    SVDrawing& drawing_;
    std::map<int16_t, SVGroup*> groups_;
};

// Stored drawing-order numbers: the objects noted come to the front in the order of their
// numbers (equal numbers in the order noted).
class OlderDrawingOrder {
public:
    void Note(SVObject* object, int32_t z) { notes_.emplace_back(z, object); }
    void Apply();

private:
    std::vector<std::pair<int32_t, SVObject*>> notes_;
};

// Pairs of crossing bonds, the upper one first: up to ten passes bring an upper bond that lies
// below its partner to the front, then every pair is entered in both bonds' crossing sets.
void Older_OrderCrossingBonds(const std::vector<std::pair<SVBond*, SVBond*>>& pairs);
void Older_RecordCrossings(const std::vector<std::pair<SVBond*, SVBond*>>& pairs);

// Every style run of the texts takes the colour the stored one maps to.
template <class ColorMap> void Older_RecolorRuns(const std::vector<SVText*>& texts, const ColorMap& mapped) {
    for (SVText* text : texts) {
        std::vector<TextStyleRun> runs = text->StyleRuns();
        for (TextStyleRun& run : runs)
            run.color = mapped(run.color);
        text->SetStyleRuns(runs);
    }
}

// The entries of the document window's palette, 0 without a palette on a port of two bits or more.
int32_t Older_PaletteCount(const Document& document);
