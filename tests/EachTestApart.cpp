// Linked into every test binary: each test starts with a data folder of its own (so no test
// reads what another saved, nor the player's real preferences and saves) and with no key,
// button or touch held from the test before. A whole binary then runs in one process, in any
// order, as each test does alone. The GL driver's shader cache on disk is off for the run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "TempFolder.h"
#include "engine/platform/DataDir.h"
#include "engine/platform/Input.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"

namespace {

class EachTestApart : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        folder = std::make_unique<engine::testing::TempFolder>();
        engine::DataDir::SetExplicit((folder->path / "data").string());
        engine::Prefs::Unload();
        engine::Settings::Reload();
        engine::Input::Reset();
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        engine::Prefs::Unload();
        engine::Settings::Reload();
        engine::DataDir::SetExplicit("");
        engine::Input::Reset();
        folder.reset();
    }

    std::unique_ptr<engine::testing::TempFolder> folder;
};

const bool kListening = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new EachTestApart);
    // Mesa keeps compiled shaders in one folder in the home directory, shared by every GL
    // process on the machine and written by a thread of the driver's own: a picture test
    // would then do other work depending on what other runs (other builds' shaders) left
    // there. Without the cache every run compiles the same shaders the same way; it costs
    // about nothing (the picture tests take as long). A value set outside wins.
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
    return true;
}();

}  // namespace
