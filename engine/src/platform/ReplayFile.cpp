/*
 * Turns a recorded session into a compact byte string and back. EncodeReplay writes a header,
 * options, saved files, one entry per frame, then separate lists of inputs and actions, and closes
 * with a check sum over all earlier bytes. DecodeReplay reads the same fields in the same order
 * through a Reader that remembers its first error, and hands out a replay only after every check
 * has passed. Both sides keep matching running values for steps, frame numbers and positions,
 * since these are stored as differences. A change to the order, the width or the presence of a
 * field must therefore be made in both functions, with a new format version.
 */
#include "engine/platform/ReplayFile.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/platform/Crc32.h"
#include "engine/platform/Input.h"
#include "engine/ui/EventSystem.h"

namespace engine {
namespace {

// Whether -limit <= v <= limit, without std::abs (which has no answer for the lowest value).
bool Within(int64_t v, int64_t limit) { return v >= -limit && v <= limit; }

// Eight plain letters with no terminating zero, so sizeof kMagic is exactly the length written and
// compared.
constexpr char kMagic[8] = {'V', 'N', 'T', 'R', 'R', 'P', 'L', 'Y'};

// ---- writing

void PutVarint(std::string& out, uint64_t v) {
    // Seven bits per byte, lowest first, with the top bit meaning that more follow: 300 becomes AC
    // 02, and anything below 128 takes one byte.
    while (v >= 0x80) {
        out.push_back(char(uint8_t(v) | 0x80));
        v >>= 7;
    }
    out.push_back(char(v));
}
// Folds the sign into the lowest bit so that small negative numbers stay short: 0, -1, 1, -2
// become 0, 1, 2, 3. Reader::Signed undoes it.
void PutSigned(std::string& out, int64_t v) { PutVarint(out, (uint64_t(v) << 1) ^ uint64_t(v >> 63)); }
// Lowest byte first whatever the machine's own order: 0x0102 in 3 bytes is 02 01 00. Bits above
// the given width are dropped.
void PutFixed(std::string& out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(char(uint8_t(v >> (8 * i))));
}
// The length comes first, so the content may hold any bytes, zeros included; saved files are
// written this way too.
void PutString(std::string& out, const std::string& s) {
    PutVarint(out, s.size());
    out += s;
}
// Positions are whole pixels by the time they are recorded.
int64_t Pixel(float v) { return std::isfinite(v) ? int64_t(std::lround(v)) : 0; }

// Steps from QuantizeStep are whole multiples of the unit, so rounding here only removes float
// error and recovers the exact count.
int64_t StepUnits(float dt) { return int64_t(std::llround(double(dt) / Replay::kStepUnit)); }

// ---- reading

class Reader {
public:
    // Keeps a reference, not a copy: the string must outlive the reader.
    explicit Reader(const std::string& bytes) : data(bytes) {}

    bool failed() const { return error.has_value(); }
    size_t at() const { return pos; }
    size_t left() const { return data.size() - pos; }

    void Fail(const std::string& what, size_t where) {
        // The first error wins. Later reads may go on and return zeros or leftovers, so a caller
        // can read several fields in a row and test failed() once, before it relies on them.
        if (!error) error = ReplayError{where, what};
    }
    uint64_t Varint(const char* what) {
        uint64_t v = 0;
        const size_t start = pos;
        for (int shift = 0; shift < 64; shift += 7) {
            if (pos >= data.size()) {
                Fail(std::string("the file ends inside ") + what, start);
                return 0;
            }
            uint8_t b = uint8_t(data[pos++]);
            // Nine bytes have supplied 63 bits, so the tenth may add just one. A larger value, or
            // a continuation bit, would not fit in 64 bits.
            if (shift == 63 && b > 1) break;
            v |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) return v;
        }
        Fail(std::string("a number too long for ") + what, start);
        return 0;
    }
    int64_t Signed(const char* what) {
        uint64_t z = Varint(what);
        return int64_t(z >> 1) ^ -int64_t(z & 1);
    }
    /// A count of things that each take at least `minBytes`: more than the rest of the file holds is damage.
    size_t Count(const char* what, size_t minBytes) {
        const size_t start = pos;
        uint64_t n = Varint(what);
        // Checked before anything is sized from the count: with 10 bytes left and at least 3 per
        // item, a count above 3 is refused. Dividing also avoids the overflow that n * minBytes
        // could cause.
        if (!failed() && n > left() / minBytes) {
            Fail(std::string("the ") + what + " (" + std::to_string(n) + ") is more than the file holds", start);
            return 0;
        }
        return size_t(n);
    }
    uint64_t Fixed(int bytes, const char* what) {
        if (left() < size_t(bytes)) {
            Fail(std::string("the file ends inside ") + what, pos);
            pos = data.size();
            return 0;
        }
        uint64_t v = 0;
        for (int i = 0; i < bytes; ++i) v |= uint64_t(uint8_t(data[pos++])) << (8 * i);
        return v;
    }
    std::string String(const char* what) {
        const size_t start = pos;
        uint64_t n = Varint(what);
        if (failed()) return {};
        // Compared as a 64-bit number before it is narrowed or added to pos, so a huge length
        // cannot wrap round.
        if (n > left()) {
            Fail(std::string("the file ends inside ") + what, start);
            pos = data.size();
            return {};
        }
        std::string s = data.substr(pos, size_t(n));
        pos += size_t(n);
        return s;
    }
    // Reads nothing itself; it narrows a value already read and reports `where`, the place that
    // value began.
    int32_t Int32(int64_t v, const char* what, size_t where) {
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max()) {
            Fail(std::string(what) + " is out of range", where);
            return 0;
        }
        return int32_t(v);
    }

    std::optional<ReplayError> error;

private:
    const std::string& data;
    size_t pos = 0;
};

// Which fields each input kind carries.
bool HasCode(InputEvent::Kind k) {
    using K = InputEvent::Kind;
    // The writer and the reader both ask these four functions, so they define the layout of an
    // input. Changing an answer changes the file format.
    return k == K::Key || k == K::MouseButton || k == K::Touch || k == K::Pointer;
}
bool HasId(InputEvent::Kind k) { return k == InputEvent::Kind::Touch || k == InputEvent::Kind::Pointer; }
bool HasDown(InputEvent::Kind k) {
    using K = InputEvent::Kind;
    return k == K::Key || k == K::MouseButton || k == K::Pause;
}
bool HasPosition(InputEvent::Kind k) {
    using K = InputEvent::Kind;
    // ScreenSize travels in the position fields and so takes part in the running position
    // differences as well.
    return k == K::MousePosition || k == K::Touch || k == K::Pointer || k == K::ScreenSize;
}
// The largest code each kind allows (the game casts codes to its enums).
int32_t MaxCode(InputEvent::Kind k) {
    using K = InputEvent::Kind;
    switch (k) {
        case K::Key: return int32_t(KeyCode::Count) - 1;
        case K::MouseButton: return 2;
        case K::Touch: return int32_t(TouchPhase::Canceled);
        case K::Pointer: return int32_t(PointerAction::Move);
        // Reached only by kinds without a code, for which DecodeReplay does not ask.
        default: return 0;
    }
}

}  // namespace

std::string Replay::Option(const std::string& name) const {
    // The first match wins; an absent option and one with an empty value both give an empty
    // string.
    for (const auto& [n, v] : options)
        if (n == name) return v;
    return {};
}

float Replay::QuantizeStep(double seconds, double* carry) {
    // The rounding left over is handed to the next frame, so game time keeps up with the clock.
    double want = seconds + (carry ? *carry : 0.0);
    // A frame lasts at least one unit, so the carry can be negative: wanting 0.3 units gives 1 and
    // carries -0.7, while 2.4 gives 2 and carries 0.4.
    double units = std::max(1.0, std::round(want / kStepUnit));
    float dt = float(units * kStepUnit);
    // Subtracts the float actually returned, so its own rounding error is carried along too.
    if (carry) *carry = want - double(dt);
    return dt;
}

std::string ReplayError::ToString() const { return "at byte " + std::to_string(offset) + ": " + message; }

std::string EncodeReplay(const Replay& r) {
    std::string out(kMagic, sizeof kMagic);
    PutVarint(out, Replay::kFormatVersion);
    PutString(out, r.buildId);
    PutFixed(out, r.seed, 8);
    PutFixed(out, std::bit_cast<uint64_t>(r.startClock), 8);
    PutFixed(out, uint32_t(r.utcOffset), 4);
    PutString(out, r.language);
    // The format has no sign here, so a negative size is written as 0 instead of a huge number.
    PutVarint(out, uint64_t(std::max(0, r.screenWidth)));
    PutVarint(out, uint64_t(std::max(0, r.screenHeight)));
    PutFixed(out, std::bit_cast<uint32_t>(r.fixedStep), 4);
    PutVarint(out, r.options.size());
    for (const auto& [name, value] : r.options) {
        PutString(out, name);
        PutString(out, value);
    }
    PutVarint(out, r.files.size());
    for (const auto& [name, bytes] : r.files) {
        PutString(out, name);
        PutString(out, bytes);
    }
    PutVarint(out, r.frames.size());
    int64_t lastUnits = 0;
    for (const ReplayFrame& f : r.frames) {
        // With a fixed step no frame time is stored; the decoder copies the step from the header
        // into each frame. Otherwise the change in units is written, so a steady rate costs one
        // byte per frame: steps of 16, 16, 17 become 16, 0, 1.
        if (r.fixedStep <= 0) {
            int64_t units = StepUnits(f.dt);
            PutSigned(out, units - lastUnits);
            lastUnits = units;
        }
        PutFixed(out, f.checksum & Replay::kChecksumMask, 3);
    }
    // The totals must stand in front of their lists, hence this extra pass. Keeping the lists
    // apart from the frames means a frame without events adds nothing to them.
    size_t inputs = 0, actions = 0;
    for (const ReplayFrame& f : r.frames) {
        inputs += f.input.size();
        actions += f.actions.size();
    }
    PutVarint(out, inputs);
    size_t lastFrame = 0;
    // Positions as changes from the previous event's: a held finger or mouse moves little.
    int64_t lastX = 0, lastY = 0;
    for (size_t i = 0; i < r.frames.size(); ++i)
        for (const InputEvent& e : r.frames[i].input) {
            // The gap since the previous event's frame: events in frames 10, 10 and 13 are written
            // as 10, 0, 3.
            PutVarint(out, i - lastFrame);
            lastFrame = i;
            out.push_back(char(e.kind));
            if (HasCode(e.kind)) PutVarint(out, uint64_t(std::max(0, e.code)));
            if (HasId(e.kind)) PutSigned(out, e.id);
            if (HasDown(e.kind)) out.push_back(char(e.down ? 1 : 0));
            if (HasPosition(e.kind)) {
                // Differences are taken between rounded pixels, so the decoder's sums land on the
                // same whole numbers and no error builds up.
                PutSigned(out, Pixel(e.position.x) - lastX);
                PutSigned(out, Pixel(e.position.y) - lastY);
                lastX = Pixel(e.position.x);
                lastY = Pixel(e.position.y);
            }
        }
    PutVarint(out, actions);
    // Actions count frames from the start again, as the decoder does. Their positions are written
    // whole, not as differences.
    lastFrame = 0;
    for (size_t i = 0; i < r.frames.size(); ++i)
        for (const ReplayAction& a : r.frames[i].actions) {
            PutVarint(out, i - lastFrame);
            lastFrame = i;
            out.push_back(char(a.kind));
            PutSigned(out, a.index);
            PutSigned(out, Pixel(a.position.x));
            PutSigned(out, Pixel(a.position.y));
        }
    // The sum is computed before its own four bytes are appended, so it covers everything ahead of
    // them.
    PutFixed(out, Crc32(out), 4);
    return out;
}

ReplayReadResult DecodeReplay(const std::string& bytes) {
    ReplayReadResult result;
    // Returns the result without a replay but with the build id if that was already read, so a
    // caller can still tell which build made a rejected file.
    auto fail = [&](size_t at, const std::string& why) {
        result.error = ReplayError{at, why};
        return result;
    };
    if (bytes.size() > Replay::kMaxFileSize)
        return fail(0, "the file is " + std::to_string(bytes.size()) + " bytes, over the 64 MiB limit");
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0)
        return fail(0, "not a replay file (it does not start with VNTRRPLY)");
    Reader in(bytes);
    // The mark was compared above; this read only moves the cursor past it.
    in.Fixed(sizeof kMagic, "the file mark");
    const size_t versionAt = in.at();
    const uint64_t version = in.Varint("the format version");
    // Stops here because the layout of everything that follows depends on the version.
    if (!in.failed() && version != Replay::kFormatVersion)
        return fail(versionAt, "format version " + std::to_string(version) + "; this build reads version " +
                                   std::to_string(Replay::kFormatVersion));
    Replay r;
    r.buildId = in.String("the build id");
    result.buildId = r.buildId;
    r.seed = in.Fixed(8, "the seed");
    r.startClock = std::bit_cast<double>(in.Fixed(8, "the start clock"));
    const size_t offsetAt = in.at();
    r.utcOffset = int32_t(uint32_t(in.Fixed(4, "the UTC offset")));
    // The offset may be up to 18 hours either way, 64800 seconds. The error points 8 bytes back,
    // at the start clock.
    if (!in.failed() && (!std::isfinite(r.startClock) || std::abs(r.utcOffset) > 18 * 3600))
        in.Fail("the start clock or its UTC offset is out of range", offsetAt - 8);
    r.language = in.String("the language");
    const size_t screenAt = in.at();
    // Anything huge is cut to 2^31, one more than an int32_t holds, so it stays positive in the
    // conversion and Int32 still refuses it.
    r.screenWidth = in.Int32(int64_t(std::min<uint64_t>(in.Varint("the screen width"), 1u << 31)), "the screen width", screenAt);
    r.screenHeight =
        in.Int32(int64_t(std::min<uint64_t>(in.Varint("the screen height"), 1u << 31)), "the screen height", screenAt);
    if (!in.failed() && (r.screenWidth > 16384 || r.screenHeight > 16384))
        in.Fail("the screen size " + std::to_string(r.screenWidth) + "x" + std::to_string(r.screenHeight) +
                    " is out of range",
                screenAt);
    const size_t stepAt = in.at();
    r.fixedStep = std::bit_cast<float>(uint32_t(in.Fixed(4, "the fixed step")));
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!in.failed() && !(r.fixedStep >= 0 && r.fixedStep <= 1))
        in.Fail("the fixed step is not between 0 and 1 second", stepAt);
    // The second argument is the smallest possible item: two empty strings take one length byte
    // each.
    size_t n = in.Count("option count", 2);
    for (size_t i = 0; i < n && !in.failed(); ++i) {
        std::string name = in.String("an option's name");
        std::string value = in.String("an option's value");
        r.options.emplace_back(std::move(name), std::move(value));
    }
    n = in.Count("file count", 2);
    for (size_t i = 0; i < n && !in.failed(); ++i) {
        const size_t nameAt = in.at();
        std::string name = in.String("a saved file's name");
        // Names are plain file names inside the data folder: nothing that climbs out of it.
        if (!in.failed() && (name.empty() || name == "." || name == ".." ||
                             name.find_first_of("/\\:") != std::string::npos || name.find('\0') != std::string::npos))
            in.Fail("the saved file name \"" + name + "\" is not a plain file name", nameAt);
        std::string content = in.String("a saved file's bytes");
        r.files.emplace_back(std::move(name), std::move(content));
    }
    n = in.Count("frame count", 3);
    // Ends any earlier failure before memory for the frames is taken.
    if (in.failed()) return fail(in.error->offset, in.error->message);
    r.frames.resize(n);
    int64_t units = 0;
    for (size_t i = 0; i < n && !in.failed(); ++i) {
        ReplayFrame& f = r.frames[i];
        if (r.fixedStep > 0) {
            f.dt = r.fixedStep;
        } else {
            const size_t at = in.at();
            const int64_t change = in.Signed("a frame's step");
            // The running step stays within (0, 1 s]; a change beyond that range is refused
            // before it is added, so a hostile one cannot overflow the sum.
            const int64_t most = int64_t(1.0 / Replay::kStepUnit);
            if (!in.failed() && (!Within(change, most) || units + change < 1 || units + change > most))
                in.Fail("frame " + std::to_string(i + 1) + "'s step is not between 0 and 1 second", at);
            if (!in.failed()) units += change;
            f.dt = float(double(units) * Replay::kStepUnit);
        }
        f.checksum = uint32_t(in.Fixed(3, "a frame's checksum"));
    }
    size_t frame = 0;
    int64_t lastX = 0, lastY = 0;
    n = in.Count("input count", 2);
    for (size_t i = 0; i < n && !in.failed(); ++i) {
        const size_t at = in.at();
        // The gap is capped at the frame count, which is already past the last frame, so the sum
        // cannot overflow and the check below still catches it.
        frame += size_t(std::min<uint64_t>(in.Varint("an input's frame"), r.frames.size()));
        const size_t kindAt = in.at();
        const uint8_t kind = uint8_t(in.Fixed(1, "an input's kind"));
        if (in.failed()) break;
        if (frame >= r.frames.size()) {
            in.Fail("an input falls after the last frame", at);
            break;
        }
        // Checked before the cast, since the kind decides which fields follow.
        if (kind >= uint8_t(InputEvent::Kind::Count)) {
            in.Fail("unknown input kind " + std::to_string(kind), kindAt);
            break;
        }
        InputEvent e;
        e.kind = InputEvent::Kind(kind);
        if (HasCode(e.kind)) {
            const size_t codeAt = in.at();
            uint64_t code = in.Varint("an input's code");
            if (!in.failed() && code > uint64_t(MaxCode(e.kind)))
                in.Fail("input code " + std::to_string(code) + " is out of range for its kind", codeAt);
            e.code = int32_t(code);
        }
        if (HasId(e.kind)) e.id = in.Signed("an input's id");
        if (HasDown(e.kind)) {
            const size_t downAt = in.at();
            uint64_t down = in.Fixed(1, "an input's up or down");
            if (!in.failed() && down > 1) in.Fail("an input is neither up nor down", downAt);
            e.down = down == 1;
        }
        if (HasPosition(e.kind)) {
            const size_t posAt = in.at();
            const int64_t dx = in.Signed("an input's position");
            const int64_t dy = in.Signed("an input's position");
            constexpr int64_t kFar = 1 << 20;
            // A position may reach 2^20 either way, so one move between opposite edges may be
            // twice that. The differences are tested first, which keeps the sums that follow
            // within range.
            if (!in.failed() && (!Within(dx, 2 * kFar) || !Within(dy, 2 * kFar) || !Within(lastX + dx, kFar) ||
                                 !Within(lastY + dy, kFar)))
                in.Fail("an input's position is out of range", posAt);
            if (!in.failed()) {
                lastX += dx;
                lastY += dy;
            }
            e.position = Vector2(float(lastX), float(lastY));
        }
        // An event is stored only if all its fields were good, and `frame` was shown above to be a
        // valid index.
        if (!in.failed()) r.frames[frame].input.push_back(e);
    }
    frame = 0;
    // The smallest action is 5 bytes: one each for frame, kind, index, x and y.
    n = in.failed() ? 0 : in.Count("action count", 5);
    for (size_t i = 0; i < n && !in.failed(); ++i) {
        const size_t at = in.at();
        frame += size_t(std::min<uint64_t>(in.Varint("an action's frame"), r.frames.size()));
        ReplayAction a;
        a.kind = uint8_t(in.Fixed(1, "an action's kind"));
        const size_t indexAt = in.at();
        a.index = in.Int32(in.Signed("an action's index"), "an action's index", indexAt);
        int64_t x = in.Signed("an action's position");
        int64_t y = in.Signed("an action's position");
        if (in.failed()) break;
        if (frame >= r.frames.size()) {
            in.Fail("an action falls after the last frame", at);
            break;
        }
        if (!Within(x, 1 << 20) || !Within(y, 1 << 20)) {
            in.Fail("an action's position is out of range", at);
            break;
        }
        a.position = Vector2(float(x), float(y));
        r.frames[frame].actions.push_back(a);
    }
    if (in.failed()) return fail(in.error->offset, in.error->message);
    // The check sum comes last, so everything above has to cope with damaged bytes; in return,
    // structural damage is reported at its own offset.
    const size_t crcAt = in.at();
    const uint32_t stored = uint32_t(in.Fixed(4, "the check sum"));
    if (in.failed()) return fail(in.error->offset, in.error->message);
    if (in.left() != 0) return fail(in.at(), std::to_string(in.left()) + " bytes follow the end of the replay");
    const uint32_t computed = Crc32(std::string_view(bytes).substr(0, crcAt));
    if (stored != computed)
        return fail(crcAt, "the check sum does not match the content (the file was changed or damaged)");
    // The only place the replay is handed over, so a failed read never exposes a partial one.
    result.replay = std::move(r);
    return result;
}

}  // namespace engine
