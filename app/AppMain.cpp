#include "AppMain.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace vantor {

int RunApp(const Options& options) {
    if (!options.logFile.empty() && !engine::Log::SetFile(options.logFile)) {
        engine::Log::Error("cannot open log file " + options.logFile);
        return 1;
    }
    engine::Engine eng;
    eng.random.SetSeed(options.seed);
    const float dt = 1.0f / 60.0f;
    int frames = options.frames < 0 ? 1 : options.frames;
    for (int i = 0; i < frames; ++i) eng.Tick(dt);
    return 0;
}

}  // namespace vantor
