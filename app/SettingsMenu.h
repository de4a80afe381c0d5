#pragma once
// The player's settings, drawn as the "Settings" section of the F1 overlay. Each setting
// is one item: a label for the list and a function that draws its control with Dear
// ImGui. A new setting is one more AddItem call.
#include <functional>
#include <string>
#include <vector>

namespace vantor {

class SettingsMenu {
public:
    struct Item {
        std::string label;
        std::function<void()> draw;
    };

    void AddItem(std::string label, std::function<void()> draw);
    /// Draws every item in the order added.
    void Draw() const;
    const std::vector<Item>& Items() const { return items; }

private:
    std::vector<Item> items;
};

/// The game's own settings: music and sound volumes (kept in the preferences).
void AddGameSettings(SettingsMenu& menu);

}  // namespace vantor
