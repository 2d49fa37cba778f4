// The font map of a read by the names in the stream's font table: a font the table names is the
// family of that name here (through the name table of older systems' fonts when the name itself
// is unknown, font 5 when neither is known); a font stored without a name, or not in the table,
// keeps its number.
#include <map>
#include <string>

#include "docio/DocumentReading.h"
#include "docio/portable/CSVXProperty.h"
#include "framework/portable/SvStorage.h"
#include "framework/FontManager.h"
#include "framework/portable/FontNameTable.h"

namespace {

constexpr int16_t kFallbackFont = 5;

int16_t FontNumberOf(const std::string& name, int16_t stored) {
    const int16_t number = Font_GetFontNumber(name, stored);
    if (number != -1) return number;
    std::string mapped;
    const int16_t other = Font_GetFontNumber(Font_NameMapToWindows(mapped, name), stored);
    return other != -1 ? other : kFallbackFont;
}

class FontMapByName : public SvReadFontMap {
public:
    explicit FontMapByName(bool platformWord) : platformWord_(platformWord) {}

    OSErr Read(SvStorage& storage) override {
        int16_t platform = 0, count = 0;
        if (platformWord_) Check(storage.ReadShort(platform));
        Check(storage.ReadShort(count));
        for (int16_t i = 0; i < count; ++i) {
            int16_t stored = 0, codePage = 0, length = 0;
            Check(storage.ReadShort(stored));
            Check(storage.ReadShort(codePage));
            Check(storage.ReadShort(length));
            if (length < 0) return paramErr;
            std::string name(static_cast<size_t>(length), '\0');
            if (length > 0) Check(storage.ReadBytes(name.data(), static_cast<uint32_t>(length)));
            numbers_[stored] = name.empty() ? stored : FontNumberOf(name, stored);
        }
        return noErr;
    }
    int32_t MapFontID(int32_t fileID) const override {
        const auto found = numbers_.find(fileID);
        return found == numbers_.end() ? fileID : found->second;
    }

private:
    static void Check(OSErr status) {
        if (status != noErr) throw status;
    }

    bool platformWord_;
    std::map<int32_t, int32_t> numbers_;
};

} // namespace

std::unique_ptr<SvReadFontMap> Docio_MakeFontMapByName(bool platformWord) {
    return std::make_unique<FontMapByName>(platformWord);
}

std::unique_ptr<SvReadFontMap> Docio_MakeReadFontMap() {
    if (SvReadFontMapFactory make = ReadFontMap_Factory()) return make(true);
    return Docio_MakeFontMapByName(true);
}
