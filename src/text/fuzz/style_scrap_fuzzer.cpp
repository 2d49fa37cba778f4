// libFuzzer target of the styled text that another process may put on the clipboard: the input
// is read as a "styl" block (and its runs), then pasted with the same bytes as "TEXT" into an
// engine holding two lines, at the start and inside a selection; the engine must stay whole.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "text/portable/Ter.h"

namespace {

class FuzzHost : public TerHost {
public:
    void FontMetrics(int16_t, double wholeSize, uint8_t, double& ascent, double& descent) override {
        ascent = wholeSize * 0.8;
        descent = wholeSize * 0.2;
    }
    TerClip GetClipboard() override { return clip; }
    int16_t FontNumber(const std::string& name) override { return name.empty() ? -1 : static_cast<int16_t>(name.size() % 4); }
    bool IsLeadByte(uint8_t b) override { return b >= 0x81 && b <= 0x9F; }
    TerClip clip;
};

void Check(Ter& ter) {
    if (ter.LineCount() < 1 || ter.ByteLength() > kTerMaxBytes) std::abort();
    const std::string text = ter.GetText();
    Ter again(ter.Host());
    TerStyle plain;
    plain.size = 200;
    again.ResetStyles(plain);
    again.SetContents(text, ter.GetRuns(), ter.GetLineStarts());
    // Loading drops the line feeds that a paste leaves inside a line, and nothing else.
    std::string expected;
    for (char c : text)
        if (c != '\n') expected.push_back(c);
    if (again.GetText() != expected) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<uint8_t> block(data, data + size);
    FuzzHost host;
    TerScrap scrap;
    if (TerScrap_Read(block, scrap) && scrap.styles.size() != scrap.text.size()) std::abort();
    Text_EditorRunsFromClip(block, host);
    TerStyle plain;
    plain.size = 200;
    for (int round = 0; round < 2; ++round) {
        host.clip.styl = round == 0 ? block : std::vector<uint8_t>{};
        host.clip.text.assign(reinterpret_cast<const char*>(data), size);
        Ter ter(host);
        ter.ResetStyles(plain);
        ter.SetContents("ab\rcd", {}, {});
        try {
            ter.Paste();
            Check(ter);
            ter.SetSelection(1, 4);
            ter.Paste();
            ter.Key(kTerBackspace, false, false);
            ter.Key(kTerReturn, false, false);
            Check(ter);
        } catch (const TerFontError&) {
            // a size too small for any font: the paste is refused by the caller
        }
    }
    return 0;
}
