// The replay test of the fuzz targets. Each target's seeds and saved
// regression inputs go through its entry function, then a mutation pass
// changes every seed a bounded number of times, from the seed of the host
// layer (fixed here, or SKELVANE_FUZZ_SEED), so a run repeats exactly. An
// exception out of an entry fails the test; a crash or a sanitizer report
// names the input and, for a mutation, leaves its bytes in
// "fuzz-replay-crash-<target>" in the working folder, ready to be saved
// under the target's regressions.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "FuzzTargets.h"
#include "core/host/host.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/common_interface_defs.h>
#endif

namespace {

namespace fs = std::filesystem;

constexpr uint32_t kDefaultSeed = 20261217;
// Mutated inputs per target, spread over its seeds, and the most per seed:
// a few seconds for every target together under the sanitizers.
constexpr size_t kMutationsPerTarget = 240;
constexpr size_t kMaxMutationsPerSeed = 24;
constexpr size_t kMaxInputSize = 1 << 16;

using Bytes = std::vector<uint8_t>;

// What runs now, for the crash report.
struct Current {
    const char* target = "";
    std::string input;
    int mutation = -1;
    const Bytes* bytes = nullptr;
};
Current g_current;

[[maybe_unused]] void ReportCrash()
{
    std::fprintf(stderr, "fuzz_replay: %s failed on %s", g_current.target, g_current.input.c_str());
    if (g_current.mutation >= 0 && g_current.bytes) {
        const std::string saved = std::string("fuzz-replay-crash-") + g_current.target;
        std::ofstream out(saved, std::ios::binary);
        out.write(reinterpret_cast<const char*>(g_current.bytes->data()), std::streamsize(g_current.bytes->size()));
        std::fprintf(stderr, ", mutation %d (seed %u); the input is in %s", g_current.mutation,
                     unsigned(host::RandomSeed()), saved.c_str());
    }
    std::fprintf(stderr, "\n");
}

Bytes ReadBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> FilesIn(const fs::path& folder)
{
    std::vector<fs::path> files;
    std::error_code error;
    if (!fs::is_directory(folder, error)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder))
        if (entry.is_regular_file()) files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// A small deterministic generator (xorshift32).
class Random {
public:
    explicit Random(uint32_t seed) : m_state(seed ? seed : 1) {}
    uint32_t Next()
    {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return m_state;
    }
    size_t Below(size_t n) { return n == 0 ? 0 : Next() % n; }

private:
    uint32_t m_state;
};

uint32_t NameHash(const std::string& text)
{
    uint32_t h = 2166136261u;
    for (unsigned char c : text)
        h = (h ^ c) * 16777619u;
    return h;
}

// Values that readers of counts, lengths and numbers tend to get wrong.
const uint8_t kInterestingBytes[] = {0, 1, 0x7F, 0x80, 0xFF, '0', '9', '-', ' ', '\n', '$', '<', '>', '"'};
const uint32_t kInterestingWords[] = {0, 1, 0x7FFF, 0x8000, 0xFFFF, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
const char* const kInterestingTexts[] = {"99999999999", "-2147483648", "1e999", "nan", "\n\n", "V3000"};

void MutateOnce(Bytes& data, Random& random)
{
    const size_t size = data.size();
    const size_t at = random.Below(size + 1);
    switch (random.Below(7)) {
    case 0: // flip a bit
        if (size) data[at % size] ^= uint8_t(1u << random.Below(8));
        break;
    case 1: // an interesting byte
        if (size) data[at % size] = kInterestingBytes[random.Below(sizeof kInterestingBytes)];
        break;
    case 2: // an interesting 16- or 32-bit value, little-endian
        if (size) {
            const uint32_t value = kInterestingWords[random.Below(std::size(kInterestingWords))];
            const size_t width = random.Below(2) ? 4 : 2;
            for (size_t i = 0; i < width && at % size + i < size; ++i)
                data[at % size + i] = uint8_t(value >> (8 * i));
        }
        break;
    case 3: // delete a run
        if (size) data.erase(data.begin() + std::ptrdiff_t(at % size),
                             data.begin() + std::ptrdiff_t(std::min(size, at % size + 1 + random.Below(16))));
        break;
    case 4: { // insert a copy of a run of the data
        if (!size) break;
        const size_t from = random.Below(size);
        const size_t length = std::min(size - from, 1 + random.Below(64));
        const Bytes copy(data.begin() + std::ptrdiff_t(from), data.begin() + std::ptrdiff_t(from + length));
        data.insert(data.begin() + std::ptrdiff_t(at), copy.begin(), copy.end());
        break;
    }
    case 5: { // insert an interesting text
        const std::string text = kInterestingTexts[random.Below(std::size(kInterestingTexts))];
        data.insert(data.begin() + std::ptrdiff_t(at), text.begin(), text.end());
        break;
    }
    default: // cut the end
        data.resize(at);
        break;
    }
    if (data.size() > kMaxInputSize) data.resize(kMaxInputSize);
}

class FuzzReplay : public ::testing::TestWithParam<size_t> {
protected:
    void SetUp() override
    {
        const FuzzTarget& target = Target();
        // Targets share process-wide tables: each sets up again before it runs.
        if (target.initialize) {
            int argc = 0;
            char** argv = nullptr;
            target.initialize(&argc, &argv);
        }
        g_current = Current{};
        g_current.target = target.name;
    }

    const FuzzTarget& Target() const { return kFuzzTargets[GetParam()]; }
    fs::path Folder(const char* kind) const { return fs::path(Target().folder) / kind / Target().name; }

    // Runs one input; false when an exception came out of the entry.
    bool Run(const std::string& name, const Bytes& data, int mutation)
    {
        g_current.input = name;
        g_current.mutation = mutation;
        g_current.bytes = &data;
        try {
            Target().testOneInput(data.empty() ? nullptr : data.data(), data.size());
        } catch (const std::exception& e) {
            ADD_FAILURE() << Target().name << ": " << name << " (mutation " << mutation
                          << ") let an exception out: " << e.what();
            return false;
        }
        return true;
    }
};

TEST_P(FuzzReplay, SeedsAndRegressions)
{
    const std::vector<fs::path> seeds = FilesIn(Folder("corpus"));
    EXPECT_FALSE(seeds.empty()) << Target().name << " has no seed in " << Folder("corpus").string();
    std::vector<fs::path> inputs = seeds;
    for (const fs::path& path : FilesIn(Folder("regressions")))
        inputs.push_back(path);
    for (const fs::path& path : inputs)
        Run(path.string(), ReadBytes(path), -1);
}

TEST_P(FuzzReplay, MutatedSeeds)
{
    const std::vector<fs::path> seeds = FilesIn(Folder("corpus"));
    if (seeds.empty()) GTEST_SKIP() << "no seeds";
    const size_t perSeed = std::clamp<size_t>(kMutationsPerTarget / seeds.size(), 1, kMaxMutationsPerSeed);
    Random random(host::RandomSeed() ^ NameHash(Target().name));
    size_t failures = 0;
    for (const fs::path& path : seeds) {
        const Bytes seed = ReadBytes(path);
        for (size_t k = 0; k < perSeed && failures < 5; ++k) {
            Bytes data = seed;
            const size_t steps = 1 + random.Below(4);
            for (size_t s = 0; s < steps; ++s)
                MutateOnce(data, random);
            if (!Run(path.string(), data, int(k))) ++failures;
        }
    }
}

std::string TargetName(const ::testing::TestParamInfo<size_t>& info)
{
    return kFuzzTargets[info.param].name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::Range<size_t>(0, kFuzzTargetCount), TargetName);

// The seed of the mutation pass: SKELVANE_FUZZ_SEED when set, else a fixed one.
const bool kSeedFixed = [] {
    const char* text = std::getenv("SKELVANE_FUZZ_SEED");
    host::SetRandomSeed(text && *text ? uint32_t(std::strtoul(text, nullptr, 0)) : kDefaultSeed);
#if defined(__SANITIZE_ADDRESS__)
    __sanitizer_set_death_callback(ReportCrash);
#endif
    return true;
}();

} // namespace
