/*
 * Keeps a list of labelled draw functions and runs them in order inside the caller's ImGui window.
 * The two volume items read MusicManager afresh at each draw and write back only when the slider
 * is changed.
 */
#include "app/SettingsMenu.h"

#include <imgui.h>

#include "game/Audios/MusicManager.h"

namespace vantor {

void SettingsMenu::AddItem(std::string label, std::function<void()> draw) {
    items.push_back({std::move(label), std::move(draw)});
}

void SettingsMenu::Draw() const {
    for (const Item& item : items) {
        // The label scopes the ids of the item's controls, so two items with different labels may
        // use the same control name.
        ImGui::PushID(item.label.c_str());
        item.draw();
        ImGui::PopID();
    }
}

namespace {

// A 0..100 % slider over one of the music manager's volumes.
void VolumeSlider(const char* label, float MusicManagerVolume(const VantorGame::Audios::MusicManager&),
                  void (VantorGame::Audios::MusicManager::*change)(float)) {
    auto* music = VantorGame::Audios::MusicManager::Instance();
    if (!music) return;
    // A volume of 0.35 shows as 35 and goes back divided by 100.
    float percent = MusicManagerVolume(*music) * 100.0f;
    if (ImGui::SliderFloat(label, &percent, 0.0f, 100.0f, "%.0f %%")) (music->*change)(percent / 100.0f);
}

}  // namespace

void AddGameSettings(SettingsMenu& menu) {
    menu.AddItem("Music volume", [] {
        VolumeSlider(
            "Music", [](const VantorGame::Audios::MusicManager& m) { return m.musicVolume; },
            &VantorGame::Audios::MusicManager::ChangeMusicVolume);
    });
    menu.AddItem("Sound volume", [] {
        VolumeSlider(
            "Sound", [](const VantorGame::Audios::MusicManager& m) { return m.soundVolume; },
            &VantorGame::Audios::MusicManager::ChangeSoundVolume);
    });
}

}  // namespace vantor
