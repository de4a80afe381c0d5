/*
 * Checks which skin model and weapon a character shows, and when its ragdoll takes over the bones
 * of a new model. SetUp writes small prefabs and builds item configs from them. Each test then
 * calls MakeSpy, which wires the components and runs the controller's init and start. Equipping an
 * item replaces the model during the call, while the ragdoll's bone list changes only when the
 * frame ends. The tests therefore look before a Step, inside it through FrameProbe, and after it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "game/Combat/Fighter.h"
#include "game/Combat/Weapon.h"
#include "game/Control/SkinSuiteController.h"
#include "game/Core/RagdollController.h"
#include "GameWorld.h"
#include "game/Inventories/Equipment.h"
#include "game/Inventories/SkinSuite.h"
#include "game/Inventories/SkinSuiteConfig.h"
#include "game/Inventories/WeaponConfig.h"
#include "game/VantorGame.h"
#include "engine/physics/Rigidbody.h"

using namespace VantorGame;
using Inventories::EquipLocation;

namespace {

// Runs a function in Update and notes the ragdoll's bones in LateUpdate, i.e. later in
// the same frame but before its end.
class FrameProbe : public engine::Component {
public:
    std::function<void()> onUpdate;
    Core::RagdollController* ragdoll = nullptr;
    std::vector<std::string> bonesInLateUpdate;
    // The function is cleared after it has run, so one assignment acts in a single frame and later
    // steps do not repeat it. A function that set onUpdate again from inside itself would lose the
    // new value.
    void Update() override {
        if (onUpdate) onUpdate();
        onUpdate = nullptr;
    }
    void LateUpdate() override {
        bonesInLateUpdate.clear();
        // A bone entry can be empty, so it is noted as "(gone)" instead of being dereferenced.
        // That keeps the noted list as long as the ragdoll's and lets a comparison show the lost
        // bone. The ragdoll pointer itself is not checked and must be set before the probe's first
        // LateUpdate.
        for (auto& b : ragdoll->ragdollRigidbodys) bonesInLateUpdate.push_back(b ? b->name() : "(gone)");
    }
};

// A skin model: SkinSuite and Animator on the root, a hips bone (body + collider) holding
// both hands, and a hat that tells the models apart.
std::string SkinPrefab(const std::string& look) {
    // The look goes into the names of the root, hat and hips. Skin("Ninja") can thus be recognised
    // by "Hat Ninja" among the model's children and by "Hips Ninja" in the bone list.
    return R"({"type": "Prefab", "root": {"name": ")" + look + R"(",
        "components": [{"type": "VantorGame.Inventories.SkinSuite",
                        "rightHandTransform": {"ref": "r"}, "leftHandTransform": {"ref": "l"}},
                       {"type": "Animator"}],
        "children": [{"name": "Hat )" + look + R"("},
                     {"name": "Hips )" + look + R"(", "components": [{"type": "BoxCollider"}, {"type": "Rigidbody"}],
                      "children": [{"id": "r", "name": "RightHand"}, {"id": "l", "name": "LeftHand"}]}]}})";
}

// Holds the configs and the pointers into one spy. MakeSpy is left to each test because the choice
// of equipment and model root differs; until it runs the pointers are null, and equipment stays
// null after MakeSpy(false).
class SkinSuiteControllerTest : public ::testing::Test {
protected:
    engine::testing::GameWorld g{RegisterAll};
    std::shared_ptr<Inventories::SkinSuiteConfig> agent, ninja;
    // The fighter and the controller get different default weapons, so a test can tell whose
    // default won.
    std::shared_ptr<Inventories::WeaponConfig> fighterDefault, controllerDefault, rifle;
    engine::GameObject* spy = nullptr;
    engine::Transform* modelRoot = nullptr;
    Control::SkinSuiteController* controller = nullptr;
    Combat::Fighter* fighter = nullptr;
    Core::RagdollController* ragdoll = nullptr;
    Inventories::Equipment* equipment = nullptr;
    FrameProbe* probe = nullptr;

    void SetUp() override {
        // The prefab files must be written before Skin and Gun run, since those load them by path.
        g.WriteAsset("prefabs/Agent.json", SkinPrefab("Agent"));
        g.WriteAsset("prefabs/Ninja.json", SkinPrefab("Ninja"));
        g.WriteAsset("prefabs/Gun.json", R"({"type": "Prefab", "root": {"name": "Gun",
            "components": [{"type": "VantorGame.Combat.Weapon"}]}})");
        agent = Skin("Agent");
        ninja = Skin("Ninja");
        fighterDefault = Gun("Fists");
        controllerDefault = Gun("Pistol 1");
        rifle = Gun("Rifle");
    }
    // The look must match a prefab written in SetUp: "Agent" loads prefabs/Agent.
    std::shared_ptr<Inventories::SkinSuiteConfig> Skin(const std::string& look) {
        auto s = std::make_shared<Inventories::SkinSuiteConfig>();
        s->name = look;
        s->allowedEquipLocation = EquipLocation::SkinSuit;
        s->equippedPrefab = g.assets().LoadPrefab("prefabs/" + look);
        return s;
    }
    // All weapons share the one Gun prefab, so tests tell them apart by comparing configs, not by
    // the spawned model.
    std::shared_ptr<Inventories::WeaponConfig> Gun(const std::string& name) {
        auto w = std::make_shared<Inventories::WeaponConfig>();
        w->name = name;
        w->equippedPrefab = g.assets().LoadPrefab("prefabs/Gun");
        return w;
    }
    // The spy on layer 8: fighter, ragdoll, skin controller, and an equipment if asked.
    void MakeSpy(bool withEquipment, bool withModelRoot = true) {
        spy = g->CreateGameObject("Spy");
        spy->SetLayer(8);
        // The spy stays inactive until the components and their fields are in place. The probe,
        // for one, needs its ragdoll before its first LateUpdate.
        spy->SetActive(false);
        modelRoot = g->CreateGameObject("ModelRoot", spy->transform())->transform();
        if (withEquipment) equipment = spy->AddComponent<Inventories::Equipment>();
        fighter = spy->AddComponent<Combat::Fighter>();
        fighter->defaultWeapon = fighterDefault;
        ragdoll = spy->AddComponent<Core::RagdollController>();
        controller = spy->AddComponent<Control::SkinSuiteController>();
        controller->defaultSkinSuite = agent;
        controller->defaultWeapon = controllerDefault;
        // Without this the ModelRoot object still exists under the spy, but the controller has no
        // reference to it.
        if (withModelRoot) controller->modelRoot.Reset(modelRoot);
        probe = spy->AddComponent<FrameProbe>();
        probe->ragdoll = ragdoll;
        spy->SetActive(true);
        // Init comes before start, and both run here by hand, so a test can inspect the result
        // before any frame has been stepped.
        controller->InitSkinSuiteController();
        controller->StartSkinSuiteController();
    }
    std::vector<std::string> Bones() const {
        std::vector<std::string> out;
        for (auto& b : ragdoll->ragdollRigidbodys) out.push_back(b ? b->name() : "(gone)");
        return out;
    }
    std::vector<std::string> ModelRootChildren() const {
        std::vector<std::string> out;
        for (auto* c : modelRoot->Children()) out.push_back(c->gameObject()->name);
        return out;
    }
    Inventories::SkinSuite* Shown() const {
        // A replaced model is renamed to "DESTROYING" while it waits to be removed, so the search
        // by name finds the new model even while both hang under the root.
        engine::Transform* t = modelRoot->Find("SkinSuite");
        return t ? t->gameObject()->GetComponent<Inventories::SkinSuite>() : nullptr;
    }
    // Checks the given transform first and then its whole subtree, stopping at the first object on
    // another layer.
    static bool AllOnLayer(engine::Transform* t, int layer) {
        if (t->gameObject()->layer() != layer) return false;
        for (auto* c : t->Children())
            if (!AllOnLayer(c, layer)) return false;
        return true;
    }
};

using Names = std::vector<std::string>;

// With no equipment to hold items, the controller's own default weapon stays unused, although
// MakeSpy sets it.
TEST_F(SkinSuiteControllerTest, WithoutEquipmentTheDefaultSkinAndTheFightersOwnWeaponShow) {
    MakeSpy(false);
    Inventories::SkinSuite* shown = Shown();
    ASSERT_NE(shown, nullptr);
    EXPECT_NE(shown->transform()->Find("Hat Agent"), nullptr);
    EXPECT_EQ(controller->currentSkinSuiteConfig, agent);
    EXPECT_EQ(controller->currentSkinSuite.Get(), shown);
    EXPECT_EQ(fighter->currentWeaponConfig, fighterDefault);
    EXPECT_EQ(fighter->currentSkinSuite.Get(), shown);
    EXPECT_NE(shown->rightHandTransform->Find("Weapon"), nullptr);
    EXPECT_TRUE(AllOnLayer(spy->transform(), 8)) << "the model is hit and seen like the character";
    EXPECT_TRUE(Bones().empty()) << "the ragdoll waits for the end of the frame";
    g.Step();
    EXPECT_EQ(Bones(), Names{"Hips Agent"});
}

TEST_F(SkinSuiteControllerTest, AnEmptyEquipmentGetsTheDefaultsAndTheSkinSpawnsOnce) {
    MakeSpy(true);
    EXPECT_EQ(equipment->GetItemInSlot(EquipLocation::SkinSuit), agent);
    EXPECT_EQ(equipment->GetItemInSlot(EquipLocation::Weapon), controllerDefault);
    // Checked before any Step: a model spawned and then replaced would still be listed as
    // "DESTROYING", so a single child proves a single spawn.
    EXPECT_EQ(ModelRootChildren(), Names{"SkinSuite"}) << "no model was replaced on the way";
    EXPECT_EQ(fighter->currentWeaponConfig, controllerDefault) << "the equipped default, not the fighter's own";
    EXPECT_EQ(equipment->equipmentUpdated.ListenerCount(), 1);
    controller->StartSkinSuiteController();
    EXPECT_EQ(equipment->equipmentUpdated.ListenerCount(), 1) << "a second start adds no second listener";
    g.Step();
    EXPECT_EQ(Bones(), Names{"Hips Agent"});
}

TEST_F(SkinSuiteControllerTest, EquippingAnotherSkinRespawnsItAndTheRagdollFollowsAtTheFrameEnd) {
    MakeSpy(true);
    g.Step();
    Inventories::SkinSuite* old = Shown();
    bool swappedInFrame = false;
    // The swap runs inside Update so that the same Step goes on to LateUpdate and the end of the
    // frame. The child list is judged here because the old model is gone once Step returns.
    probe->onUpdate = [&] {
        equipment->AddItem(EquipLocation::SkinSuit, ninja);
        swappedInFrame = ModelRootChildren() == Names{"DESTROYING", "SkinSuite"} &&
                         Shown()->transform()->Find("Hat Ninja") != nullptr;
    };
    g.Step();
    EXPECT_TRUE(swappedInFrame) << "old model renamed and new one spawned in the same frame";
    EXPECT_EQ(probe->bonesInLateUpdate, Names{"Hips Agent"}) << "later in that frame: still the old bones";
    EXPECT_EQ(Bones(), Names{"Hips Ninja"}) << "from the end of that frame: the new model's bones";
    EXPECT_EQ(ModelRootChildren(), Names{"SkinSuite"});
    EXPECT_EQ(controller->currentSkinSuiteConfig, ninja);
    Inventories::SkinSuite* now = Shown();
    // The old pointer is only compared, never followed, since its model has been destroyed. Both
    // models existed together during the swap, so the two addresses cannot be the same by reuse.
    ASSERT_NE(now, old);
    EXPECT_EQ(fighter->currentSkinSuite.Get(), now);
    EXPECT_NE(now->rightHandTransform->Find("Weapon"), nullptr) << "the weapon moved into the new hands";
    // Bones of a swapped-in model must join in the animated state, in which bodies are kinematic;
    // otherwise the hips would fall away from a living character.
    EXPECT_TRUE(ragdoll->ragdollRigidbodys[0]->isKinematic());
    EXPECT_TRUE(AllOnLayer(spy->transform(), 8));
}

TEST_F(SkinSuiteControllerTest, EquippingAWeaponAlsoRespawnsTheSkin) {
    MakeSpy(true);
    g.Step();
    Inventories::SkinSuite* before = Shown();
    equipment->AddItem(EquipLocation::Weapon, rifle);
    // Compared before the Step, right after AddItem, which shows that the respawn does not wait
    // for a frame.
    EXPECT_NE(Shown(), before);
    EXPECT_EQ(controller->currentSkinSuiteConfig, agent);
    EXPECT_EQ(fighter->currentWeaponConfig, rifle);
    g.Step();
    EXPECT_EQ(ModelRootChildren(), Names{"SkinSuite"});
    EXPECT_EQ(Bones(), Names{"Hips Agent"});
}

TEST_F(SkinSuiteControllerTest, ANonSkinInTheSkinSlotShowsTheDefault) {
    MakeSpy(true);
    // The rifle is a WeaponConfig, so the slot is filled but holds nothing the controller can show
    // as a skin. It must fall back to its default and log the reason, not leave the character
    // without a model.
    equipment->AddItem(EquipLocation::SkinSuit, rifle);
    ASSERT_NE(Shown(), nullptr);
    EXPECT_NE(Shown()->transform()->Find("Hat Agent"), nullptr);
    EXPECT_TRUE(g.log().Contains("which is no skin"));
}

TEST_F(SkinSuiteControllerTest, WithoutAModelRootTheSkinGoesUnderTheCharacter) {
    MakeSpy(false, false);
    // The search starts at the spy and not at modelRoot, because the skin is expected directly
    // under the character, beside the unused ModelRoot.
    engine::Transform* model = spy->transform()->Find("SkinSuite");
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(g.log().Contains("no model root"));
    EXPECT_EQ(controller->currentSkinSuite.Get(), model->gameObject()->GetComponent<Inventories::SkinSuite>());
}

}  // namespace
