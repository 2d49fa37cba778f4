// Colour tables in relocatable blocks, palettes, and the colour chooser through the recorder.
#include "framework/ColorTable.h"
#include "framework/Port.h"
#include "framework/TestSeams.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Reads the 16-bit field at offset 6, which holds the index of the last entry: 2 for a table of
// three. The block is relocatable, so it stays locked while its address is in use.
int16_t LastIndex(VwColorTable t) {
    HandleLocker lock(t);
    int16_t v = 0;
    std::memcpy(&v, static_cast<const uint8_t*>(lock.Address()) + 6, 2);
    return v;
}

// Makes a table of the final size, then fills it from index 0. The caller owns the result and must
// dispose of it.
VwColorTable TableOf(std::initializer_list<RGBColor> colors) {
    VwColorTable t = ColorTable_New(static_cast<int32_t>(colors.size()));
    int32_t i = 0;
    for (const RGBColor& c : colors)
        ColorTable_SetEntry(t, i++, c);
    return t;
}

// Each component repeats one byte, so cutting it to the eight bits of a palette entry and doubling
// it again loses nothing: 0x4444 becomes 0x44 and then 0x4444.
const RGBColor kA{0x1111, 0x2222, 0x3333}, kB{0x4444, 0x5555, 0x6666}, kC{0x7777, 0x8888, 0x9999};

TEST(ColorTable, NewTableLayout) {
    VwColorTable t = ColorTable_New(3);
    ASSERT_NE(t, nullptr);
    // Eight bytes of header and eight for each entry: 8 + 3 * 8 = 32. Entry 1 therefore starts at
    // 16, with its red at 18 and its blue at 22.
    EXPECT_EQ(Handle_GetSize(t), 32u);
    EXPECT_EQ(LastIndex(t), 2);
    EXPECT_EQ(ColorTable_GetCount(t), 3);
    // Starting from a colour other than black shows that the call really writes its output.
    RGBColor c{1, 1, 1};
    EXPECT_EQ(ColorTable_GetEntry(t, 2, c), RGBColor{}) << "black entries";
    ColorTable_SetEntry(t, 1, kB);
    {
        HandleLocker lock(t);
        const auto* b = static_cast<const uint8_t*>(lock.Address());
        EXPECT_EQ(b[18], 0x44) << "red of entry 1 at offset 18, little-endian";
        EXPECT_EQ(b[22], 0x66) << "blue at offset 22";
    }
    EXPECT_EQ(ColorTable_GetCount(nullptr), 0);
    ColorTable_Dispose(t);
}

TEST(ColorTable, DeleteEntries) {
    VwColorTable t = TableOf({kA, kB, kC});
    ColorTable_DeleteEntry(t, 2);
    EXPECT_EQ(ColorTable_GetCount(t), 2) << "deleting the last only lowers the count";
    // Two entries are left: 8 + 2 * 8 = 24.
    EXPECT_EQ(Handle_GetSize(t), 24u);
    // The table now holds kA and kB, so removing the first must bring kB to index 0.
    ColorTable_DeleteEntry(t, 0);
    RGBColor c;
    EXPECT_EQ(ColorTable_GetEntry(t, 0, c), kB) << "deleting entry 0 moves the others down";
    EXPECT_EQ(ColorTable_GetCount(t), 1);
    ColorTable_DeleteEntry(t, 5);
    EXPECT_EQ(ColorTable_GetCount(t), 1) << "an index past the end changes nothing";
    ColorTable_SetCount(t, 4);
    EXPECT_EQ(ColorTable_GetCount(t), 4);
    // A new table of four would take 8 + 4 * 8 = 40 bytes by the layout above; growing by SetCount
    // gives 48.
    EXPECT_EQ(Handle_GetSize(t), 16u + 8u * 4u) << "room for one entry more";
    ColorTable_Dispose(t);
}

TEST(Palette, EntriesAndTables) {
    VwColorTable t = TableOf({kA, kB, kC});
    VwPalette* p = Palette_New(3, t);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(Palette_GetCount(p), 3);
    RGBColor c;
    EXPECT_EQ(Palette_GetEntry(p, 3, c), kA) << "index equal to the count reads entry 0";
    EXPECT_EQ(Palette_GetEntry(nullptr, 0, c), RGBColor{});
    // Reads the system palette itself, not the wrapper, to see that entry 1 (kB) arrived there in
    // eight bits.
    PALETTEENTRY e{};
    GetPaletteEntries(p->palette, 1, 1, &e);
    EXPECT_EQ(e.peRed, 0x44);
    Palette_SetEntry(p, 2, kA);
    EXPECT_EQ(Palette_GetEntry(p, 2, c), kA);

    VwColorTable two = TableOf({kC, kB});
    // The table comes first and the palette second. The palette shrinks from three entries to two.
    Palette_SetColorTable(two, p);
    EXPECT_EQ(Palette_GetCount(p), 2);
    EXPECT_EQ(Palette_GetEntry(p, 0, c), kC);
    // An empty table is enough for the output, as the call grows it to the palette's count.
    VwColorTable out = ColorTable_New(0);
    Palette_GetColorTable(p, out);
    EXPECT_EQ(ColorTable_GetCount(out), 2);
    EXPECT_EQ(ColorTable_GetEntry(out, 1, c), kB);
    ColorTable_Dispose(out);
    ColorTable_Dispose(two);
    ColorTable_Dispose(t);
    Palette_Dispose(p);
}

TEST(ColorPick, CancelledChooserLeavesTheOutputAlone) {
    VwPort port;
    UiRecorder recorder;
    ScopedUiRecorder scope(recorder);
    RGBColor out{1, 2, 3};
    // No colour is queued in the recorder yet, which acts as Cancel. Once kC is queued below, the
    // same call picks it.
    EXPECT_FALSE(Color_Pick(&port, kA, out));
    EXPECT_EQ(out, (RGBColor{1, 2, 3}));
    recorder.chosenColors.push_back(kC);
    EXPECT_TRUE(Color_Pick(&port, kA, out));
    EXPECT_EQ(out, kC);
    // The cancelled call counts as well. The call without a port is made after this check and so
    // is not part of it.
    EXPECT_EQ(recorder.Count(UiEvent::kColorPick), 2u);
    EXPECT_FALSE(Color_Pick(nullptr, kA, out)) << "no port";
}

} // namespace
