// vantor: the game's executable. Parses the command line and hands over to RunApp.
#include <CLI/CLI.hpp>

#include "app/AppMain.h"

int main(int argc, char** argv) {
    CLI::App cli{"Vantor - a stealth-action game"};
    vantor::Options o;
    cli.add_flag("--headless", o.headless, "Run without a window");
    cli.add_option("--frames", o.frames, "Run this many frames, then exit");
    cli.add_flag("--autoplay", o.autoplay,
                 "Let the autopilot play the level; with --frames, exit 0 on a win and 2 otherwise");
    cli.add_option("--data-dir", o.dataDir, "Folder for saves and preferences");
    cli.add_option("--seed", o.seed, "Seed of the random source");
    cli.add_option("--log-file", o.logFile, "Also write the log to this file");
    cli.add_flag("--validate", o.validate, "Check every scene, prefab and asset, print each error, then exit");
    cli.add_option("--assets", o.assetsDir, "Assets folder (default: $VANTOR_ASSETS, else the built-in one)");
    cli.add_option("--screenshot", o.screenshot, "Write the last frame to this PNG file and exit");
    cli.add_option("--scene", o.scene, "Start in this scene of the build list (Demo: the rendering showcase)");
    cli.add_option("--level", o.level, "Start at this level number")->check(CLI::PositiveNumber);
    cli.add_option("--now", o.now, "Start the game clock at this instant (Unix seconds or ISO 8601)");
    cli.add_option("--lang", o.lang, "Language of the texts (zh_CN, en, ...)");
    cli.add_option("--dump-save", o.dumpSave, "Print a save file as JSON (every value with its type), then exit");
    cli.add_flag("--save-every-frame", o.saveEveryFrame, "Save the game after every frame (durability checks)");
    CLI11_PARSE(cli, argc, argv);
    return vantor::RunApp(o);
}
