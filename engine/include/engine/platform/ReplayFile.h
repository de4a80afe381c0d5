#pragma once
// The replay file: what a run started from (build, seed, clock, zone, language, screen,
// the options that change play and the saved files it began with) and, frame by frame,
// the step, a checksum of the play state and the input that reached the game. Input is
// kept as changes only, with whole-pixel positions, so a three-minute run stays small.
//
// Layout (little-endian, varints are LEB128, signed ones zigzagged):
//   "VNTRRPLY"  varint format version  string build id
//   u64 seed  f64 start clock  i32 UTC offset  string language  varint screen w, h
//   f32 fixed step (0: each frame carries its step)
//   varint option count, (string name, string value)...
//   varint file count, (string name, string bytes)...
//   varint frame count, per frame: [varint step in units of 1/10000 s, as a signed
//     change from the previous frame's, when there is no fixed step] u24 checksum
//   varint input count, per event: varint frame (change from the previous event's), u8 kind,
//     the kind's fields (code, id, down, position as a change from the previous position)
//   varint action count, per action: varint frame (change), u8 kind, zigzag index, x, y
//   u32 CRC-32 of everything before it
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/platform/InputEvent.h"

namespace engine {

/// Something a component did for the player at its own moment in the frame (an autopilot
/// pressing the pad or a button), kept so a replay can do the same without that component.
struct ReplayAction {
    uint8_t kind = 0;
    int32_t index = 0;
    /// Screen pixels (a pressed button's centre), whole pixels.
    Vector2 position{0};
    bool operator==(const ReplayAction&) const = default;
};

struct ReplayFrame {
    /// The frame's step in seconds.
    float dt = 0;
    /// The play state's checksum after the frame; its low 24 bits are kept (a run that
    /// plays differently goes on differing, so a missed frame is found on the next).
    uint32_t checksum = 0;
    /// Handed to the game before the frame runs, in order.
    std::vector<InputEvent> input;
    std::vector<ReplayAction> actions;
    bool operator==(const ReplayFrame&) const = default;
};

struct Replay {
    static constexpr uint32_t kFormatVersion = 1;
    /// Steps of windowed runs are whole multiples of this many seconds.
    static constexpr double kStepUnit = 1.0 / 10000.0;
    /// Larger files are refused before they are read.
    static constexpr size_t kMaxFileSize = 64u << 20;
    /// The bits of each frame's checksum the file keeps.
    static constexpr uint32_t kChecksumMask = 0xFFFFFF;

    std::string buildId;
    uint64_t seed = 1;
    /// Unix seconds at the first frame, and the zone's offset from UTC then.
    double startClock = 0;
    int32_t utcOffset = 0;
    std::string language;
    int32_t screenWidth = 0;
    int32_t screenHeight = 0;
    /// Every frame's step when above 0 (headless runs); 0: windowed, each frame has its own.
    float fixedStep = 0;
    /// The options that change play, by name ("level" "2", "autoplay" "1").
    std::vector<std::pair<std::string, std::string>> options;
    /// Files of the data folder the run began with (name, bytes).
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<ReplayFrame> frames;

    /// The option's value, or empty when it was not recorded.
    std::string Option(const std::string& name) const;
    /// A measured frame time rounded to the step unit (at least one unit), the way the
    /// recorder hands it to the game so the file holds it exactly.
    static float QuantizeStep(double seconds, double* carry = nullptr);
};

struct ReplayError {
    /// Byte offset in the file where the problem is.
    size_t offset = 0;
    std::string message;
    /// "at byte 12: ..." 
    std::string ToString() const;
};

struct ReplayReadResult {
    std::optional<Replay> replay;
    std::optional<ReplayError> error;
    /// The build id, when the file got as far as naming one (also on errors).
    std::string buildId;
    bool ok() const { return replay.has_value(); }
};

/// The file's bytes.
std::string EncodeReplay(const Replay& replay);
/// Reads a replay from untrusted bytes: any damage, cut or change is an error naming its place.
ReplayReadResult DecodeReplay(const std::string& bytes);

}  // namespace engine
