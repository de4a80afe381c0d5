/*
 * Plays a coin burst in the interface: copies of a template icon spread out from a start position,
 * pause, and then gather at a target. BoombToCollectCurrency creates a holder for the icons and
 * starts the Burst coroutine, which moves them frame by frame, removes the holder and raises
 * OnComplete. `ani` marks a burst in progress and blocks a second one; StopAni clears the same
 * state without the event.
 */
#include "game/Effects/UICurrencyCollect.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace Tarnix::Shared {

void UICurrencyCollect::Reflect(engine::Reflector& r) {
    r.Field("maxIcon", maxIcon);
    r.Field("minIcon", minIcon);
    r.Field("maxCurrency", maxCurrency);
    r.Field("range", range);
    r.Field("timeToBoom", timeToBoom);
    r.Field("timeToStop", timeToStop);
    r.Field("timeToCollect", timeToCollect);
    r.Field("prefab", prefab);
    r.Field("OnComplete", OnComplete);
}

void UICurrencyCollect::OnEnable() {
    // The start position is read on the first enable only. It replaces one set earlier through
    // SetStartPos, while one set later survives the element being disabled and enabled again.
    if (enabledOnce) return;
    enabledOnce = true;
    if (auto* rt = GetComponent<engine::RectTransform>()) _startPos = rt->position();
    else _startPos = transform()->position();
    if (auto* icon = prefab.Get()) icon->gameObject()->SetActive(false);
}

std::shared_ptr<engine::Sprite> UICurrencyCollect::sprite() const {
    auto* icon = prefab.Get();
    return icon ? icon->sprite : nullptr;
}

void UICurrencyCollect::SetSprite(std::shared_ptr<engine::Sprite> s) {
    if (auto* icon = prefab.Get()) icon->sprite = std::move(s);
}

int32_t UICurrencyCollect::IconCount(int32_t count) const {
    // With no amount set for the full burst every amount earns it.
    if (maxCurrency <= 0) return std::max(maxIcon, 0);
    // The division is between whole numbers, so the result jumps in steps. With maxCurrency 100,
    // maxIcon 10 and minIcon 3, a count of 99 gives 0 and is raised to 3, 100 gives 10, and 250
    // gives 20 and is cut to 10. The product is taken in 64 bits so that a large count cannot
    // overflow it.
    const int64_t raw = int64_t(count / maxCurrency) * maxIcon;
    // std::clamp needs its lower bound not above its upper one, so a minIcon larger than maxIcon
    // also serves as the upper bound.
    return int32_t(std::clamp<int64_t>(raw, minIcon, std::max(minIcon, maxIcon)));
}

// The icons become children of this holder, so destroying it clears the whole burst. It sits at
// the start position, which CreateCurrencyObj reads back for each icon.
void UICurrencyCollect::CreateParent() {
    engine::GameObject* holder = gameObject()->GetEngine()->CreateGameObject("parentOfCurrency", transform());
    auto* rt = holder->AddComponent<engine::RectTransform>();
    rt->SetSizeDelta({0, 0});
    rt->SetPosition(_startPos);
    parentOfCurrency = engine::Ref<engine::Transform>(holder->transform());
}

engine::GameObject* UICurrencyCollect::CreateCurrencyObj() {
    engine::Image* icon = prefab.Get();
    engine::Transform* parent = parentOfCurrency.Get();
    if (!icon || !parent) return nullptr;
    engine::GameObject* copy = gameObject()->GetEngine()->Instantiate(icon->gameObject(), parent);
    // The template was hidden in OnEnable, so the copy has to be switched on itself.
    copy->SetActive(true);
    if (auto* rt = copy->GetComponent<engine::RectTransform>()) rt->SetPosition(parent->position());
    else copy->transform()->SetPosition(parent->position());
    return copy;
}

namespace {
void PlaceIcon(engine::GameObject* go, const engine::Vector3& p) {
    if (auto* rt = go->GetComponent<engine::RectTransform>()) rt->SetPosition(p);
    else go->transform()->SetPosition(p);
}
engine::Vector3 IconPosition(engine::GameObject* go) {
    if (auto* rt = go->GetComponent<engine::RectTransform>()) return rt->position();
    return go->transform()->position();
}
}  // namespace

void UICurrencyCollect::BoombToCollectCurrency(int32_t count, engine::Vector3 to) {
    if (ani) return;
    // The holder must exist before the coroutine starts, because Burst creates its icons before it
    // first waits.
    CreateParent();
    // A burst with no durations ends inside StartCoroutine; it must not leave a handle.
    running = true;
    engine::RoutineHandle handle = StartCoroutine(Burst(IconCount(count), to));
    if (running) ani = handle;
}

// Runs the spread, the pause and the flight in turn. The vectors share one index per icon, so an
// entry must not be removed from one of them alone.
engine::Routine UICurrencyCollect::Burst(int32_t icons, engine::Vector3 to) {
    std::vector<engine::Ref<engine::GameObject>> coins;
    for (int32_t i = 0; i < icons; ++i)
        if (engine::GameObject* c = CreateCurrencyObj()) coins.emplace_back(c);

    engine::Random& random = gameObject()->GetEngine()->random;
    std::vector<engine::Vector3> from, target;
    for (auto& c : coins) {
        const engine::Vector3 start = IconPosition(c.Get());
        // A uniform point in the unit disc: the square root keeps the centre from crowding.
        const float angle = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
        const float radius = std::sqrt(random.Range(0.0f, 1.0f));
        from.push_back(start);
        // With a range of 100, a draw of 0.25 gives a radius of 0.5 and puts the icon 50 units
        // from its start. The depth is unchanged.
        target.push_back(start + engine::Vector3(range * radius * std::cos(angle), range * radius * std::sin(angle), 0));
    }
    auto placeAll = [&](const std::vector<engine::Vector3>& a, const std::vector<engine::Vector3>& b, float t) {
        for (size_t i = 0; i < coins.size(); ++i)
            if (engine::GameObject* c = coins[i].Get()) PlaceIcon(c, a[i] + (b[i] - a[i]) * t);
    };

    float elapsed = 0;
    // A duration of zero or less skips the loop, so there is no division by zero and no frame is
    // waited; the icons then stay where they are.
    while (elapsed < timeToBoom) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
        // The last frame usually overshoots: 0.52 s into a 0.5 s spread gives 1.04, which the
        // clamp turns into 1, so the icons stop exactly on their targets.
        placeAll(from, target, std::clamp(elapsed / timeToBoom, 0.0f, 1.0f));
    }
    if (timeToStop > 0) co_await engine::WaitForSeconds{timeToStop};

    from.clear();
    // The flight starts from where the icons are now. An icon that has gone gets `to` as a filler,
    // which keeps the indices matched; placeAll skips it.
    for (auto& c : coins) from.push_back(c ? IconPosition(c.Get()) : to);
    const std::vector<engine::Vector3> ends(coins.size(), to);
    elapsed = 0;
    while (elapsed < timeToCollect) {
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
        placeAll(from, ends, std::clamp(elapsed / timeToCollect, 0.0f, 1.0f));
    }
    if (engine::Transform* parent = parentOfCurrency.Get()) engine::Destroy(parent->gameObject());
    parentOfCurrency.Reset();
    // The state is cleared before the event, so a listener finds isPlaying() false.
    ani = {};
    running = false;
    OnComplete.Invoke();
}

void UICurrencyCollect::StopAni() {
    if (!ani) return;
    // A stopped coroutine does not reach its own ending, so the handle, the flag and the holder
    // are cleared here instead.
    StopAllCoroutines();
    ani = {};
    running = false;
    if (engine::Transform* parent = parentOfCurrency.Get()) engine::Destroy(parent->gameObject());
    parentOfCurrency.Reset();
}

}  // namespace Tarnix::Shared
