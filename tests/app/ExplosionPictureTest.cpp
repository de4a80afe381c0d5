// Particles drawn offscreen over a floor: sprites fade where they meet the surface behind
// them instead of being cut along it, and a spent blast leaves the picture as it was.
#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "OffscreenApp.h"
#include "ShippedGame.h"
#include "engine/Setup.h"
#include "engine/core/AssetRegistry.h"
#include "engine/core/Camera.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/data/Prefab.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Picture.h"
#include "game/VantorGame.h"

namespace vantor {
namespace {

using engine::Color;
using engine::Vector3;

class ExplosionPictureTest : public testing::OffscreenApp {
protected:
    void SetUp() override {
        testing::UseShippedGame(world.engine());
        Open(false);

        auto* look = world.Create("Look")->AddComponent<engine::RenderSettings>();
        look->look.skyGradient = false;
        look->look.fog = false;
        AddMainCamera({0, 1.2f, -7}, Color(0.3f, 0.45f, 0.6f, 1))->transform()->LookAt({0, 0.6f, 0});
        world.Create("Sun")->AddComponent<engine::Light>();
        engine::GameObject* floor = world.Create("Floor");
        auto* r = floor->AddComponent<engine::MeshRenderer>();
        r->primitive = engine::PrimitiveType::Plane;
        r->material.color = Color(0.35f, 0.45f, 0.35f, 1);
        r->material.unlit = true;
    }

    /// Summed channel difference between two pictures at a screen point (origin bottom-left).
    static int Difference(const engine::Picture& a, const engine::Picture& b, int x, int y) {
        const uint8_t* p = a.At(x, a.height - 1 - y);
        const uint8_t* q = b.At(x, b.height - 1 - y);
        return std::abs(p[0] - q[0]) + std::abs(p[1] - q[1]) + std::abs(p[2] - q[2]);
    }
    static std::string Keep(const engine::Picture& shot, const char* name) {
        auto path = std::filesystem::temp_directory_path() / name;
        shot.SavePng(path.string());
        return path.string();
    }
};

// One large sprite sits with its centre on the floor, so the floor hides its lower half.
// Just above the line where they meet, the floor behind is only centimetres away and the
// sprite must have faded; half a metre up it shows at full strength.
TEST_F(ExplosionPictureTest, ASpriteFadesWhereItMeetsTheFloor) {
    engine::GameObject* puff = world.Create("Puff");
    auto* ps = puff->AddComponent<engine::ParticleSystem>();
    ps->burstCount = 1;
    ps->startSpeed = 0;
    ps->startSize = ps->endSize = 3;
    ps->startLifetime = 100;
    ps->variation = 0;
    ps->startColor = ps->endColor = Color(1, 1, 1, 1);
    ps->additive = false;
    Frames(2);
    engine::Picture before = app.Capture();
    ps->Play();
    Frames(1);
    engine::Picture after = app.Capture();

    const Vector3 meet = engine::Camera::main()->WorldToScreenPoint({0, 0, 0});
    const Vector3 up = engine::Camera::main()->WorldToScreenPoint({0, 0.5f, 0});
    const int x = int(meet.x);
    const int full = Difference(after, before, x, int(up.y));
    const int atLine = Difference(after, before, x, int(meet.y) + 2);
    ASSERT_GT(full, 300) << "the sprite shows half a metre up; see " << Keep(after, "vantor_soft_sprite.png");
    EXPECT_LT(atLine * 4, full) << "cut hard along the floor (" << atLine << " against " << full << "); see "
                                << Keep(after, "vantor_soft_sprite.png");
}

// The barrel's blast as shipped: it shows while it burns, its smoke covers rather than
// glows, and once its last particle is spent it removes itself and leaves not a pixel
// behind.
TEST_F(ExplosionPictureTest, ASpentBlastLeavesThePictureAsItWas) {
    Frames(2);
    engine::Picture before = app.Capture();
    auto prefab = engine::AssetDatabase::Global().LoadPrefab("prefabs/props/Explosion");
    ASSERT_TRUE(prefab);
    engine::Ref<engine::GameObject> blast(prefab->Instantiate(world.engine(), Vector3(0, 0.3f, 0), engine::Quaternion(1, 0, 0, 0)));
    ASSERT_TRUE(blast);

    Frames(6);
    engine::PictureDiff burning = engine::ComparePictures(app.Capture(), before, 8);
    EXPECT_GT(burning.pixelsOver, 2000) << "the blast shows";

    Frames(54);
    engine::Picture smoke = app.Capture();
    int darker = 0;
    for (int y = 0; y < smoke.height; ++y)
        for (int x = 0; x < smoke.width; ++x) {
            const uint8_t* s = smoke.At(x, y);
            const uint8_t* b = before.At(x, y);
            darker += s[0] + s[1] + s[2] + 30 < b[0] + b[1] + b[2];
        }
    EXPECT_GT(darker, 500) << "the smoke darkens what is behind it; see " << Keep(smoke, "vantor_blast_smoke.png");

    int frames = 0;
    for (; blast && frames < 600; ++frames) Frames(1);
    EXPECT_FALSE(blast) << "the blast removes itself";
    EXPECT_LT(frames, 240) << "within a few seconds";
    Frames(1);
    engine::Picture after = app.Capture();
    engine::PictureDiff left = engine::ComparePictures(after, before, 0);
    EXPECT_EQ(left.pixelsOver, 0) << "worst " << left.maxChannelDelta << "; see "
                                  << Keep(after, "vantor_blast_after.png");
}

}  // namespace
}  // namespace vantor
