// Replay files: any bytes read as a replay never crash and never ask for more memory than
// the file could describe; bytes that read (also after their check sum is made right, so
// the fuzzer gets past it) write back to a file that reads to the same replay.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/Crc32.h"
#include "engine/platform/ReplayFile.h"

namespace {

void CheckRoundTrip(const engine::ReplayReadResult& first) {
    if (first.ok() == first.error.has_value()) std::abort();
    if (!first.ok()) return;
    const std::string written = engine::EncodeReplay(*first.replay);
    engine::ReplayReadResult second = engine::DecodeReplay(written);
    if (!second.ok()) std::abort();
    const engine::Replay& a = *first.replay;
    const engine::Replay& b = *second.replay;
    if (a.buildId != b.buildId || a.seed != b.seed || a.options != b.options || a.files != b.files ||
        a.frames.size() != b.frames.size())
        std::abort();
    for (size_t i = 0; i < a.frames.size(); ++i)
        if (!(a.frames[i] == b.frames[i])) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string bytes(reinterpret_cast<const char*>(data), size);
    CheckRoundTrip(engine::DecodeReplay(bytes));
    if (bytes.size() > 4) {
        const uint32_t crc = engine::Crc32(std::string_view(bytes).substr(0, bytes.size() - 4));
        for (int i = 0; i < 4; ++i) bytes[bytes.size() - 4 + size_t(i)] = char(uint8_t(crc >> (8 * i)));
        CheckRoundTrip(engine::DecodeReplay(bytes));
    }
    return 0;
}
