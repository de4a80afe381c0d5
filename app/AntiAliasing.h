#pragma once
// The anti-aliasing setting: samples per pixel of the screen, saved in the preferences
// under "AntiAliasing" and changed by the player in the settings menu. With
// nothing saved it follows the GPU: off on a software rasteriser, where each sample
// costs CPU time, and 4 on real hardware.
#include <string_view>

namespace vantor {

class GlRenderer;
class SettingsMenu;

namespace AntiAliasing {

inline constexpr const char* kPrefKey = "AntiAliasing";
/// The sample counts a player can pick (1 is off).
inline constexpr int kChoices[] = {1, 2, 4};

/// Whether a GL_RENDERER string names a software rasteriser.
bool IsSoftwareRenderer(std::string_view glRenderer);
/// Samples with nothing saved, for a GPU named `glRenderer`.
int DefaultSamples(std::string_view glRenderer);
/// The saved setting, else `fallback`. A saved value that is not one of the choices is
/// reported (naming the key and the value) and left in the file untouched.
int SavedSamples(int fallback);
/// Saves the player's choice.
void Save(int samples);

/// Adds the anti-aliasing choice to the player's settings, applied at once and saved.
void AddSettingsItem(SettingsMenu& menu, GlRenderer& renderer);

}  // namespace AntiAliasing
}  // namespace vantor
