#pragma once
// The shader compiler's machine code handed back to the kernel between compiles.
//
// GL drivers that compile shaders with LLVM (the software rasteriser, and many GPU
// drivers) touch tens of megabytes of its code while they start and while they compile,
// and those pages stay in the game's resident memory although nothing runs them between
// compiles. They are clean pages of the library file: once released, the kernel maps
// them again from the file when a later compile runs them, so only the memory changes.
#include <cstddef>

namespace vantor {

class ShaderCompilerPages {
public:
    /// Releases the resident pages of the compiler's code now; returns the bytes of code
    /// they span (0 when no such compiler is loaded, or off Linux).
    static size_t Release();

    /// Called after each frame with how many programs the renderer has built so far.
    /// Releases after each frame that built programs (the driver compiles a program's
    /// variants at its first draws, in that frame), and otherwise once a second, for
    /// variants that a new GL state compiles unseen. True when it released.
    bool AfterFrame(int builtPrograms);

    /// Frames from a frame that built programs to the release (1: that frame's end).
    static constexpr int kSettleFrames = 1;
    /// Frames between two releases when nothing was built.
    static constexpr int kPeriodFrames = 60;

private:
    int lastBuilt = -1;
    int framesLeft = kSettleFrames;
};

}  // namespace vantor
