// Times the styled text engine on long texts: typing one character at a time, pasting a whole
// text, selecting all and deleting it, a style change over everything, and writing and reading
// the clipboard blocks. Each grows with the length of the text (texts are capped at 32767 bytes).
// Usage: ter_bench [characters, default 32000]
#include <algorithm>
#include <cstdlib>
#include <string>

#include "BenchReport.h"
#include "text/portable/Ter.h"
#include "perception/kvPerceptionInstall.h"

namespace {

// Stands in for the application around the engine: font metrics are plain proportions of the size
// and the clipboard is a member, so no system font or clipboard call enters the times.
class Host : public TerHost {
public:
    void FontMetrics(int16_t, double wholeSize, uint8_t, double& ascent, double& descent) override {
        ascent = wholeSize * 0.8;
        descent = wholeSize * 0.2;
    }
    double SmallerSize(double size) override { return size * 0.9; }
    bool IsEditable() override { return true; }
    void CannotChange() override {}
    void Beep() override {}
    void PutClipboard(const TerClip& c) override { clip = c; }
    TerClip GetClipboard() override { return clip; }
    std::string FontName(int16_t font) override { return font == 0 ? "Arial" : "Times"; }
    // The inverse of FontName for the two fonts known here; any other name gives -1.
    int16_t FontNumber(const std::string& name) override {
        return name == "Arial" ? 0 : name == "Times" ? 1 : -1;
    }
    bool IsLeadByte(uint8_t) override { return false; }
    TerClip clip;
};

std::string Words(int characters) {
    // The closing carriage return ends a line every 66 characters, so a long text also has many
    // lines.
    const std::string words = "The reaction of CH3COOH with NH3 gives CH3COO- NH4+ in 95% yield.\r";
    std::string text;
    while (static_cast<int>(text.size()) < characters)
        text += words;
    // The loop adds whole sentences and may overshoot; this cuts the text to the exact length.
    text.resize(static_cast<size_t>(characters));
    return text;
}

TerStyle Plain() {
    TerStyle s;
    s.size = 200;
    return s;
}

} // namespace

int main(int argc, char** argv) {
    kvPerception_Install();
    // Text that is not a number becomes 0 and is raised to 1; 50000 is lowered to 32000, which
    // stays below the engine's cap.
    const int characters = std::clamp(argc > 1 ? std::atoi(argv[1]) : 32000, 1, 32000);
    const std::string text = Words(characters);
    int checks = 0;
    // The default gives 2000, 8000 and 32000 characters, so growth faster than linear shows
    // between the lines. Below 16 characters the first length is 0 and is skipped.
    for (int n : {characters / 16, characters / 4, characters}) {
        if (n < 1) continue;
        const std::string part = text.substr(0, static_cast<size_t>(n));
        Host host;
        // The steps below run on one engine and depend on their order: the copy fills the
        // clipboard that the later paste reads, and the delete empties the text before it.
        Ter ter{host};
        ter.ResetStyles(Plain());
        Bench_Line("type characters one by one", n, Bench_Millis([&] {
                       for (char c : part)
                           ter.Key(static_cast<uint8_t>(c), false, false);
                   }));
        checks += static_cast<int>(ter.GetText().size());
        TerStyle bold = Plain();
        bold.face = 0x01;
        Bench_Line("select all and make bold", n, Bench_Millis([&] {
                       // 0x7FFF is 32767, beyond the longest text used here, so the selection
                       // covers everything.
                       ter.SetSelection(0, 0x7FFF);
                       ter.SetStyle(kTerFace, bold);
                   }));
        Bench_Line("copy (styl and TEXT blocks)", n, Bench_Millis([&] { ter.CutOrCopy(false); }));
        Bench_Line("select all and delete", n, Bench_Millis([&] {
                       ter.SetSelection(0, 0x7FFF);
                       ter.Key(8, false, false);
                   }));
        Bench_Line("paste the copied blocks", n, Bench_Millis([&] { ter.Paste(); }));
        checks += static_cast<int>(ter.GetText().size());
        // Replacing the whole clip also drops the style block left by the copy, so the last paste
        // has only text to work from.
        host.clip = TerClip{};
        host.clip.text = part;
        ter.SetSelection(0, 0x7FFF);
        ter.Key(8, false, false);
        Bench_Line("paste plain text", n, Bench_Millis([&] { ter.Paste(); }));
        checks += static_cast<int>(ter.GetRuns().size());
    }
    return checks > 0 ? 0 : 1;
}
