// The marks of the text-style menus and the document fonts of the Font menu.
#include "shell/TextStyleMenus.h"

#include "document/Document.h"
#include "document/SVDrawing.h"
#include "framework/FontManager.h"
#include "document/selection/DrawingSelections.h"
#include "shell/AppMain.h"
#include "app/CommandRegistry.h"
#include "shell/MenuSet.h"
#include "shell/Menus.h"
#include "text/TextStyleSummary.h"
#include "text/SVText.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

// What the last pass put on the menus. UpdateMarks compares the new summary with it and, except
// for the colors, rewrites only the groups of marks that differ.
struct ShownStyles {
    std::set<int16_t> fonts;
    std::set<double> sizes;
    std::set<int16_t> colors;
    std::set<int16_t> justifications;
    uint16_t facesInAny = 0;
    uint16_t facesInAll = 0;
    // False until a pass has finished, so the first pass after a start or a reset places every
    // mark.
    bool any = false;
    // Compared by address only, never followed.
    const Document* document = nullptr;
    int16_t documentFontCount = 0;
    std::vector<std::string> documentFontNames; // ascending byte order
    // 0 until the first document font appears. It is kept when the document fonts go away, so that
    // the separator is not inserted a second time.
    uint16_t separatorId = 0;
};
ShownStyles& Last() {
    static ShownStyles shown;
    return shown;
}

FontItemCallback g_fontCallback = nullptr;

// With the set {12}, the item for 12 gets the check mark; with {10, 12}, the items for 10 and 12
// both get the mixed mark. Values outside the set lose their mark.
template <typename T>
void MarkAgainst(Menu* menu, uint16_t id, const T& value, const std::set<T>& set) {
    uint8_t mark = kMarkNone;
    if (set.count(value)) mark = set.size() == 1 ? kMarkCheck : kMarkMixed;
    Menu_SetItemMark(menu, id, mark);
}

// The font is found through the item's present text, so UpdateDocumentFonts can relabel an item
// without registering a new handler.
void ApplyFontItem(Document* document, CommandId id) {
    Menu* font = Menus_Get(kMenuFont);
    const std::string name = Menu_GetItemText(font, id);
    if (g_fontCallback) g_fontCallback(document, Font_GetFontNumber(name, -1));
}

// Document fonts: rebuilt whenever the set of names differs from the one shown (a document with as
// many fonts but other ones gets its own names); no item is added once the id pool is used up.
void UpdateDocumentFonts(Document* document, Menu* font) {
    ShownStyles& last = Last();
    std::vector<std::string> names;
    if (SvAllObjects* all = Document_AllObjects(document)) {
        // Sorting makes the comparison with the shown names independent of the order of FontIds,
        // and two numbers with one name give one item.
        std::set<std::string> sorted;
        for (int16_t number : all->FontIds()) {
            std::string name;
            Font_GetFontName(name, number);
            if (!name.empty() && name[0] != '\x05') sorted.insert(name); // 5: no such font
        }
        names.assign(sorted.begin(), sorted.end());
    }
    if (names == last.documentFontNames) return;
    int16_t f = last.documentFontCount;
    const auto d = static_cast<int16_t>(names.size());
    // The separator goes in at the top before any font item; the font items are then inserted
    // above it and push it down.
    if (f == 0 && d > 0 && last.separatorId == 0) {
        const uint16_t id = Menu_AllocCommandId();
        // Nothing has been recorded yet, so the next pass tries again.
        if (id == 0) return;
        last.separatorId = id;
        Menu_InsertItem(font, "-", id, 1);
    }
    // Only the difference in count is inserted or deleted. From 3 shown fonts to 5, two items are
    // added with a placeholder text, and the loop at the end labels all five.
    while (f < d) {
        const uint16_t id = Menu_AllocCommandId();
        if (id == 0) break;
        Menu_InsertItem(font, "X", id, 1);
        (new VoidCommandHandlerDocCmd(id, ApplyFontItem))->SetOwned(true);
        ++f;
    }
    while (f > d) {
        // The id is read while the item still exists, and its handler is unregistered before the
        // id returns to the pool, so a later user of the id does not meet the old handler.
        const uint16_t id = Menu_GetItemCommand(font, 1);
        Menu_DeleteItemAt(font, 1);
        CommandHandler_Unregister(id);
        Menu_FreeCommandId(id);
        --f;
    }
    last.documentFontCount = f;
    for (int16_t i = 0; i < f; ++i)
        Menu_SetItemFullText(font, Menu_GetItemCommand(font, i + 1), names[static_cast<size_t>(i)]);
    // If the ids ran out, only the names really shown are recorded. With 5 names and 3 items the
    // next comparison differs again, and the missing items are retried.
    names.resize(static_cast<size_t>(f));
    last.documentFontNames = names;
}

// Fonts are matched by the number their item text resolves to, so a font listed both as a document
// font and further down gets the same mark twice.
void MarkFonts(Menu* font, const std::set<int16_t>& fonts) {
    for (int32_t i = 1; i <= Menu_CountItems(font); ++i) {
        if (Menu_IsSeparator(font, i)) continue;
        const uint16_t id = Menu_GetItemCommand(font, i);
        if (id == 0) continue;
        MarkAgainst(font, id, Font_GetFontNumber(Menu_GetItemText(font, id), -1), fonts);
    }
}

void MarkStyle(uint16_t any, uint16_t all) {
    struct Row {
        uint16_t id, bit;
    };
    static const Row kRows[] = {{128, kFacePlain},     {129, kFaceBold},        {130, kFaceItalic}, {131, kFaceUnderline},
                                {134, kFaceSubscript}, {135, kFaceSuperscript}, {136, kFaceFormula}};
    Menu* style = Menus_Get(kMenuStyle);
    for (const Row& row : kRows) {
        uint8_t mark = kMarkNone;
        // A face that all the text has is tested first, since its bit may be set in both masks.
        if (all & row.bit)
            mark = kMarkCheck;
        else if (any & row.bit)
            mark = kMarkMixed;
        Menu_SetItemMark(style, row.id, mark);
    }
}

// The last two items are not fixed sizes: the last one displays a size of the selection, and the
// one before it stands for further sizes that match no item.
void MarkSizes(const std::set<double>& sizes) {
    Menu* size = Menus_Get(kMenuSize);
    const double scale = App_ScreenScale();
    const int32_t count = Menu_CountItems(size);
    if (count < 2) return;
    const int32_t s = static_cast<int32_t>(sizes.size());
    std::set<double> fixed;
    for (int32_t i = 1; i <= count - 2; ++i) {
        const uint16_t id = Menu_GetItemCommand(size, i);
        const double value = TextStyle_SizeItemValue(Menu_GetItemText(size, id), scale);
        fixed.insert(value);
        uint8_t mark = kMarkNone;
        if (sizes.count(value)) mark = s == 1 ? kMarkCheck : kMarkMixed;
        Menu_SetItemMark(size, id, mark);
    }
    // Counts the selected sizes that a fixed item shows; s - m sizes are left over.
    int32_t m = 0;
    double largestOdd = -std::numeric_limits<double>::infinity();
    for (double value : sizes) {
        if (fixed.count(value))
            ++m;
        else
            largestOdd = std::max(largestOdd, value);
    }
    const uint16_t other = Menu_GetItemCommand(size, count - 1);
    const uint16_t odd = Menu_GetItemCommand(size, count);
    if (s == 1 && m == 0) {
        Menu_SetItemMark(size, odd, kMarkCheck);
        Menu_SetItemMark(size, other, kMarkNone);
    } else {
        // One leftover size marks the last item, two or more also mark the one before it. With 10
        // as a fixed item, {10, 11} gives m = 1, s = 2 and marks only the last; {10, 11, 13} gives
        // s = 3 and marks both.
        Menu_SetItemMark(size, odd, m < s ? kMarkMixed : kMarkNone);
        Menu_SetItemMark(size, other, m < s - 1 ? kMarkMixed : kMarkNone);
    }
    // A single size is displayed even when a fixed item has it too. Of several, the largest
    // leftover is shown; if none is left over, the text stays as it was.
    if (s == 1)
        Menu_SetItemFullText(size, odd, TextStyle_SizeText(*sizes.begin(), scale));
    else if (s > 1 && largestOdd != -std::numeric_limits<double>::infinity())
        Menu_SetItemFullText(size, odd, TextStyle_SizeText(largestOdd, scale));
}

void MarkJustification(const std::set<int16_t>& justifications) {
    struct Row {
        uint16_t id;
        int16_t value;
    };
    static const Row kRows[] = {{259, 0}, {260, 1}, {261, -1}, {262, 2}, {263, 3}, {264, 5}};
    Menu* text = Menus_Get(kMenuText);
    for (const Row& row : kRows)
        MarkAgainst(text, row.id, row.value, justifications);
}

// Item k stands for color k + 2, so the first item is color 3. The loop stops before the last
// item, which gets no mark here.
void MarkColors(const std::set<int16_t>& colors) {
    Menu* color = Menus_Get(kMenuColor);
    const int32_t count = Menu_CountItems(color);
    for (int32_t k = 1; k < count; ++k)
        MarkAgainst(color, Menu_GetItemCommand(color, k), static_cast<int16_t>(k + 2), colors);
}

void UpdateMarks(Document* document, const TextStyleSummary& summary) {
    ShownStyles& last = Last();
    // Another document forces all marks to be placed, even if its styles equal the recorded ones.
    const bool changed = !last.any || last.document != document;
    Menu* font = Menus_Get(kMenuFont);
    // Comes before MarkFonts, which reads the item texts that this call may change.
    if (font) UpdateDocumentFonts(document, font);
    if (font && (changed || *summary.fonts != last.fonts)) MarkFonts(font, *summary.fonts);
    // The Color marks are placed on every pass: the menu update clears them between passes.
    MarkColors(*summary.colors);
    if (changed || summary.facesInAny != last.facesInAny || summary.facesInAll != last.facesInAll)
        MarkStyle(summary.facesInAny, summary.facesInAll);
    if (changed || *summary.sizes != last.sizes) MarkSizes(*summary.sizes);
    if (changed || *summary.justifications != last.justifications) MarkJustification(*summary.justifications);
    // Recorded only after all comparisons above have used the old values.
    last.fonts = *summary.fonts;
    last.sizes = *summary.sizes;
    last.colors = *summary.colors;
    last.justifications = *summary.justifications;
    last.facesInAny = summary.facesInAny;
    last.facesInAll = summary.facesInAll;
    last.document = document;
    last.any = true;
}

} // namespace

double TextStyle_SizeItemValue(const std::string& text, double screenScale) {
    std::string digits;
    // Other characters are skipped wherever they stand: "12 pt" at scale 1.5 gives 18. A text
    // without digits gives 0.
    for (char c : text)
        if ((c >= '0' && c <= '9') || c == '.') digits += c;
    return (digits.empty() ? 0.0 : std::strtod(digits.c_str(), nullptr)) * screenScale;
}

// Adds to the set without clearing it, so calls for several objects collect their fonts together.
// An object that is not a text adds nothing.
void TextStyle_StyleFonts(SVObject* object, std::set<int16_t>& fonts) {
    if (const auto* text = dynamic_cast<const SVText*>(object))
        for (const TextStyleRun& run : text->StyleRuns())
            fonts.insert(run.font);
}

// With a null callback the document-font items do nothing when chosen.
void Menus_SetFontItemCallback(FontItemCallback callback) {
    g_fontCallback = callback;
}

void TextStyleMenus_Reset() {
    Last() = ShownStyles{};
}

int16_t TextStyleMenus_DocumentFontCount() {
    return Last().documentFontCount;
}

void Menus_UpdateTextItems(Document* document) {
    if (!document) return;
    SVDrawing* drawing = document->CurrentDrawing();
    TextStyleSummary* summary = TextStyleSummary_Of(drawing, true);
    if (!summary) return;
    // Until every change of text style reports itself, the pass builds the summary afresh.
    summary->Clear();
    summary->Compute();
    // Without any font or color there is no text style to show; marks and enabled states stay as
    // they are.
    if (summary->fonts->empty() && summary->colors->empty()) return;
    UpdateMarks(document, *summary);
    Menu* text = Menus_Get(kMenuText);
    // Everything is enabled first, then the items that do not apply are taken back: 262 needs
    // captions, 263 and 264 need labels.
    if (summary->captions || summary->labels) {
        Menu_EnableAll(text);
        if (!summary->captions) Menu_DisableItem(text, 262);
        if (!summary->labels) {
            Menu_DisableItem(text, 263);
            Menu_DisableItem(text, 264);
        }
    }
    Menu* edit = Menus_Get(kMenuEdit);
    if (summary->editing && summary->partial) Menu_EnableItem(edit, 54);
    SVText* active = document->ActiveText();
    // Outside text editing these items are enabled at once; during editing the active text must be
    // editable and partly selected. Edit items are only enabled here, never disabled.
    if (!summary->editing || (active && active->IsTextEditable() && summary->partial)) {
        for (uint16_t id : {50, 51, 53})
            Menu_EnableItem(edit, id);
    }
}
