#pragma once
// The skin shop's icons, drawn from the skin models themselves: each skin is put on the
// shop's preview stage (prefabs/ui/SkinStage, holding the default pistol), lit by a key,
// a fill and a rim light, framed from the knees up at a slight turn, and drawn over a
// transparent background at a few times the icon size (at a lower exposure, brought back
// up with a highlight roll-off), then filtered down. So the 20
// pictures always show the 20 models that ship. tools/render_skin_icons writes them.
#include <memory>
#include <string>

#include "engine/render/Picture.h"

namespace engine {
class Engine;
}

namespace VantorGame::Inventories {
class SkinSuiteConfig;
}

namespace vantor {

class App;

struct SkinIconLook {
    /// Side of the square icon in pixels.
    int size = 256;
    /// The model is drawn this many times larger each way, then averaged down.
    int supersample = 3;
    /// The stage's lights are dimmed by this much for the shot and the picture brought back
    /// up by RestoreExposure, so a white suit keeps its shading instead of washing out.
    float exposure = 0.55f;
};

/// Brings a picture drawn at `exposure` back to full brightness: dark and middle tones come
/// out as though drawn at full light, and highlights are rolled off, so light that would
/// have clipped at full exposure still shades. It works on each pixel's brightness and
/// scales the three channels alike, so hues stay; black stays black, white stays white.
void RestoreExposure(engine::Picture& picture, float exposure);

/// A photo stage for skin icons in `engine` (which `app` draws).
class SkinIconStudio {
public:
    SkinIconStudio(engine::Engine& engine, App& app, SkinIconLook look = {});
    /// Builds the stage; false with `error` when the stage prefab does not load.
    bool Open(std::string& error);
    /// The icon of `skin` (straight alpha, transparent around the model); empty with
    /// `error` when it could not be drawn.
    engine::Picture Shoot(const std::shared_ptr<VantorGame::Inventories::SkinSuiteConfig>& skin, std::string& error);

private:
    engine::Engine& eng;
    App& app;
    SkinIconLook look;
    class Stage;
    std::shared_ptr<Stage> stage;
};

/// Averages `factor` × `factor` blocks of `big` into one pixel each, weighting colour by
/// alpha so the model's edges do not darken against the transparent background.
engine::Picture Downsample(const engine::Picture& big, int factor);

}  // namespace vantor
