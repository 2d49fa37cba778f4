// Times what the control does with the data a page hands it, whose cost grows with its size: a
// "data:" address split into type and contents, and its base64 contents decoded and encoded
// again (plain, and in the 64-character lines of the Data property).
// Usage: control_data_bench [bytes, default 4000000]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchReport.h"
#include "control/portable/ControlData.h"
#include "perception/kvPerceptionInstall.h"

int main(int argc, char** argv) {
    kvPerception_Install();
    const long n = argc > 1 ? std::atol(argv[1]) : 4000000;
    std::string bytes(static_cast<size_t>(n), '\0');
    for (long i = 0; i < n; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<char>((i * 2654435761u) >> 13);
    const std::string encoded = Data_EncodeText(bytes, false);
    const std::string address = "data:chemical/x-svx;base64," + encoded;
    DataAddress parsed;
    const double split = Bench_Millis([&] { DataAddress_Parse(address, parsed); });
    std::string decoded;
    const double decode = Bench_Millis([&] { decoded = Data_DecodeText(parsed.contents); });
    std::string plain, lined;
    const double encodePlain = Bench_Millis([&] { plain = Data_EncodeText(decoded, false); });
    const double encodeLines = Bench_Millis([&] { lined = Data_EncodeText(decoded, true); });
    if (decoded != bytes || plain != encoded) {
        std::fprintf(stderr, "round trip failed\n");
        return 1;
    }
    std::fprintf(stderr, "%ld bytes: split %.3f ms, decode %.3f ms, encode %.3f ms, encode in lines %.3f ms\n", n,
                 split, decode, encodePlain, encodeLines);
    Bench_Line("control.data.split", n, split);
    Bench_Line("control.data.decode", n, decode);
    Bench_Line("control.data.encode", n, encodePlain);
    Bench_Line("control.data.encode_lines", n, encodeLines);
    return 0;
}
