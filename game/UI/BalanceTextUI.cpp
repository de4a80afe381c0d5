/*
 * Shows the purse's count as text, refreshed by the purse's change event instead of by polling.
 * Without a purse in the scene the text stays as authored.
 */
#include "game/UI/BalanceTextUI.h"

#include <charconv>

#include "game/Inventories/Purse.h"
#include "engine/core/Engine.h"
#include "engine/core/Reflect.h"

namespace VantorGame::UI {

void BalanceTextUI::Reflect(engine::Reflector& r) { r.Method("OnPurseChangedHandler", &BalanceTextUI::OnPurseChangedHandler); }

void BalanceTextUI::Start() {
    purse = engine::Ref<Inventories::Purse>(engine::Engine::Current()->FindObjectOfType<Inventories::Purse>());
    if (!purse) return;
    purse->OnChange.AddListener(this, &BalanceTextUI::OnPurseChangedHandler);
    // The event reports only later changes, so the opening balance is written here.
    OnPurseChangedHandler();
}

void BalanceTextUI::OnPurseChangedHandler() {
    if (!purse || !Comp()) return;
    Comp()->text = BalanceText(purse->GetCount());
}

std::string BalanceTextUI::BalanceText(float value) {
    // Room for the largest float in fixed form, 39 digits and a sign.
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (result.ec != std::errc()) return "0";
    // to_chars writes no terminator, so the end comes from result.ptr.
    return std::string(buffer, result.ptr);
}

}  // namespace VantorGame::UI
