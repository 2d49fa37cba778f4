/*
 * Looks up font metrics by number, size and face, and measures text with the cached font, so the
 * font manager is asked for each combination only once.
 */
#include "drawing/FontMetrics.h"

#include <map>
#include <tuple>

#include "framework/FontManager.h"

namespace {

using Key = std::tuple<int16_t, double, uint8_t>;

std::map<Key, FontMetricsRecord>& Cache() {
    static std::map<Key, FontMetricsRecord> cache;
    return cache;
}

} // namespace

const FontMetricsRecord& FontMetrics_Lookup(int16_t number, double size, uint8_t face) {
    auto& cache = Cache();
    const Key key{number, size, face};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    FontMetricsRecord record;
    record.font = Font_Get(number, size, face);
    if (record.font) {
        record.ascent = Font_GetAscent(record.font);
        record.descent = Font_GetDescent(record.font);
        record.leading = Font_GetLeading(record.font);
    }
    // A missing font is cached too, with ascent 0 and a stroke width of 0.4. An ascent of 10 gives
    // 6.4.
    record.strokeWidth = (record.ascent * 3 + 2) * 0.2;
    // The reference stays valid because map insertions do not move existing records and nothing
    // here erases them.
    return cache.emplace(key, record).first->second;
}

double FontMetrics_StringWidth(const FontSpec& spec, const std::string& text) {
    const FontMetricsRecord& metrics = FontMetrics_Lookup(spec.number, spec.size, spec.face);
    if (!metrics.font || text.empty()) return 0;
    return Font_MeasureText(metrics.font, text.c_str(), 0, static_cast<int32_t>(text.size()));
}

size_t FontMetrics_CacheSize() { return Cache().size(); }
