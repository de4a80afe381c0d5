// Save files: any bytes either decode or are refused with an error, and what decodes
// writes back to bytes that decode again and re-encode to exactly the same bytes (the
// check holds for NaN floats too, which compare unequal as values).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/Saving/SaveCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace VantorGame::Saving;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The raw payload reader sees more shapes than the checksummed file does.
    for (SaveDecodeResult first : {DecodeSave(bytes), DecodePayload(bytes)}) {
        if (!first.ok()) continue;
        std::optional<std::string> written = EncodeSave(first.value);
        if (!written) std::abort();  // everything decoded must write
        SaveDecodeResult second = DecodeSave(*written);
        if (!second.ok()) std::abort();
        std::optional<std::string> again = EncodeSave(second.value);
        if (!again || *again != *written) std::abort();
    }
    return 0;
}
