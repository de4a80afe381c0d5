// vantor_skin_icons: draws the skin shop's icons from the skin models (app/SkinIcons.h).
// Usage: vantor_skin_icons --assets DIR --out DIR [--size N] [--only NAME]
// Needs a GL context; tools/render_skin_icons runs it on SDL's offscreen driver.
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/SkinIcons.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/VantorGame.h"
#include "engine/Setup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/Engine.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/data/Resources.h"

namespace {

// Returns 2 so that main can pass it straight on as the exit code for bad arguments; failures
// during the run exit with 1.
int Usage(const char* why) {
    std::fprintf(stderr, "vantor_skin_icons: %s\nusage: vantor_skin_icons --assets DIR --out DIR [--size N] [--only NAME]\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string assetsDir, outDir, only;
    vantor::SkinIconLook look;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // An option that comes last has no value, so it falls through to the final else and is
        // reported as incomplete.
        const bool hasValue = i + 1 < argc;
        if (arg == "--assets" && hasValue) assetsDir = argv[++i];
        else if (arg == "--out" && hasValue) outDir = argv[++i];
        else if (arg == "--only" && hasValue) only = argv[++i];
        else if (arg == "--size" && hasValue) look.size = std::atoi(argv[++i]);
        else return Usage(("unknown or incomplete option " + arg).c_str());
    }
    if (assetsDir.empty() || outDir.empty()) return Usage("--assets and --out are needed");
    // atoi turns text without a leading number into 0, so "--size abc" is rejected here too; 16
    // and 1024 themselves pass.
    if (look.size < 16 || look.size > 1024) return Usage("--size must be 16 to 1024");

    VantorGame::RegisterAll(engine::ComponentRegistry::Global(), engine::AssetRegistry::Global());
    engine::AssetDatabase& assets = engine::AssetDatabase::Global();
    engine::UseAssetsRoot(assets, assetsDir);
    std::vector<engine::LoadError> errors;
    engine::LoadLayerTable(assets.Root(), errors);
    // Layer table errors are printed but do not end the run.
    for (auto& e : errors) std::fprintf(stderr, "%s\n", e.ToString().c_str());

    engine::Engine eng;
    eng.MakeCurrent();
    engine::AddStandardSubsystems(eng, {nullptr, &assets});
    vantor::App app;
    vantor::AppConfig config;
    config.hidden = true;
    config.vsync = false;
    config.width = 64;
    config.height = 64;
    std::string error;
    if (!app.Start(eng, config, error)) {
        std::fprintf(stderr, "vantor_skin_icons: %s\n", error.c_str());
        return 1;
    }
    int failures = 0, written = 0;
    {
        // The enclosing block destroys the studio before the app.Stop() that follows the loop.
        vantor::SkinIconStudio studio(eng, app, look);
        if (!studio.Open(error)) {
            std::fprintf(stderr, "vantor_skin_icons: %s\n", error.c_str());
            app.Stop();
            return 1;
        }
        std::filesystem::create_directories(outDir);
        for (const auto& skin : engine::Resources::LoadAll<VantorGame::Inventories::SkinSuiteConfig>("Items/Skins")) {
            // The match is exact and case-sensitive, although the file name is lowercased: a skin
            // named Gold needs "--only Gold" and becomes gold.png. Skipped skins count as neither
            // written nor failed.
            if (!only.empty() && skin->name != only) continue;
            engine::Picture icon = studio.Shoot(skin, error);
            std::string lower = skin->name;
            // The cast is needed because std::tolower is undefined for negative char values other
            // than EOF.
            for (char& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
            const std::string file = (std::filesystem::path(outDir) / (lower + ".png")).string();
            // The empty test comes first, so an empty picture is never saved and the message can
            // tell a failed shot from a failed write. Either way the loop goes on to the next
            // skin.
            if (icon.empty() || !icon.SavePng(file)) {
                std::fprintf(stderr, "vantor_skin_icons: %s: %s\n", skin->name.c_str(),
                             icon.empty() ? error.c_str() : "cannot write the picture");
                ++failures;
                continue;
            }
            std::printf("%s\n", file.c_str());
            ++written;
        }
    }
    app.Stop();
    // With both counts at zero the loop drew nothing, which would otherwise exit with 0 and hide a
    // mistyped name.
    if (written == 0 && failures == 0) {
        std::fprintf(stderr, "vantor_skin_icons: no skin found below Resources/Items/Skins%s\n",
                     only.empty() ? "" : (" named " + only).c_str());
        return 1;
    }
    // One failure is enough for exit code 1: nine icons written and one failed still gives 1, and
    // the nine files stay.
    return failures == 0 ? 0 : 1;
}
