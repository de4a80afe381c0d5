// Linked into every test binary: each test starts with a data folder of its own (so no test
// reads what another saved, nor the player's real preferences and saves) and with no key,
// button or touch held from the test before. A whole binary then runs in one process, in any
// order, as each test does alone.
#include <gtest/gtest.h>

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
    return true;
}();

}  // namespace
