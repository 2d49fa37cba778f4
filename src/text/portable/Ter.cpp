// The styled text engine: contents, styles, keys, selection, clipboard blocks and hit testing.
#include "text/portable/Ter.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace {

int32_t Pix(double v, double scale) {
    const double x = scale != 0 ? v / scale : v;
    return static_cast<int32_t>(x < 0 ? -std::floor(-x + 0.5) : std::floor(x + 0.5));
}

// Looks at the low byte alone. For a two-byte unit that is the first byte of the pair, since
// UnitsOfBytes stores the lead byte low.
bool IsWhite(uint16_t unit) { return std::isspace(static_cast<unsigned char>(unit & 0xFF)) != 0; }

// Strict text order, row first and then column; equal positions are not before each other. First,
// Last and ExtendTo depend on that strictness.
bool Before(const TerPosition& a, const TerPosition& b) {
    return a.row < b.row || (a.row == b.row && a.column < b.column);
}

// The clip block is little-endian whatever the machine, so values are moved byte by byte. The
// caller must have sized the buffer; nothing here grows it.
void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}
void Put16(std::vector<uint8_t>& out, size_t at, uint16_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}
uint32_t Get32(const std::vector<uint8_t>& in, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(in[at + i]) << (8 * i);
    return v;
}
uint16_t Get16(const std::vector<uint8_t>& in, size_t at) {
    return static_cast<uint16_t>(in[at] | (in[at + 1] << 8));
}

// The header is five 32-bit fields. A style entry is a length byte, 255 name bytes, then 16-bit
// fields at 256 (face), 258 (size) and 260, 262, 264 (colour), which ends at 266.
constexpr size_t kScrapHeader = 20, kScrapEntry = 266;
// The styles of the units are kept as 16-bit table indexes, so the table must stay small enough
// for every index to fit.
constexpr int32_t kMaxStyles = 32767;

} // namespace

// lineHeight and ascent are left out because CreateNewFont derives them from the other fields. A
// style with no metrics filled in can therefore be looked up in the table.
bool TerStyle_Equal(const TerStyle& a, const TerStyle& b) {
    return a.font == b.font && a.face == b.face && a.size == b.size && a.color == b.color;
}

// --- Selection -------------------------------------------------------------------------------

TerPosition TerSelection::First() const { return Before(active, anchor) ? active : anchor; }
// When both ends coincide, First and Last both return the anchor.
TerPosition TerSelection::Last() const { return Before(active, anchor) ? anchor : active; }

// Reports a change of selection, not of text, and lets the keyboard follow the font at the caret.
// A selection with no engine attached changes silently.
void TerSelection::Touch() {
    if (engine) engine->Changed(false, true);
}

// Without a valid selection both ends go to p, so the result is empty until the other end moves.
// SetActive mirrors this.
void TerSelection::SetAnchor(TerPosition p) {
    if (!valid) active = p, valid = true;
    anchor = p;
    Touch();
}

void TerSelection::SetActive(TerPosition p) {
    if (!valid) anchor = p, valid = true;
    active = p;
    Touch();
}

// Grows the selection to cover p to q while the anchor stays put; the active end goes to whichever
// end lies on its own side. With the anchor at column 5 and the active end at 8, the range 2 to 10
// moves the active end to 10; with the active end at 3 it moves to 2.
void TerSelection::ExtendTo(TerPosition p, TerPosition q) {
    if (Before(p, q)) std::swap(p, q); // p is not before q
    if (!valid) {
        anchor = q, active = p, valid = true;
    } else {
        active = Before(active, anchor) || active == anchor ? q : p;
    }
    Touch();
}

// Called after a caret move with the positions before and after it. Extending without a valid
// selection anchors it where the caret was; not extending drops the selection, but reports that
// only when there was something to drop.
void TerSelection::Update(bool extend, TerPosition old, TerPosition now) {
    if (extend) {
        if (!valid) anchor = old;
        active = now;
        valid = true;
        Touch();
    } else if (valid || !(anchor == TerPosition{}) || !(active == TerPosition{})) {
        Clear();
    }
}

void TerSelection::Clear() {
    valid = false;
    anchor = active = TerPosition{};
    Touch();
}

// Both ends count as inside. A caret resting at the end of the selection is therefore contained,
// which is what the arrow keys test before they collapse a selection.
bool TerSelection::Contains(TerPosition p) const {
    if (!IsSet()) return false;
    const TerPosition f = First(), l = Last();
    if (p.row < f.row || p.row > l.row) return false;
    if (p.row == f.row && p.column < f.column) return false;
    if (p.row == l.row && p.column > l.column) return false;
    return true;
}

void TerSelection::LineRemoved(int32_t row) {
    if (anchor.row >= row) --anchor.row;
    if (active.row >= row) --active.row;
    anchor.row = std::max(anchor.row, 0);
    active.row = std::max(active.row, 0);
}

// --- Scrap -----------------------------------------------------------------------------------

bool TerScrap_Read(const std::vector<uint8_t>& block, TerScrap& out) {
    // The result is reset first, but a bad size further down returns false with lines and some
    // entries already filled in, so the contents mean nothing unless true is returned.
    out = TerScrap{};
    const size_t size = block.size();
    if (size < kScrapHeader) return false;
    // Header order: line count, text offset, styles offset, text length, entry count. Offsets are
    // counted from the start of the block.
    const uint32_t lines = Get32(block, 0), textAt = Get32(block, 4), stylesAt = Get32(block, 8);
    const uint32_t textLength = Get32(block, 12), count = Get32(block, 16);
    if (count > 255 || lines > 0x7FFF) return false;
    const size_t entriesEnd = kScrapHeader + kScrapEntry * count;
    // The order of these tests matters: textAt > size must be ruled out before size - textAt is
    // formed, or the unsigned subtraction would wrap. The areas must follow each other as entries,
    // text, styles.
    if (entriesEnd > size || textAt < entriesEnd || textAt > size || textLength > size - textAt) return false;
    if (stylesAt > size || stylesAt < textAt + textLength) return false;
    out.lines = static_cast<int32_t>(lines);
    for (uint32_t i = 0; i < count; ++i) {
        const size_t at = kScrapHeader + kScrapEntry * i;
        TerScrapEntry e;
        const size_t nameLength = std::min<size_t>(block[at], 255);
        // The name ends at its stated length or at the first zero byte, whichever comes first.
        for (size_t k = 0; k < nameLength && block[at + 1 + k]; ++k) e.fontName.push_back(static_cast<char>(block[at + 1 + k]));
        e.face = block[at + 256];
        e.size = static_cast<int16_t>(Get16(block, at + 258));
        if (e.size < 1 || e.size > 19999) return false;
        e.color = RGBColor{Get16(block, at + 260), Get16(block, at + 262), Get16(block, at + 264)};
        out.entries.push_back(e);
    }
    // A zero byte ends the text before its stated length, so out.text may be shorter than
    // textLength; the styles are cut or padded to the actual text below.
    for (uint32_t i = 0; i < textLength && block[textAt + i]; ++i) out.text.push_back(static_cast<char>(block[textAt + i]));
    // One style byte a text byte at most; missing ones are style 0.
    const size_t available = std::min<size_t>(size - stylesAt, out.text.size());
    out.styles.assign(block.begin() + stylesAt, block.begin() + stylesAt + available);
    out.styles.resize(out.text.size(), 0);
    return true;
}

// Turns equal neighbouring style bytes into one run. Ends are inclusive: style bytes 0, 0, 1 give
// a run from 0 to 1 and one starting at 2, and the last run keeps the default end. An unreadable
// block gives no runs.
std::vector<EditorStyleRun> Text_EditorRunsFromClip(const std::vector<uint8_t>& block, TerHost& host) {
    std::vector<EditorStyleRun> runs;
    TerScrap scrap;
    if (!TerScrap_Read(block, scrap)) return runs;
    for (size_t i = 0; i < scrap.styles.size(); ++i) {
        if (i > 0 && scrap.styles[i] == scrap.styles[i - 1]) continue;
        // A style byte past the entry list falls back to entry 0. If the block has no entries at
        // all, the run keeps its default style.
        const size_t entry = scrap.styles[i] < scrap.entries.size() ? scrap.styles[i] : 0;
        EditorStyleRun run;
        run.start = static_cast<int32_t>(i);
        if (!runs.empty()) runs.back().end = run.start - 1;
        if (entry < scrap.entries.size()) {
            const TerScrapEntry& e = scrap.entries[entry];
            // A negative font number, which means the name was not found, becomes font 0.
            run.font = std::max<int16_t>(host.FontNumber(e.fontName), 0);
            run.face = e.face;
            run.size = e.size;
            run.color = e.color;
        }
        runs.push_back(run);
    }
    return runs;
}

// --- Construction and contents ---------------------------------------------------------------

Ter::Ter(TerHost& host) : host_(host) {
    selection_.engine = this;
    lines_.emplace_back();
    styles_.emplace_back();
    hard_.push_back(1);
}

int32_t Ter::LineLength(int32_t row) const {
    return row >= 0 && row < LineCount() ? static_cast<int32_t>(lines_[row].size()) : 0;
}

// A lead byte followed by a trail byte (0x40 and above; a control character or digit after a lead
// byte stands for itself).
bool Ter::IsPair(const std::string& bytes, size_t i) {
    // The bounds test comes first, so a lead byte that is the last byte of the text stands alone.
    return i + 1 < bytes.size() && host_.IsLeadByte(static_cast<uint8_t>(bytes[i])) &&
           static_cast<uint8_t>(bytes[i + 1]) >= 0x40;
}

std::vector<uint16_t> Ter::UnitsOfBytes(const std::string& bytes) {
    std::vector<uint16_t> units;
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<uint8_t>(bytes[i]);
        if (IsPair(bytes, i)) {
            // The first byte goes low and the second high: the pair 0x82 0xA0 becomes 0xA082.
            // GetText, BuildClip and InsertChar rely on the same layout.
            units.push_back(static_cast<uint16_t>(b | (static_cast<uint8_t>(bytes[i + 1]) << 8)));
            ++i;
        } else {
            units.push_back(b);
        }
    }
    return units;
}

void Ter::SetContents(const std::string& characters, const std::vector<EditorStyleRun>& runs,
                      const std::vector<int16_t>& lineStarts) {
    // -1 marks the stored byte length as unknown. Whoever changes lines_ or hard_ has to set this
    // or store the new length, or the checks against the longest text would use a stale count.
    byteLength_ = -1;
    lines_.clear(), styles_.clear(), hard_.clear();
    // Leaves one empty line in place for the case where the text turns out to be empty.
    InsertLine(0);
    // Old styles are dropped except the first, which remains the style that units start with and
    // that bad indexes fall back to.
    if (table_.size() > 1) table_.resize(1);
    if (table_.empty()) table_.push_back(TerStyle{});
    // The text ends at its first zero byte, if it has one.
    const std::string bytes = characters.substr(0, std::min(characters.find('\0'), characters.size()));
    if (!bytes.empty()) {
        const std::vector<uint16_t> units = UnitsOfBytes(bytes);
        const int32_t n = static_cast<int32_t>(units.size());
        // Listed starts are the byte offsets at which lines end and the next begin; a leading 0
        // and the end of the text close no line. Every carriage return ends its line as well.
        std::vector<int32_t> breaks;
        std::vector<int32_t> offsets(units.size());
        // offsets[i] is the byte at which unit i begins; the listed starts are bytes while the
        // breaks are kept as unit indexes.
        for (int32_t i = 0, at = 0; i < n; ++i) offsets[i] = at, at += UnitBytes(units[i]);
        for (int16_t start : lineStarts) {
            if (start <= 0) continue;
            // A start that falls inside a pair moves to the unit after it. With units of 1, 2 and
            // 1 bytes the offsets are 0, 1, 3, and a start of 2 gives index 2. A start past the
            // end gives n, which is skipped when the lines are closed.
            const auto it = std::lower_bound(offsets.begin(), offsets.end(), static_cast<int32_t>(start));
            breaks.push_back(static_cast<int32_t>(it - offsets.begin()));
        }
        for (int32_t i = 0; i < n; ++i)
            if (units[i] == 13) breaks.push_back(i + 1);
        std::sort(breaks.begin(), breaks.end());
        // A line start listed right after a carriage return names the same break twice; keeping
        // both would produce an extra empty line.
        breaks.erase(std::unique(breaks.begin(), breaks.end()), breaks.end());
        lines_.clear(), styles_.clear(), hard_.clear();
        int32_t previous = 0;
        // Cuts the units from previous up to end into a line. The carriage return is taken off and
        // remembered in hard_, and the last line is marked hard with or without one. A text ending
        // in a carriage return therefore gets no extra empty line: "ab" and "ab" with a return
        // both give one line.
        auto close = [&](int32_t end, bool last) {
            std::vector<uint16_t> line(units.begin() + previous, units.begin() + end);
            uint8_t hard = last ? 1 : 0;
            if (!line.empty() && line.back() == 13) line.pop_back(), hard = 1;
            styles_.emplace_back(line.size(), 0);
            lines_.push_back(std::move(line));
            hard_.push_back(hard);
            previous = end;
        };
        for (int32_t b : breaks)
            if (b > 0 && b < n) close(b, false);
        close(n, true);
        byteLength_ = -1;
        const int32_t total = ByteLength();
        for (const EditorStyleRun& run : runs) {
            // Runs that begin outside the text are ignored; one that runs past it, such as a last
            // run ending at 0x7FFFFFFF, is cut to the total below.
            if (run.start >= total || run.start < 0) continue;
            TerStyle style;
            style.font = run.font, style.face = run.face, style.size = run.size, style.color = run.color;
            const int32_t last = std::min<int64_t>(run.end, total);
            ApplyStyleToRange(UnitIndexOfByte(run.start), UnitIndexOfByte(last), style);
        }
        // Line feeds go last because the offsets of the runs count them; removing them earlier
        // would shift every style after them. The inner loop runs backwards so that an erase does
        // not move units still to be checked.
        for (size_t r = 0; r < lines_.size(); ++r)
            for (size_t i = lines_[r].size(); i-- > 0;)
                if (lines_[r][i] == 10) {
                    byteLength_ = -1;
                    lines_[r].erase(lines_[r].begin() + static_cast<ptrdiff_t>(i));
                    styles_[r].erase(styles_[r].begin() + static_cast<ptrdiff_t>(i));
                }
    }
    caret_.row = std::clamp(caret_.row, 0, LineCount() - 1);
    // The caret survives a change of contents if its column still exists. Otherwise it goes before
    // the last unit: column 9 on a line of 4 becomes 3.
    if (caret_.column > LineLength(caret_.row)) caret_.column = std::max(LineLength(caret_.row) - 1, 0);
    caret_.column = std::max(caret_.column, 0);
}

// Wrapped rows are joined with nothing between them, hard ones get a 13 after them. This includes
// the last row while its flag is set, so the result can end in a carriage return.
std::vector<uint16_t> Ter::GetUnits() const {
    std::vector<uint16_t> out;
    for (int32_t r = 0; r < LineCount(); ++r) {
        out.insert(out.end(), lines_[r].begin(), lines_[r].end());
        if (hard_[r]) out.push_back(13);
    }
    return out;
}

std::string Ter::GetText() const {
    std::string out;
    for (uint16_t u : GetUnits()) {
        // Low byte first, which restores the byte order that UnitsOfBytes read.
        out.push_back(static_cast<char>(u & 0xFF));
        if (u >> 8) out.push_back(static_cast<char>(u >> 8));
    }
    return out;
}

// Offsets are bytes counted from the start of the range, with one for a hard break, and run ends
// are inclusive. If the third of three one-byte units differs, the runs are 0 to 1 and 2 to
// 0x7FFFFFFF. firstStyle should be the style at the start of the range; another one would add a
// first run that ends at -1.
std::vector<EditorStyleRun> Ter::BuildRuns(TerPosition from, TerPosition to, int32_t firstStyle) const {
    std::vector<std::pair<int32_t, int32_t>> pairs{{0, firstStyle}};
    int32_t offset = 0;
    for (int32_t r = from.row; r <= to.row && r < LineCount(); ++r) {
        const int32_t begin = r == from.row ? from.column : 0;
        const int32_t end = r == to.row ? std::min(to.column, LineLength(r)) : LineLength(r);
        for (int32_t c = begin; c < end; ++c) {
            if (styles_[r][c] != pairs.back().second) pairs.emplace_back(offset, styles_[r][c]);
            offset += UnitBytes(lines_[r][c]);
        }
        if (r != to.row && hard_[r]) ++offset;
    }
    std::vector<EditorStyleRun> runs;
    for (size_t i = 0; i < pairs.size(); ++i) {
        const TerStyle& s = StyleOf(pairs[i].second);
        EditorStyleRun run;
        run.start = pairs[i].first;
        run.end = i + 1 < pairs.size() ? pairs[i + 1].first - 1 : 0x7FFFFFFF;
        run.lineHeight = s.lineHeight, run.ascent = s.ascent;
        run.font = s.font, run.face = s.face, run.size = s.size, run.color = s.color;
        runs.push_back(run);
    }
    return runs;
}

std::vector<EditorStyleRun> Ter::GetRuns() const {
    if (lines_.empty()) return {};
    const TerPosition end{LineCount() - 1, LineLength(LineCount() - 1)};
    return BuildRuns(TerPosition{}, end, StyleIndexAt(0, 0));
}

std::vector<EditorStyleRun> Ter::GetSelectionRuns() {
    if (HasSelection()) {
        const TerPosition f = selection_.First();
        return BuildRuns(f, selection_.Last(), StyleIndexAt(f.row, f.column));
    }
    // Without a selection the style comes from the unit left of the caret, combined with pending
    // changes. The range is empty, so exactly one run results.
    TerPosition p = caret_;
    if (p.column > 0) --p.column;
    return BuildRuns(p, p, TypingStyleIndex(p));
}

// Bytes before the row, hard breaks included. A row at or past the end gives the length of the
// whole text.
int32_t Ter::ByteOffsetOfLine(int32_t row) const {
    int32_t offset = 0;
    for (int32_t r = 0; r < row && r < LineCount(); ++r) {
        for (uint16_t u : lines_[r]) offset += UnitBytes(u);
        offset += hard_[r];
    }
    return offset;
}

std::vector<int16_t> Ter::GetLineStarts() const {
    std::vector<int16_t> starts;
    // The cap is applied before the value is narrowed to 16 bits.
    for (int32_t r = 0; r < LineCount(); ++r) starts.push_back(static_cast<int16_t>(std::min(ByteOffsetOfLine(r), kTerMaxBytes)));
    return starts;
}

// Converts a byte offset to the flat index that PositionOfIndex takes, so a hard break counts as
// one unit. An offset inside a pair counts the whole pair: offset 1 in a text that opens with a
// pair gives 1.
int32_t Ter::UnitIndexOfByte(int32_t offset) const {
    int32_t remaining = offset, index = 0;
    for (int32_t r = 0; r < LineCount() && remaining > 0; ++r) {
        for (uint16_t u : lines_[r]) {
            if (remaining <= 0) return index;
            remaining -= UnitBytes(u);
            ++index;
        }
        if (hard_[r] && remaining > 0) --remaining, ++index;
    }
    return index;
}

bool Ter::HasText() const {
    for (const auto& line : lines_)
        for (uint16_t u : line)
            if (!IsWhite(u)) return true;
    return false;
}

// Walks up from the last row, removing white space and emptied rows until a row with content
// remains; row 0 stays even when empty. The hard flag is cleared on each row visited, so the text
// no longer ends in a carriage return.
void Ter::TrimTrailingSpace() {
    byteLength_ = -1;
    for (int32_t r = LineCount() - 1; r >= 0; --r) {
        hard_[r] = 0;
        while (!lines_[r].empty() && IsWhite(lines_[r].back())) lines_[r].pop_back(), styles_[r].pop_back();
        if (!lines_[r].empty() || r == 0) break;
        lines_.erase(lines_.begin() + r), styles_.erase(styles_.begin() + r), hard_.erase(hard_.begin() + r);
    }
    caret_.row = std::clamp(caret_.row, 0, LineCount() - 1);
    caret_.column = std::clamp(caret_.column, 0, LineLength(caret_.row));
}

// Counts units, with one for each hard break before the position. With the hard line "ab" above
// "cd", row 1 column 1 is 3 + 1 = 4. Out-of-range positions are clamped.
int32_t Ter::FlatIndex(TerPosition p) const {
    int32_t index = 0;
    const int32_t row = std::clamp(p.row, 0, LineCount() - 1);
    for (int32_t r = 0; r < row; ++r) index += LineLength(r) + hard_[r];
    return index + std::clamp(p.column, 0, LineLength(row));
}

// Inverse of FlatIndex, except at a wrap: the end of a wrapped row and the start of the next share
// an index, and this returns the start of the next. Indexes below 0 give the start of the text and
// those past the end give its end.
TerPosition Ter::PositionOfIndex(int32_t index) const {
    index = std::max(index, 0);
    for (int32_t r = 0; r < LineCount(); ++r) {
        const int32_t sum = LineLength(r) + hard_[r];
        if (index < sum) return TerPosition{r, index};
        if (r == LineCount() - 1 && index == sum) return TerPosition{r, LineLength(r)};
        index -= sum;
    }
    return TerPosition{LineCount() - 1, LineLength(LineCount() - 1)};
}

// --- Styles ----------------------------------------------------------------------------------

const TerStyle& Ter::CreateNewFont(const TerStyle& style) {
    const double whole = std::trunc(style.size);
    double ascent = 0.0, descent = 0.0;
    host_.FontMetrics(style.font, whole, static_cast<uint8_t>(style.face & ~kTerScriptBits), ascent, descent);
    // Thrown before the table is touched, so a font without metrics leaves the styles as they
    // were.
    if (ascent == 0) throw TerFontError();
    const uint8_t script = style.face & kTerScriptBits;
    // Script text is measured at two steps below its size. If two steps take 12 to 6, f is 0.5:
    // with ascent 10, descent 2 and a view scale of 1, a subscript line is 6 high. A superscript
    // adds half the full ascent for its rise, giving height 11 and ascent 10.
    double f = 1.0;
    if ((script == kTerSubscript || script == kTerSuperscript) && style.size != 0)
        f = host_.SmallerSize(host_.SmallerSize(whole)) / style.size;
    const double s = host_.ViewScale();
    TerStyle made = style;
    made.lineHeight = static_cast<int16_t>(Pix((ascent + descent) * f, s));
    made.ascent = static_cast<int16_t>(Pix(ascent * f, s));
    if (script == kTerSuperscript) {
        made.lineHeight = static_cast<int16_t>(made.lineHeight + Pix(ascent * 0.5, s));
        made.ascent = static_cast<int16_t>(made.ascent + Pix(ascent * 0.5, s));
    }
    table_.push_back(made);
    return table_.back();
}

// Returns the index of an equal style, trying the hint first because most callers pass the index
// the unit already has or none. Adding a style can throw TerFontError, and it invalidates
// references into the table.
int32_t Ter::FindOrAddStyle(int32_t hint, const TerStyle& style) {
    if (hint >= 0 && hint < static_cast<int32_t>(table_.size()) && TerStyle_Equal(table_[hint], style)) return hint;
    for (size_t i = 0; i < table_.size(); ++i)
        if (TerStyle_Equal(table_[i], style)) return static_cast<int32_t>(i);
    if (static_cast<int32_t>(table_.size()) >= kMaxStyles) return 0; // a full table maps to style 0
    CreateNewFont(style);
    return static_cast<int32_t>(table_.size()) - 1;
}

int32_t Ter::MergeStyle(int32_t index, uint32_t mask, const TerStyle& style) {
    const TerStyle& base = StyleOf(index);
    // A copy is needed: base refers into table_, which FindOrAddStyle may reallocate.
    TerStyle merged = base;
    if (mask & kTerFont) merged.font = style.font;
    if (mask & kTerFace) merged.face = style.face;
    if (mask & kTerSize) merged.size = style.size;
    if (mask & kTerColor) merged.color = style.color;
    if (index >= 0 && index < static_cast<int32_t>(table_.size()) && TerStyle_Equal(merged, base)) return index;
    return FindOrAddStyle(-1, merged);
}

// Any index outside the table reads as style 0, so units may keep stale indexes after ResetStyles
// shrinks the table. Do not hold the reference across a call that can add a style.
const TerStyle& Ter::StyleOf(int32_t index) const {
    static const TerStyle none;
    if (table_.empty()) return none;
    return index >= 0 && index < static_cast<int32_t>(table_.size()) ? table_[index] : table_[0];
}

// Replaces the whole table by one style. If the font cannot be measured the old table is put back
// before the exception goes on, so the caller sees no half-made state.
void Ter::ResetStyles(const TerStyle& first) {
    std::vector<TerStyle> old;
    old.swap(table_);
    try {
        CreateNewFont(first);
    } catch (...) {
        table_.swap(old);
        throw;
    }
    pending_ = table_[0];
}

void Ter::RecreateStyles() {
    std::vector<TerStyle> old;
    old.swap(table_);
    try {
        // Measures every style again in the same order. The units refer to styles by index, so
        // entries must neither move nor be merged, even if two are equal.
        for (const TerStyle& s : old) CreateNewFont(s);
    } catch (...) {
        table_.swap(old);
        throw;
    }
}

// A column at or past the end takes the style of the last unit in the row; an empty row gives
// style 0.
int32_t Ter::StyleIndexAt(int32_t row, int32_t column) const {
    if (row < 0 || column < 0 || row >= LineCount() || lines_[row].empty()) return 0;
    return column < LineLength(row) ? styles_[row][column] : styles_[row].back();
}

// At the end of a row typing continues with its last unit's style. On an empty row it takes that
// of the nearest row above that has text, and style 0 if there is none.
int32_t Ter::BaseTypingIndex(TerPosition p) const {
    const int32_t row = std::clamp(p.row, 0, LineCount() - 1);
    if (p.column >= 0 && p.column < LineLength(row)) return styles_[row][p.column];
    for (int32_t r = row; r >= 0; --r)
        if (!styles_[r].empty()) return styles_[r].back();
    return 0;
}

// Pending changes are laid over the style of the text. The combination may be new to the table, so
// this can add an entry, which is why it is not const.
int32_t Ter::TypingStyleIndex(TerPosition p) {
    const int32_t index = BaseTypingIndex(p);
    return pendingMask_ ? MergeStyle(index, pendingMask_, pending_) : index;
}

// Gets the font alone without adding to the table, so it can be asked on each change while the
// keyboard follows the font.
int16_t Ter::TypingFont(TerPosition p) const {
    return (pendingMask_ & kTerFont) ? pending_.font : StyleOf(BaseTypingIndex(p)).font;
}

const TerStyle& Ter::TypingStyle(TerPosition p) {
    // Typing takes after the unit to the left; at column 0 there is none, so the unit there is
    // used.
    if (p.column > 0) --p.column;
    return StyleOf(TypingStyleIndex(p));
}

// Lays the pending fields over a copy of the style left of the caret, or left of the selection's
// start, and leaves the table as it is.
TerStyle Ter::CurrentStyle() {
    TerPosition p = HasSelection() ? selection_.First() : caret_;
    p.row = std::clamp(p.row, 0, LineCount() - 1);
    int32_t column = p.column == 0 ? 0 : p.column - 1;
    column = std::max(std::min(column, LineLength(p.row) - 1), 0);
    TerStyle s = StyleOf(StyleIndexAt(p.row, column));
    if (pendingMask_ & kTerFace) s.face = pending_.face;
    if (pendingMask_ & kTerFont) s.font = pending_.font;
    if (pendingMask_ & kTerSize) s.size = pending_.size;
    if (pendingMask_ & kTerColor) s.color = pending_.color;
    return s;
}

// --- Change cycle ----------------------------------------------------------------------------

void Ter::Changed(bool textChanged, bool checkKeyboard) {
    if (textChanged && unchanged) unchanged = false;
    dirty = true;
    host_.Changed(textChanged, checkKeyboard);
    if (checkKeyboard && caret_.row >= 0 && caret_.row < LineCount()) KeyboardFollowsFont();
}

// --- Keyboard and input method ---------------------------------------------------------------

void Ter::RememberKeyboardCharSet() {
    keyboardCharSet_ = host_.FontCharSet(pending_.font);
    busy_ = false;
}

void Ter::KeyboardFollowsFont() {
    const uint8_t c = host_.FontCharSet(TypingFont(caret_));
    if (c == keyboardCharSet_) return;
    // While busy_ is set MatchFontToKeyboard returns at once; otherwise the switch made here would
    // come back as a request to change the font.
    busy_ = true; // the layout switch reports an input-language change of its own
    host_.FollowCharSet(c != host_.SystemCharSet());
    busy_ = false;
    keyboardCharSet_ = c;
}

// The reverse of KeyboardFollowsFont: looks for a font that fits the new keyboard. Fonts already
// used by the text's styles come first, then the host's menu font, then any font of that character
// set. A negative number means none was found, and then nothing changes.
void Ter::MatchFontToKeyboard(uint8_t charSet) {
    if (busy_ || host_.FontCharSet(TypingFont(caret_)) == charSet) return;
    int16_t font = -1;
    for (const TerStyle& style : table_)
        if (host_.FontCharSet(style.font) == charSet) {
            font = style.font;
            break;
        }
    if (font < 0) font = host_.MenuFontOfCharSet(charSet);
    if (font < 0) font = host_.FontOfCharSet(charSet);
    if (font < 0) return;
    host_.ApplyFont(font);
}

void Ter::Redraw() {
    if (!dirty) return;
    // The flags are updated after the host has drawn, so it can still read dirty and unchanged as
    // they were for this drawing.
    host_.Redraw();
    dirty = false;
    unchanged = true;
}

bool Ter::Editable() {
    if (host_.IsEditable()) return true;
    host_.CannotChange();
    return false;
}

// --- Selection and caret ---------------------------------------------------------------------

bool Ter::HasSelection() {
    if (selection_.valid && selection_.anchor == selection_.active) selection_.valid = false;
    return selection_.IsSet();
}

// Start and end are the anchor and the active end, not the lower and higher index. A selection
// made backwards gives a start above the end; Delete swaps them.
int32_t Ter::SelectionStart() { return HasSelection() ? FlatIndex(selection_.anchor) : FlatIndex(caret_); }
int32_t Ter::SelectionEnd() { return HasSelection() ? FlatIndex(selection_.active) : FlatIndex(caret_); }

void Ter::SetSelection(int32_t a, int32_t b) {
    Changed(false, true);
    // Remembered before the ends are overwritten: a selection that has just vanished still needs a
    // redraw to take its highlight away.
    const bool had = HasSelection();
    selection_.anchor = PositionOfIndex(a);
    selection_.active = PositionOfIndex(b);
    selection_.valid = true;
    caret_ = selection_.Last();
    if (had || HasSelection())
        Redraw();
    else
        host_.PlaceCaret();
}

void Ter::SetCaret(int32_t row, int32_t column) {
    // Staying in place is ignored unless style changes are pending, since moving the caret also
    // has to discard those.
    if (caret_ == TerPosition{row, column} && pendingMask_ == 0) return;
    Changed(false, true);
    caret_.row = std::clamp(row, 0, LineCount() - 1);
    caret_.column = std::clamp(column, 0, LineLength(caret_.row));
    pendingMask_ = 0;
    Redraw();
}

// A word includes the spaces after it, and a position on spaces belongs to the word that follows.
// In "ab  cd", column 0 gives 0 to 4 and column 2 gives 4 to 6. Past the last word both ends are
// the line length. Unit 32 alone separates words.
TerWord Ter::WordAt(TerPosition p) const {
    const int32_t row = std::clamp(p.row, 0, LineCount() - 1);
    const auto& line = lines_[row];
    const int32_t length = LineLength(row);
    if (length == 0 || p.column >= length) return TerWord{length, length};
    int32_t i = std::max(p.column, 0);
    while (i < length && line[i] == 32) ++i;
    if (i == length) return TerWord{length, length};
    int32_t start = i;
    while (start > 0 && line[start - 1] != 32) --start;
    int32_t end = i;
    while (end < length && line[end] != 32) ++end;
    if (end == length) return TerWord{start, length};
    while (end < length && line[end] == 32) ++end;
    return TerWord{start, end};
}

// --- Keys ------------------------------------------------------------------------------------

void Ter::Key(int32_t code, bool shift, bool control) {
    Changed(false, true);
    switch (code) {
    case kTerBackspace:
        if (!Editable()) return;
        if (HasSelection()) {
            Delete(SelectionStart(), SelectionEnd());
        } else if (caret_.column == 0 && caret_.row > 0) {
            caret_ = TerPosition{caret_.row - 1, LineLength(caret_.row - 1)};
            const int32_t i = FlatIndex(caret_);
            Delete(i, i);
        } else if (const int32_t i = FlatIndex(caret_); i > 0) {
            // Equal indexes tell Delete to remove the single unit there, so i - 1 names the unit
            // left of the caret. At index 0 there is nothing to remove.
            Delete(i - 1, i - 1);
        }
        return;
    case kTerReturn:
        if (Editable()) InsertLineBreak();
        return;
    case kTerEnd: {
        const TerPosition old = caret_;
        if (control) {
            // The control variants of End and Home skip ArrowDone, so they must update the
            // selection, drop pending styles and place the caret themselves.
            caret_ = TerPosition{LineCount() - 1, LineLength(LineCount() - 1)};
            selection_.Update(shift, old, caret_);
            pendingMask_ = 0;
            host_.PlaceCaret();
        } else if (LineLength(caret_.row) > 0) {
            caret_.column = LineLength(caret_.row);
            ArrowDone(old, shift);
        }
        return;
    }
    case kTerHome: {
        const TerPosition old = caret_;
        if (control) {
            caret_ = TerPosition{};
            selection_.Update(shift, old, caret_);
            pendingMask_ = 0;
            host_.PlaceCaret();
            return;
        }
        // With a selection, Home goes to the start of the row where the selection begins, which
        // need not be the caret's row.
        if (HasSelection()) caret_ = selection_.First();
        const TerPosition before = caret_;
        caret_.column = 0;
        ArrowDone(before, shift);
        (void)old;
        return;
    }
    case kTerLeft: MoveLeft(shift, control); return;
    case kTerRight: MoveRight(shift, control); return;
    case kTerUp: MoveUp(shift, control); return;
    case kTerDown: MoveDown(shift, control); return;
    case kTerDelete:
        if (Editable()) Delete(SelectionStart(), SelectionEnd());
        return;
    default:
        if (Editable()) InsertChar(code);
        return;
    }
}

void Ter::InsertChar(int32_t code) {
    if (code == 0 || code == 21 || code == 22) return;
    int32_t style = 0;
    bool deleted = false;
    if (HasSelection()) {
        // The style must be read before the deletion, as the units that carry it are about to go.
        // Typed text then replaces the selection in the style of its first unit.
        style = TypingStyleIndex(selection_.First());
        DeleteSelection(false);
        // DeleteSelection has just made a pending style of its own; it is dropped because the
        // style to use is already known.
        pendingMask_ = 0;
        deleted = true;
    } else {
        TerPosition p = caret_;
        if (p.column > 0) --p.column;
        style = TypingStyleIndex(p);
    }
    // A text does not begin with a space. The deletion above was done without drawing, so each
    // early return from here on has to draw if something was deleted.
    if (code == 32 && caret_.row == 0 && caret_.column == 0) {
        if (deleted) Redraw();
        return;
    }
    while (caret_.row >= LineCount()) InsertLine(LineCount());
    // A two-byte code arrives with its first byte high, while units keep it low: 0x82A0 is stored
    // as 0xA082.
    const uint16_t unit = code > 255 ? static_cast<uint16_t>(((code & 0xFF) << 8) | ((code >> 8) & 0xFF))
                                     : static_cast<uint16_t>(code);
    if (!Fits(UnitBytes(unit))) {
        host_.Beep();
        if (deleted) Redraw();
        return;
    }
    // Taken while the stored length still matches the lines, then written back after the insert,
    // which saves a recount for each key.
    const int32_t bytes = ByteLength() + UnitBytes(unit);
    auto& line = lines_[caret_.row];
    const int32_t column = std::clamp(caret_.column, 0, LineLength(caret_.row));
    line.insert(line.begin() + column, unit);
    styles_[caret_.row].insert(styles_[caret_.row].begin() + column, static_cast<uint16_t>(style));
    byteLength_ = bytes;
    caret_.column = column + 1;
    Changed(true, true);
    Redraw();
}

void Ter::InsertLineBreak() {
    // No break is made at the very start, in line with Delete and InsertUnits, which keep empty
    // lines from opening the text.
    if (caret_.row == 0 && caret_.column == 0) return;
    if (!Fits(1)) {
        host_.Beep();
        return;
    }
    const auto& current = lines_[caret_.row];
    // n is the indent to carry over: the leading spaces of the line, less the run of spaces right
    // of the caret, which move down anyway. For "    ab" with the caret at the end n is 4. With
    // the caret at column 2 it is 2, and the two spaces that move down make up 4 again.
    int32_t n = 0;
    while (n < LineLength(caret_.row) && current[n] == 32) ++n;
    if (n > 0)
        for (int32_t c = caret_.column; c < LineLength(caret_.row) && current[c] == 32 && n > 0; ++c) --n;
    DeleteSelection(false);
    const int32_t bytes = ByteLength();
    const int32_t row = caret_.row;
    InsertLine(row + 1);
    byteLength_ = bytes + hard_[row + 1]; // an empty line, with a break when it ends the text
    // These references are taken after InsertLine, because inserting a row can move the elements
    // of both vectors.
    auto& line = lines_[row];
    auto& styles = styles_[row];
    const int32_t column = std::clamp(caret_.column, 0, LineLength(row));
    // If the break fits but the indent does not, the indent is given up and the break is kept.
    if (n > 0 && !Fits(n + 1)) n = 0;
    if (n > 0) {
        const uint16_t style = column < LineLength(row) ? styles[column] : (styles.empty() ? 0 : styles.back());
        lines_[row + 1].assign(n, 32);
        styles_[row + 1].assign(n, style);
    }
    if (column < LineLength(row)) {
        lines_[row + 1].insert(lines_[row + 1].end(), line.begin() + column, line.end());
        styles_[row + 1].insert(styles_[row + 1].end(), styles.begin() + column, styles.end());
        line.erase(line.begin() + column, line.end());
        styles.erase(styles.begin() + column, styles.end());
    }
    // The new row takes over how the old one ended, then the old one gets the new hard break. In
    // the other order the old ending would be lost.
    hard_[row + 1] = hard_[row];
    hard_[row] = 1;
    byteLength_ = bytes + 1 + n; // the new break and the carried indent
    caret_ = TerPosition{row + 1, n};
    // When text moved down, typing should take its style from there. On a row with nothing after
    // the indent the pending style is kept.
    if (LineLength(row + 1) > n) pendingMask_ = 0;
    Changed(true, true);
    Redraw();
}

// Equal indexes remove the one unit or break at that place; different ones remove the units from
// the lower index up to, but not including, the higher. The caller checks that the text is
// editable.
void Ter::Delete(int32_t a, int32_t b) {
    if (b < a) std::swap(a, b);
    caret_ = PositionOfIndex(a);
    // The mask is cleared first so that the style read next is the text's own. It is set again at
    // the very end, after the selection and change calls, so that typing goes on in the remembered
    // style.
    pendingMask_ = 0;
    pending_ = StyleOf(TypingStyleIndex(caret_));
    if (a == b) {
        if (caret_.column >= LineLength(caret_.row)) {
            JoinWithNext();
        } else {
            // Both the length and the size of the unit have to be read before the erase.
            const int32_t bytes = ByteLength() - UnitBytes(lines_[caret_.row][caret_.column]);
            lines_[caret_.row].erase(lines_[caret_.row].begin() + caret_.column);
            byteLength_ = bytes;
            styles_[caret_.row].erase(styles_[caret_.row].begin() + caret_.column);
        }
        // Rows left empty at the top are removed, but the last remaining row stays.
        while (LineCount() >= 2 && lines_[0].empty()) {
            RemoveLines(0, 1);
            caret_ = TerPosition{};
        }
        Changed(true, true);
        Redraw();
    } else {
        SetSelection(a, b);
        DeleteSelection(true);
    }
    pendingMask_ = kTerAll;
}

void Ter::JoinWithNext() {
    const int32_t row = caret_.row;
    if (row + 1 >= LineCount()) return;
    byteLength_ = -1;
    lines_[row].insert(lines_[row].end(), lines_[row + 1].begin(), lines_[row + 1].end());
    styles_[row].insert(styles_[row].end(), styles_[row + 1].begin(), styles_[row + 1].end());
    // The joined row ends the way the second one did. On the last row there is nothing to join and
    // the text stays as it is.
    hard_[row] = hard_[row + 1];
    RemoveLines(row + 1, 1);
    selection_.LineRemoved(row + 1);
}

// Removes the selected units and leaves the caret at their start. With redraw false the caller
// must call Redraw itself, after whatever it inserts. The style around the anchor is made pending
// before anything is erased.
void Ter::DeleteSelection(bool redraw) {
    if (!HasSelection()) return;
    byteLength_ = -1;
    TakeStyleAt(selection_.anchor);
    const TerPosition f = selection_.First(), l = selection_.Last();
    if (f.row == l.row) {
        if (LineLength(f.row) > 0 && f.column < LineLength(f.row))
            EraseChars(f.row, f.column, l.column - f.column);
    } else {
        const int32_t lastRow = std::min(l.row, LineCount() - 1);
        // Over several rows, the head of the first and the tail of the last become one row.
        std::vector<uint16_t> units(lines_[f.row].begin(), lines_[f.row].begin() + std::min(f.column, LineLength(f.row)));
        std::vector<uint16_t> styles(styles_[f.row].begin(), styles_[f.row].begin() + std::min(f.column, LineLength(f.row)));
        const int32_t from = std::min(l.column, LineLength(lastRow));
        units.insert(units.end(), lines_[lastRow].begin() + from, lines_[lastRow].end());
        styles.insert(styles.end(), styles_[lastRow].begin() + from, styles_[lastRow].end());
        // Removes all rows but the last, which moves up to f.row with its hard flag and then
        // receives the joined units. The flag therefore still tells how that row ended.
        RemoveLines(f.row, lastRow - f.row);
        if (units.empty()) {
            RemoveLines(f.row, 1);
        } else {
            lines_[f.row] = std::move(units);
            styles_[f.row] = std::move(styles);
        }
    }
    // RemoveLines has shifted the caret, so it is set again from the saved start. That row may be
    // gone if nothing was left of it at the end of the text.
    caret_ = f;
    if (caret_.row >= LineCount()) caret_ = TerPosition{LineCount() - 1, LineLength(LineCount() - 1)};
    caret_.column = std::clamp(caret_.column, 0, LineLength(caret_.row));
    while (LineCount() >= 2 && lines_[0].empty()) {
        RemoveLines(0, 1);
        caret_ = TerPosition{};
    }
    selection_.Clear();
    Changed(true, true);
    if (redraw) Redraw();
}

void Ter::InsertLine(int32_t row) {
    row = std::clamp(row, 0, LineCount());
    const bool append = row == LineCount();
    byteLength_ = -1;
    lines_.insert(lines_.begin() + row, std::vector<uint16_t>{});
    styles_.insert(styles_.begin() + row, std::vector<uint16_t>{});
    // A row added at the end closes the text and is marked hard; one put between others starts as
    // wrapped, and the caller sets the flag if a break belongs there.
    hard_.insert(hard_.begin() + row, append ? 1 : 0);
}

void Ter::RemoveLines(int32_t row, int32_t count) {
    if (row < 0 || count <= 0 || row >= LineCount()) return;
    count = std::min(count, LineCount() - row);
    byteLength_ = -1;
    lines_.erase(lines_.begin() + row, lines_.begin() + row + count);
    styles_.erase(styles_.begin() + row, styles_.begin() + row + count);
    hard_.erase(hard_.begin() + row, hard_.begin() + row + count);
    // There is never less than one row after this, which the clamps to LineCount() - 1 depend on.
    if (lines_.empty()) InsertLine(0);
    // A caret inside the removed rows goes to the row above them, one below moves up with its row.
    // Removing rows 2 and 3 takes a caret from row 5 to 3 and from row 3 to 1.
    if (caret_.row >= row && caret_.row < row + count) caret_.row = std::max(row - 1, 0);
    else if (caret_.row >= row + count) caret_.row -= count;
    caret_.row = std::clamp(caret_.row, 0, LineCount() - 1);
    caret_.column = std::clamp(caret_.column, 0, LineLength(caret_.row));
}

void Ter::EraseChars(int32_t row, int32_t column, int32_t count) {
    if (row < 0 || row >= LineCount() || column < 0 || column >= LineLength(row) || count <= 0) return;
    count = std::min(count, LineLength(row) - column);
    byteLength_ = -1;
    lines_[row].erase(lines_[row].begin() + column, lines_[row].begin() + column + count);
    styles_[row].erase(styles_[row].begin() + column, styles_[row].begin() + column + count);
}

// --- Arrows ----------------------------------------------------------------------------------

void Ter::ArrowDone(TerPosition old, bool shift) {
    selection_.Update(shift, old, caret_);
    pendingMask_ = 0;
    host_.CaretMoved();
    Changed(false, true);
    Redraw();
}

void Ter::MoveUp(bool shift, bool control) {
    const TerPosition old = caret_;
    Up(shift, control);
    ArrowDone(old, shift);
}
void Ter::MoveDown(bool shift, bool control) {
    const TerPosition old = caret_;
    Down(shift, control);
    ArrowDone(old, shift);
}
void Ter::MoveLeft(bool shift, bool control) {
    const TerPosition old = caret_;
    Left(shift, control);
    ArrowDone(old, shift);
}
void Ter::MoveRight(bool shift, bool control) {
    const TerPosition old = caret_;
    Right(shift, control);
    ArrowDone(old, shift);
}

void Ter::Up(bool shift, bool control) {
    // Without shift, a caret on a selection moves as Left does, which without control puts it at
    // the selection's start. Down does the same with Right and the end.
    if (!shift && selection_.Contains(caret_)) return Left(false, control);
    if (caret_.row == 0) {
        caret_.column = 0;
        return;
    }
    // The pixel position is taken before the row changes, so the caret keeps its place on the
    // screen rather than its column number.
    const int32_t x = XOfColumn(caret_.column, caret_.row, 0);
    caret_.row = control ? 0 : caret_.row - 1;
    caret_.column = std::clamp(ColumnAtX(x, caret_.row), 0, LineLength(caret_.row));
}

void Ter::Down(bool shift, bool control) {
    if (!shift && selection_.Contains(caret_)) return Right(false, control);
    if (caret_.row >= LineCount() - 1) {
        caret_.column = LineLength(caret_.row);
        return;
    }
    const int32_t x = XOfColumn(caret_.column, caret_.row, 0);
    caret_.row = control ? LineCount() - 1 : caret_.row + 1;
    caret_.column = std::clamp(ColumnAtX(x, caret_.row), 0, LineLength(caret_.row));
}

void Ter::Left(bool shift, bool control) {
    const auto& line = lines_[caret_.row];
    if (control) {
        const int32_t c = std::min(caret_.column, LineLength(caret_.row));
        if (c > 0 && line[c - 1] == 32) {
            int32_t i = c - 1;
            while (i >= 0 && line[i] == 32) --i;
            // Steps over the spaces left of the caret and then to the start of the word before
            // them. In "ab cd" column 3 goes to 0, while column 5 takes the branch below and goes
            // to 3.
            caret_.column = i >= 0 ? WordAt(TerPosition{caret_.row, i}).start : 0;
        } else if (c > 0) {
            caret_.column = WordAt(TerPosition{caret_.row, c - 1}).start;
        } else if (caret_.row > 0) {
            caret_ = TerPosition{caret_.row - 1, LineLength(caret_.row - 1)};
        }
        return;
    }
    if (!shift && selection_.Contains(caret_)) {
        caret_ = selection_.First();
    } else if (caret_.column > 0) {
        --caret_.column;
    } else if (caret_.row > 0) {
        caret_ = TerPosition{caret_.row - 1, LineLength(caret_.row - 1)};
    }
}

void Ter::Right(bool shift, bool control) {
    const TerPosition old = caret_;
    const auto& line = lines_[caret_.row];
    if (control) {
        const TerWord w = WordAt(caret_);
        if (caret_.column < LineLength(caret_.row) && line[caret_.column] == 32) {
            caret_.column = w.start;
        } else if (caret_.column >= LineLength(caret_.row) && caret_.row + 1 < LineCount()) {
            caret_ = TerPosition{caret_.row + 1, 0};
            caret_.column = WordAt(caret_).start;
        } else {
            // When spaces follow the word, w.end - 1 is the last of them and WordAt skips from it
            // to the next word. In "ab cd" at column 0, w is 0 to 3 and the caret goes to 3.
            caret_.column = WordAt(TerPosition{caret_.row, w.end - 1}).start;
        }
    } else if (!shift && selection_.Contains(caret_)) {
        caret_ = selection_.Last();
    } else {
        // This may step one past the end of the row; the check below then moves to the next row,
        // or restores the old column on the last one.
        ++caret_.column;
    }
    if (caret_.column > LineLength(caret_.row)) {
        if (caret_.row < LineCount() - 1) {
            caret_.column = 0;
            Down(shift, control);
        } else {
            caret_.column = old.column;
        }
    }
}

// --- Clipboard -------------------------------------------------------------------------------

TerClip Ter::BuildClip() {
    TerClip clip;
    if (!HasSelection()) return clip;
    const TerPosition f = selection_.First(), l = selection_.Last();
    // Maps table indexes to clip entries, -1 for styles the selection does not use. The first pass
    // marks the used ones with 0, then they are numbered in table order: styles 0 and 5 become
    // entries 0 and 1.
    std::vector<int32_t> entryOf(table_.size(), -1);
    int32_t units = 0;
    for (int32_t r = f.row; r <= l.row && r < LineCount(); ++r) {
        const int32_t begin = r == f.row ? f.column : 0, end = r == l.row ? std::min(l.column, LineLength(r)) : LineLength(r);
        for (int32_t c = begin; c < end; ++c, ++units)
            if (styles_[r][c] < entryOf.size()) entryOf[styles_[r][c]] = 0;
    }
    int32_t count = 0;
    for (int32_t& e : entryOf)
        if (e == 0) e = count++;
    std::string text;
    std::vector<uint8_t> styleBytes;
    uint8_t previous = 0;
    for (int32_t r = f.row; r <= l.row && r < LineCount(); ++r) {
        const int32_t begin = r == f.row ? f.column : 0, end = r == l.row ? std::min(l.column, LineLength(r)) : LineLength(r);
        for (int32_t c = begin; c < end; ++c) {
            const uint16_t u = lines_[r][c];
            text.push_back(static_cast<char>(u & 0xFF));
            if (u >> 8) text.push_back(static_cast<char>(u >> 8));
            const int32_t e = styles_[r][c] < entryOf.size() ? entryOf[styles_[r][c]] : 0;
            previous = static_cast<uint8_t>(std::clamp(e, 0, 255));
            // One style byte is written for a unit, even when the unit is two bytes of text. Paste
            // steps through the two areas in the same way.
            styleBytes.push_back(previous);
        }
        if (r != l.row && hard_[r]) {
            // A hard break is written as two characters, so it takes two style bytes, both
            // repeating the style before it. Wrapped rows leave no trace in the text.
            text += "\r\n";
            styleBytes.push_back(previous), styleBytes.push_back(previous);
        }
    }
    // Room for two bytes a unit and for both characters of a break between rows, with 6 to spare:
    // three units on one row give 12. The text and style areas both have this size, so the copies
    // below stay inside the block, and the zero fill ends the text.
    const int32_t capacity = 2 * (units + 2 * (l.row - f.row)) + 6;
    const size_t textAt = kScrapHeader + kScrapEntry * static_cast<size_t>(count);
    std::vector<uint8_t> block(textAt + 2 * static_cast<size_t>(capacity), 0);
    Put32(block, 0, static_cast<uint32_t>(l.row - f.row + 1));
    Put32(block, 4, static_cast<uint32_t>(textAt));
    Put32(block, 8, static_cast<uint32_t>(textAt + capacity));
    Put32(block, 12, static_cast<uint32_t>(text.size()));
    Put32(block, 16, static_cast<uint32_t>(count));
    for (size_t i = 0; i < table_.size(); ++i) {
        if (entryOf[i] < 0) continue;
        const TerStyle& s = table_[i];
        const size_t at = kScrapHeader + kScrapEntry * static_cast<size_t>(entryOf[i]);
        // Cut to 255 bytes, the room for the name in an entry; a longer one would run into the
        // face field.
        const std::string name = host_.FontName(s.font).substr(0, 255);
        block[at] = static_cast<uint8_t>(name.size());
        std::memcpy(&block[at + 1], name.data(), name.size());
        Put16(block, at + 256, s.face);
        // Sizes are whole numbers in the block, so 12.5 is copied as 12.
        Put16(block, at + 258, static_cast<uint16_t>(std::trunc(s.size)));
        Put16(block, at + 260, s.color.red);
        Put16(block, at + 262, s.color.green);
        Put16(block, at + 264, s.color.blue);
    }
    std::memcpy(&block[textAt], text.data(), text.size());
    std::memcpy(&block[textAt + capacity], styleBytes.data(), std::min<size_t>(styleBytes.size(), capacity));
    clip.text = text;
    clip.styl = std::move(block);
    return clip;
}

void Ter::CutOrCopy(bool cut) {
    if (!HasSelection()) return;
    // The clip is built from the selection, so it must be handed over before a cut deletes it.
    host_.PutClipboard(BuildClip());
    if (cut) DeleteSelection(true);
    Redraw();
}

void Ter::Paste() {
    const TerClip clip = host_.GetClipboard();
    std::vector<uint16_t> units;
    std::vector<uint16_t> styles;
    TerScrap scrap;
    // Styled data is preferred. If the block is missing or cannot be read the plain text is used,
    // and if there is none either the paste changes nothing.
    if (!clip.styl.empty() && TerScrap_Read(clip.styl, scrap)) {
        std::vector<uint16_t> engineIndex;
        for (const TerScrapEntry& e : scrap.entries) {
            const int16_t font = host_.FontNumber(e.fontName);
            if (font < 0) {
                // A place has to be filled even for an unknown font, since the style bytes index
                // this list by entry number.
                engineIndex.push_back(0); // an unknown font takes the text's first style
                continue;
            }
            TerStyle s;
            s.font = font, s.face = e.face, s.size = e.size, s.color = e.color;
            engineIndex.push_back(static_cast<uint16_t>(FindOrAddStyle(-1, s)));
        }
        // i counts text bytes and byte counts units: a pair advances i by two but uses up one
        // style byte, as BuildClip wrote it.
        for (size_t i = 0, byte = 0; i < scrap.text.size(); ++i, ++byte) {
            const auto b = static_cast<uint8_t>(scrap.text[i]);
            const uint8_t styleByte = scrap.styles[byte < scrap.styles.size() ? byte : 0];
            const uint16_t style = styleByte < engineIndex.size() ? engineIndex[styleByte] : 0;
            if (IsPair(scrap.text, i)) {
                units.push_back(static_cast<uint16_t>(b | (static_cast<uint8_t>(scrap.text[i + 1]) << 8)));
                ++i;
            } else {
                units.push_back(b);
            }
            styles.push_back(style);
        }
    } else if (!clip.text.empty()) {
        units = UnitsOfBytes(clip.text);
    } else {
        return;
    }
    int32_t bytes = 0;
    for (uint16_t u : units) bytes += UnitBytes(u);
    const int32_t selected = HasSelection() ? std::abs(FlatIndex(selection_.Last()) - FlatIndex(selection_.First())) : 0;
    // Checked before anything is deleted, so a paste that does not fit leaves both text and
    // selection alone. What is selected is subtracted because the paste replaces it.
    if (ByteLength() - selected + bytes > kTerMaxBytes) {
        host_.Beep(); // the text would pass the longest a text holds
        return;
    }
    DeleteSelection(false);
    if (caret_.column > LineLength(caret_.row)) caret_.column = std::max(LineLength(caret_.row) - 1, 0);
    // Plain text passes no styles and comes in as style 0.
    InsertUnits(units, styles.empty() ? nullptr : &styles);
    if (caret_.row >= LineCount()) caret_.row = std::max(LineCount() - 1, 0);
    selection_.Clear();
    Changed(true, true);
    Redraw();
}

// Inserts at the caret and leaves the caret after the new text. Given "XY" with the caret at 1 and
// a, 13, 10, b to insert, the rows become "Xa" and "bY" with the caret at row 1, column 1. The
// caller checks the length and redraws.
void Ter::InsertUnits(const std::vector<uint16_t>& unitsIn, const std::vector<uint16_t>* stylesIn) {
    std::vector<uint16_t> units = unitsIn;
    std::vector<uint16_t> styles = stylesIn ? *stylesIn : std::vector<uint16_t>(units.size(), 0);
    styles.resize(units.size(), 0);
    // Breaks and spaces are dropped at the very start of the text. If nothing else was given, the
    // text is left unchanged and no change is reported.
    if (caret_.row == 0 && caret_.column == 0) {
        size_t skip = 0;
        while (skip < units.size() && (units[skip] == 10 || units[skip] == 13 || units[skip] == 32)) ++skip;
        units.erase(units.begin(), units.begin() + static_cast<ptrdiff_t>(skip));
        styles.erase(styles.begin(), styles.begin() + static_cast<ptrdiff_t>(skip));
        if (units.empty()) return;
    }
    for (uint16_t& s : styles)
        if (s >= table_.size()) s = 0;
    size_t i = 0;
    while (i < units.size()) {
        size_t end = i;
        bool lineBreak = false;
        // Collects the units up to the next 13, 10 pair. A unit whose low byte is 0 ends the whole
        // insertion.
        while (end < units.size() && (units[end] & 0xFF) != 0) {
            if (units[end] == 13 && end + 1 < units.size() && units[end + 1] == 10) {
                lineBreak = true;
                break;
            }
            ++end;
        }
        if (end == i && !lineBreak) break;
        const int32_t row = caret_.row;
        const int32_t column = std::clamp(caret_.column, 0, LineLength(row));
        byteLength_ = -1;
        lines_[row].insert(lines_[row].begin() + column, units.begin() + static_cast<ptrdiff_t>(i), units.begin() + static_cast<ptrdiff_t>(end));
        styles_[row].insert(styles_[row].begin() + column, styles.begin() + static_cast<ptrdiff_t>(i), styles.begin() + static_cast<ptrdiff_t>(end));
        caret_.column = column + static_cast<int32_t>(end - i);
        if (!lineBreak) break;
        InsertLine(row + 1);
        // What stood right of the caret goes to the new row before the old one is cut; after the
        // resize it would be gone. The rows are indexed afresh because InsertLine may have moved
        // them.
        lines_[row + 1].assign(lines_[row].begin() + caret_.column, lines_[row].end());
        styles_[row + 1].assign(styles_[row].begin() + caret_.column, styles_[row].end());
        lines_[row].resize(caret_.column);
        styles_[row].resize(caret_.column);
        hard_[row] = hard_[row + 1] = 1;
        caret_ = TerPosition{row + 1, 0};
        // Skips both units of the break.
        i = end + 2;
    }
    Changed(true, true);
}

// --- Style changes ---------------------------------------------------------------------------

void Ter::SetStyle(uint32_t mask, const TerStyle& style) {
    Changed(true, true);
    if (HasSelection()) {
        if (mask & kTerFace) SetFaceOfSelection(style.face, true);
        if (mask & (kTerFont | kTerSize | kTerColor)) ApplyToSelection(mask, style);
    } else {
        if (mask & kTerFace) {
            // Choosing a face bit again takes it back: a pending face of 1 with 1 chosen becomes
            // 0. A face of 0 means plain and is set rather than toggled.
            if (style.face != 0 && (pendingMask_ & kTerFace))
                pending_.face ^= style.face;
            else
                pending_.face = style.face;
        }
        if (mask & kTerSize) pending_.size = style.size;
        if (mask & kTerFont) pending_.font = style.font;
        if (mask & kTerColor) pending_.color = style.color;
        pendingMask_ |= mask;
    }
    Changed(false, true);
}

void Ter::SetFaceOfSelection(uint8_t bits, bool on) {
    if (!HasSelection()) return;
    const TerPosition f = selection_.First(), l = selection_.Last();
    for (int32_t r = f.row; r <= l.row && r < LineCount(); ++r) {
        const int32_t begin = r == f.row ? f.column : 0, end = r == l.row ? std::min(l.column, LineLength(r)) : LineLength(r);
        for (int32_t c = begin; c < end; ++c) {
            // A copy, because adding the changed style may reallocate the table.
            TerStyle s = StyleOf(styles_[r][c]);
            if (bits == 0) {
                s.face = 0;
            } else if (on) {
                // Subscript and superscript exclude each other, so the old script bits are cleared
                // before a new one is set.
                if (bits & kTerScriptBits) s.face &= static_cast<uint8_t>(~kTerScriptBits);
                s.face |= bits;
            } else {
                s.face &= static_cast<uint8_t>(~bits);
            }
            styles_[r][c] = static_cast<uint16_t>(FindOrAddStyle(styles_[r][c], s));
        }
    }
    Changed(true, true);
    Redraw();
}

void Ter::ApplyToSelection(uint32_t mask, const TerStyle& style) {
    if (!HasSelection()) return;
    const TerPosition f = selection_.First(), l = selection_.Last();
    for (int32_t r = f.row; r <= l.row && r < LineCount(); ++r) {
        const int32_t begin = r == f.row ? f.column : 0, end = r == l.row ? std::min(l.column, LineLength(r)) : LineLength(r);
        // Each unit is merged from its own style, so fields outside the mask keep their
        // differences across the selection.
        for (int32_t c = begin; c < end; ++c) styles_[r][c] = static_cast<uint16_t>(MergeStyle(styles_[r][c], mask, style));
    }
    Changed(true, true);
    Redraw();
}

// Unlike a selection, this range includes the unit at b, matching the inclusive ends of the runs.
// Breaks have no style and are passed over, and empty rows give an end of -1 and no work. It does
// not redraw.
void Ter::ApplyStyleToRange(int32_t a, int32_t b, const TerStyle& style) {
    const TerPosition pa = PositionOfIndex(a), pb = PositionOfIndex(b);
    for (int32_t r = pa.row; r <= pb.row && r < LineCount(); ++r) {
        const int32_t begin = r == pa.row ? pa.column : 0;
        const int32_t last = r == pb.row ? std::min(pb.column, LineLength(r) - 1) : LineLength(r) - 1;
        for (int32_t c = begin; c <= last; ++c) styles_[r][c] = static_cast<uint16_t>(MergeStyle(styles_[r][c], kTerAll, style));
    }
    Changed(true, false);
}

// Makes the whole style left of p pending. With all mask bits set, the next typed character uses
// it whatever stands beside it by then.
void Ter::TakeStyleAt(TerPosition p) {
    pending_ = TypingStyle(p);
    pendingMask_ = kTerAll;
}

// --- Pixel geometry --------------------------------------------------------------------------

Rect Ter::FrameRect() const { return Rect{frame.top - 4, frame.left - 4, frame.bottom + 4, frame.right + 4}; }

// The handle is a strip 5 wide beside the frame, on the left when the justification is -1. If it
// would leave the drawing area it becomes a tab 10 high at mid-height, held at the area's edge:
// with f.left 3 and area.left 0 the strip would start at -2, so the tab spans 0 to 5, partly over
// the frame.
Rect Ter::HandleRect() {
    const Rect f = FrameRect();
    const int32_t m = (f.top + f.bottom) / 2;
    const Rect& area = drawingArea;
    if (host_.Justification() == -1) {
        Rect h{f.top, f.left - 5, f.bottom, f.left};
        if (h.left < area.left) h = Rect{m - 5, area.left, m + 5, f.left + (area.left - (f.left - 5))};
        return h;
    }
    Rect h{f.top, f.right, f.bottom, f.right + 5};
    if (h.right > area.right) h = Rect{m - 5, f.right - ((f.right + 5) - area.right), m + 5, area.right};
    return h;
}

Rect Ter::OuterRect() {
    const Rect f = FrameRect(), h = HandleRect();
    // An all-zero frame shows up here as its 4-pixel margins alone. It is left out of the union,
    // which would otherwise stretch to the origin.
    const bool frameZero = f.top == -4 && f.left == -4 && f.bottom == 4 && f.right == 4;
    const bool handleZero = h.top == 0 && h.left == 0 && h.bottom == 0 && h.right == 0;
    if (frameZero) return h;
    if (handleZero) return f;
    return Rect{std::min(f.top, h.top), std::min(f.left, h.left), std::max(f.bottom, h.bottom), std::max(f.right, h.right)};
}

// Top and left edges are inside, bottom and right edges outside. HitsHandle uses the same rule.
bool Ter::HitsFrame(Point p) const {
    const Rect f = FrameRect();
    return p.v >= f.top && p.v < f.bottom && p.h >= f.left && p.h < f.right;
}

bool Ter::HitsHandle(Point p) {
    const Rect h = HandleRect();
    return p.v >= h.top && p.v < h.bottom && p.h >= h.left && p.h < h.right;
}

// Returns -1 above the frame and LineCount() below it, which PositionAtPoint turns into the start
// and end of the text. Row i - 1 reaches down to lineTops[i]; the minimum covers tops that number
// more than the current rows.
int32_t Ter::RowAtY(int32_t y) const {
    if (y < frame.top - 4) return -1;
    for (size_t i = 1; i < lineTops.size(); ++i)
        if (y < lineTops[i]) return std::min(static_cast<int32_t>(i) - 1, LineCount() - 1);
    if (y >= frame.bottom + 4) return LineCount();
    return LineCount() - 1;
}

// Picks the nearest boundary, the earlier one on a tie, assuming they run in one direction. With
// boundaries 0, 10, 20 and x 14 the distances are 14, 4, 6, so the answer is 1. A row without
// measured boundaries gives 0.
int32_t Ter::ColumnAtX(int32_t x, int32_t row) const {
    if (row < 0 || row >= static_cast<int32_t>(boundaryX.size()) || boundaryX[row].empty()) return 0;
    const auto& b = boundaryX[row];
    int32_t best = 0;
    int32_t distance = std::abs(x - b[0]);
    for (size_t i = 1; i < b.size(); ++i) {
        const int32_t d = std::abs(x - b[i]);
        if (d < distance) {
            best = static_cast<int32_t>(i), distance = d;
        } else if (b[i] != b[i - 1]) {
            break;
        }
    }
    return best;
}

TerPosition Ter::PositionAtPoint(int32_t y, int32_t x) const {
    const int32_t r = RowAtY(y);
    if (r < 0) return TerPosition{};
    if (r >= LineCount()) return TerPosition{LineCount() - 1, LineLength(LineCount() - 1)};
    return TerPosition{r, std::clamp(ColumnAtX(x, r), 0, LineLength(r))};
}

int32_t Ter::XOfColumn(int32_t column, int32_t row, int32_t mode) {
    row = std::clamp(row, 0, LineCount() - 1);
    if (LineLength(row) > 0 && row < static_cast<int32_t>(boundaryX.size()) && !boundaryX[row].empty()) {
        const auto& b = boundaryX[row];
        const int32_t last = static_cast<int32_t>(b.size()) - 1;
        const int32_t c = std::clamp(column, 0, last);
        // Mode 0 gives the left boundary of the column, -1 the next boundary, anything else the
        // middle between them. For boundaries 10 and 18 that is 10, 18 and 14; at the last
        // boundary all three agree.
        if (mode == 0) return b[c];
        const int32_t next = c < last ? b[c + 1] : b[c];
        return mode == -1 ? next : (b[c] + next) / 2;
    }
    // An empty or unmeasured row has no boundaries, so the caret goes where its text would begin:
    // the right edge, the middle or the left edge of the frame.
    const int32_t j = host_.Justification();
    if (j == -1) return frame.right;
    if (j == 1) return (frame.left + frame.right) / 2;
    return frame.left;
}

bool Ter::ItalicAtPoint(int32_t y, int32_t x) const {
    const TerPosition p = PositionAtPoint(y, x);
    const int32_t index = StyleIndexAt(p.row, p.column);
    // Units may hold an index the table no longer has, so it is checked before the direct access;
    // such a unit counts as not italic.
    return index < static_cast<int32_t>(table_.size()) && (table_[index].face & kTerItalic) != 0;
}
