/*
 * Chooses the screen's sample count from the renderer's name or the stored preference, and lets a
 * menu item change it. App::Start passes DefaultSamples to SavedSamples as the fallback when its
 * config fixes no count.
 */
#include "app/AntiAliasing.h"

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <string>

#include "app/GlRenderer.h"
#include "app/SettingsMenu.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"

namespace vantor::AntiAliasing {

bool IsSoftwareRenderer(std::string_view glRenderer) {
    std::string name(glRenderer);
    // The fragments below are lower case; taking unsigned char keeps tolower defined for bytes
    // above 127.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    // A fragment anywhere in the name is enough: "Mesa LLVMpipe" matches, so DefaultSamples gives
    // 1.
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader", "lavapipe"})
        if (name.find(soft) != std::string::npos) return true;
    return false;
}

int DefaultSamples(std::string_view glRenderer) { return IsSoftwareRenderer(glRenderer) ? 1 : 4; }

int SavedSamples(int fallback) {
    if (!engine::Prefs::HasKey(kPrefKey)) return fallback;
    int saved = engine::Prefs::GetInt(kPrefKey, fallback);
    if (std::find(std::begin(kChoices), std::end(kChoices), saved) == std::end(kChoices)) {
        engine::Log::Error(std::string("preference '") + kPrefKey + "': " + std::to_string(saved) +
                           " samples is not one of 1, 2, 4; using " + std::to_string(fallback));
        return fallback;
    }
    return saved;
}

void Save(int samples) {
    engine::Prefs::SetInt(kPrefKey, samples);
    engine::Prefs::Save();
}

void AddSettingsItem(SettingsMenu& menu, GlRenderer& renderer) {
    // Holds the renderer by reference, so the item must not be drawn after the renderer is gone.
    menu.AddItem("Anti-aliasing", [&renderer] {
        int current = renderer.multisampling();
        ImGui::TextUnformatted("Anti-aliasing");
        for (int n : kChoices) {
            std::string label = n == 1 ? std::string("Off") : std::to_string(n) + "x";
            ImGui::SameLine();
            // Clicking the choice already in use also returns true; the second test spares a
            // needless change and save.
            if (ImGui::RadioButton(label.c_str(), current == n) && current != n) {
                renderer.SetMultisampling(n);
                Save(n);
            }
        }
    });
}

}  // namespace vantor::AntiAliasing
