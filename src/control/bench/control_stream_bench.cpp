// Times the reading of the stream a container keeps the control in, whose cost grows with the
// picture it holds: the properties and a picture of the given size read back through the checks
// of the stream reader, and the same stream written.
// Usage: control_stream_bench [picture bytes, default 16000000]
#include <cstdio>
#include <cstdlib>
#include <string>

#include "BenchReport.h"
#include "control/portable/ControlStream.h"
#include "perception/kvPerceptionInstall.h"

int main(int argc, char** argv) {
    kvPerception_Install();
    const long n = argc > 1 ? std::atol(argv[1]) : 16000000;
    std::string picture(static_cast<size_t>(n), '\0');
    for (long i = 0; i < n; ++i)
        picture[static_cast<size_t>(i)] = static_cast<char>((i * 2654435761u) >> 13);
    const std::u16string address = u"data:chemical/x-daylight-smiles,CCO";
    std::string stream;
    const double write = Bench_Millis([&] {
        stream.clear();
        ControlStream_WriteUInt32(stream, kControlStreamVersion);
        ControlStream_WriteUInt32(stream, 5080);
        ControlStream_WriteUInt32(stream, 5080);
        ControlStream_WriteString(stream, &address);
        ControlStream_WriteString(stream, nullptr);
        for (int i = 0; i < 5; ++i)
            ControlStream_WriteBool(stream, i % 2 == 0);
        ControlStream_WritePicture(stream, picture);
    });
    std::string back;
    bool sound = true;
    const double read = Bench_Millis([&] {
        MemorySource in(reinterpret_cast<const uint8_t*>(stream.data()), stream.size());
        uint32_t extent = 0;
        sound = ControlStream_ReadVersion(in) == StreamRead::Ok &&
                ControlStream_ReadUInt32(in, extent) == StreamRead::Ok &&
                ControlStream_ReadUInt32(in, extent) == StreamRead::Ok;
        for (int i = 0; i < 7 && sound; ++i) {
            StoredValue value;
            sound = ControlStream_ReadValue(in, value) == StreamRead::Ok;
        }
        sound = sound && ControlStream_ReadPicture(in, back);
    });
    if (!sound || back != picture) {
        std::fprintf(stderr, "round trip failed\n");
        return 1;
    }
    std::fprintf(stderr, "%ld picture bytes: write %.3f ms, read %.3f ms\n", n, write, read);
    Bench_Line("control.stream.write", n, write);
    Bench_Line("control.stream.read", n, read);
    return 0;
}
