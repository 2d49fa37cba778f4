// Times the data text codec on interchange-sized data, whose cost grows with its size: encoding
// without and with line breaks, and decoding both texts back.
// Usage: data_codec_bench [bytes, default 4000000]
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "BenchReport.h"
#include "ole/portable/DataCodec.h"
#include "perception/kvPerceptionInstall.h"

int main(int argc, char** argv) {
    kvPerception_Install();
    const long n = argc > 1 ? std::atol(argv[1]) : 4000000;
    std::string bytes(static_cast<size_t>(n), '\0');
    for (long i = 0; i < n; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>((i * 2654435761u) >> 13);
    const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
    char* plain = nullptr;
    char* lined = nullptr;
    const double encodePlain = Bench_Millis([&] { DataCodec_Encode(data, bytes.size(), &plain, false, 0); });
    const double encodeLines = Bench_Millis([&] { DataCodec_Encode(data, bytes.size(), &lined, false, 76); });
    char* fromPlain = nullptr;
    char* fromLines = nullptr;
    size_t a = 0, b = 0;
    const double decodePlain =
        Bench_Millis([&] { a = DataCodec_Decode(plain, std::strlen(plain), &fromPlain, false); });
    const double decodeLines =
        Bench_Millis([&] { b = DataCodec_Decode(lined, std::strlen(lined), &fromLines, false); });
    const bool same = a == bytes.size() && b == bytes.size() &&
                      std::memcmp(fromPlain, bytes.data(), a) == 0 &&
                      std::memcmp(fromLines, bytes.data(), b) == 0;
    DataCodec_Free(plain);
    DataCodec_Free(lined);
    DataCodec_Free(fromPlain);
    DataCodec_Free(fromLines);
    if (!same) {
        std::fprintf(stderr, "round trip failed\n");
        return 1;
    }
    Bench_Line("ole.codec.encode", n, encodePlain);
    Bench_Line("ole.codec.encode_lines", n, encodeLines);
    Bench_Line("ole.codec.decode", n, decodePlain);
    Bench_Line("ole.codec.decode_lines", n, decodeLines);
    return 0;
}
