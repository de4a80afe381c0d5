// The world pose is cached per transform; these tests read it, change the chain in
// every way the engine allows, and compare the cached answer with one composed from
// the local poses by hand.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "World.h"
#include "engine/core/Reflect.h"

namespace engine::testing {
namespace {

// Walks from t up to the root and puts each parent's translate * rotate * scale on the left, so
// the root ends up outermost. It reads local values only and so cannot pick up a cached world
// pose.
Matrix4 Composed(const Transform* t) {
    Matrix4 m(1.0f);
    for (; t; t = t->parent())
        m = glm::translate(Matrix4(1.0f), t->localPosition()) * glm::mat4_cast(t->localRotation()) *
            glm::scale(Matrix4(1.0f), t->localScale()) * m;
    return m;
}

// A failed ASSERT in here ends this helper only; the calling test carries on.
void ExpectPoseMatchesChain(const Transform* t, const std::string& what) {
    Matrix4 want = Composed(t);
    Matrix4 got = t->localToWorldMatrix();
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) ASSERT_NEAR(got[i][j], want[i][j], 1e-4f) << what << " [" << i << "][" << j << "]";
    // glm matrices are indexed by column: column 3 holds the translation and column 2 the z axis.
    Vector3 p(want[3]);
    EXPECT_NEAR(glm::length(t->position() - p), 0.0f, 1e-4f) << what;
    // The rotation follows the same chain: forward is the matrix's z axis, normalised.
    Vector3 fwd = glm::normalize(Vector3(want[2]));
    EXPECT_NEAR(glm::length(t->forward() - fwd), 0.0f, 1e-3f) << what;
    // Takes a point one unit ahead of the pose back into local space, which exercises the inverse
    // as well. The expected value needs an invertible matrix, so no scale in the chain may be
    // zero.
    Vector3 back = t->InverseTransformPoint(p + fwd);
    Vector3 local = Vector3(glm::inverse(want) * Vector4(p + fwd, 1.0f));
    EXPECT_NEAR(glm::length(back - local), 0.0f, 1e-3f) << what;
    // The scale is the product of the local scales from the root down, to the bit: shapes
    // built from it must not change with the cache.
    std::vector<const Transform*> chain;
    for (const Transform* up = t; up; up = up->parent()) chain.insert(chain.begin(), up);
    Vector3 scale = chain.front()->localScale();
    // Float products depend on grouping, so multiplying from the leaf up could differ in the last
    // bit and fail the exact comparison below.
    for (size_t i = 1; i < chain.size(); ++i) scale = scale * chain[i]->localScale();
    EXPECT_EQ(t->lossyScale(), scale) << what;
}

// A three-level chain plus a separate root to re-parent under. The world must be the first member
// because the objects after it are created from it during initialisation. At the start the leaf is
// at {4, 2, 0}: the middle's yaw of 90 turns the leaf's offset {0, 0, 3} into {3, 0, 0}, which is
// added to {1, 0, 0} and {0, 2, 0}.
struct Chain {
    World w;
    GameObject* root = w.Create("Root");
    GameObject* mid = w.Create("Mid", root);
    GameObject* leaf = w.Create("Leaf", mid);
    GameObject* other = w.Create("Other");

    Chain() {
        root->transform()->SetPosition({1, 0, 0});
        mid->transform()->SetLocalPosition({0, 2, 0});
        mid->transform()->SetLocalRotation(math::Euler(0, 90, 0));
        leaf->transform()->SetLocalPosition({0, 0, 3});
        other->transform()->SetPosition({-5, 0, 5});
        other->transform()->SetRotation(math::Euler(0, 45, 0));
    }
};

// Each change is made after the leaf's pose has been read (and cached) under it.
TEST(TransformCache, EveryChangeUpTheChainReachesTheCachedLeaf) {
    struct Case {
        const char* what;
        std::function<void(Chain&)> change;
    };
    const std::vector<Case> cases = {
        {"root moved", [](Chain& c) { c.root->transform()->SetPosition({4, 0, -2}); }},
        {"root turned", [](Chain& c) { c.root->transform()->SetRotation(math::Euler(0, 30, 0)); }},
        {"root scaled", [](Chain& c) { c.root->transform()->SetLocalScale({2, 1, 3}); }},
        {"middle scaled", [](Chain& c) { c.mid->transform()->SetLocalScale({0.3f, 1.7f, 0.9f}); }},
        {"middle moved", [](Chain& c) { c.mid->transform()->SetLocalPosition({1, 1, 1}); }},
        {"middle turned", [](Chain& c) { c.mid->transform()->Rotate({0, 0, 20}); }},
        {"middle re-parented keeping its pose",
         [](Chain& c) { c.mid->transform()->SetParent(c.other->transform()); }},
        {"middle re-parented keeping its local pose",
         [](Chain& c) { c.mid->transform()->SetParent(c.other->transform(), false); }},
        {"middle made a root", [](Chain& c) { c.mid->transform()->SetParent(nullptr, false); }},
        {"leaf moved to a world point", [](Chain& c) { c.leaf->transform()->SetPosition({7, 7, 7}); }},
        {"leaf looked at a point", [](Chain& c) { c.leaf->transform()->LookAt({0, 0, 0}); }},
    };
    for (const Case& k : cases) {
        // Each case starts from an unchanged chain, so changes do not add up.
        Chain c;
        Transform* leaf = c.leaf->transform();
        ExpectPoseMatchesChain(leaf, std::string(k.what) + " (before)");
        // Without a filled cache the change could not leave anything stale, and the case would
        // prove nothing.
        ASSERT_TRUE(leaf->HasCachedWorldPose());
        k.change(c);
        ExpectPoseMatchesChain(leaf, k.what);
        // The middle is read after the leaf, so this also covers a parent whose pose may have been
        // worked out on the child's behalf.
        ExpectPoseMatchesChain(c.mid->transform(), std::string(k.what) + " (middle)");
    }
}

// Loading writes the pose through the reflector, bypassing the setters.
class PoseWriter final : public Reflector {
public:
    void Vec3(const char* name, Vector3& v) override {
        // Compares as std::string because == on two char pointers would compare addresses. Vectors
        // under other names keep their values.
        if (std::string(name) == "position") v = {9, 8, 7};
    }
};

TEST(TransformCache, APoseWrittenByAReflectorIsNotServedStale) {
    Chain c;
    Transform* leaf = c.leaf->transform();
    // Besides giving the old value, this read fills the cache that the reflector's write has to
    // invalidate.
    Vector3 before = leaf->position();
    PoseWriter writer;
    c.mid->transform()->Reflect(writer);
    ExpectPoseMatchesChain(leaf, "after a reflector wrote the middle");
    // Guards the comparison above, which would also hold if the reflector had written nothing.
    EXPECT_GT(glm::length(leaf->position() - before), 1.0f);
}

TEST(TransformCache, InstantiatedCopiesComputeTheirOwnPose) {
    Chain c;
    // Reads the original first, so that its cache is full when the copy is made; a copy that took
    // the cached pose along would answer with the original's place.
    ExpectPoseMatchesChain(c.leaf->transform(), "original");
    GameObject* copy = c.w->Instantiate(c.mid, c.other->transform());
    // The middle has the leaf as its single child, so child 0 of the copy is the copied leaf.
    Transform* copiedLeaf = copy->transform()->GetChild(0);
    ExpectPoseMatchesChain(copiedLeaf, "copied leaf under another parent");
    EXPECT_GT(glm::length(copiedLeaf->position() - c.leaf->transform()->position()), 1.0f);
}

// Keeps every call in order, repeats included, so both the number of calls and their targets can
// be checked.
class CountingWatcher final : public TransformWatcher {
public:
    void OnWorldPoseStale(Transform* t) override { told.push_back(t); }
    std::vector<Transform*> told;
};

TEST(TransformCache, AWatcherIsToldOnceUntilThePoseIsReadAgain) {
    Chain c;
    CountingWatcher watcher;
    Transform* leaf = c.leaf->transform();
    leaf->SetWatcher(&watcher);
    c.other->transform()->SetWatcher(&watcher);
    // The results are dropped on purpose: reading a pose makes it fresh, and only a fresh pose can
    // be reported as going stale.
    leaf->position();
    c.other->transform()->position();

    c.root->transform()->SetPosition({0, 5, 0});
    ASSERT_EQ(watcher.told, std::vector<Transform*>{leaf}) << "an ancestor's move makes the leaf stale";
    c.mid->transform()->SetLocalPosition({0, 0, 1});
    // Neither a change above the leaf nor one to the leaf itself is reported while its pose is
    // unread.
    leaf->SetLocalPosition({1, 0, 0});
    EXPECT_EQ(watcher.told.size(), 1u) << "still stale: no second word until it is read";

    // Reading makes the leaf fresh again, so the next change above it is reported.
    leaf->position();
    c.mid->transform()->SetParent(c.other->transform());
    EXPECT_EQ(watcher.told.size(), 2u) << "read, then re-parented above it";
    c.other->transform()->Translate({1, 0, 0});
    // The new call is for the other root, fresh since its read at the start. The leaf now hangs
    // below it and goes stale too, but it has not been read since the re-parenting and stays
    // silent.
    EXPECT_EQ(watcher.told.size(), 3u);
    EXPECT_EQ(watcher.told.back(), c.other->transform());
    ExpectPoseMatchesChain(leaf, "after the watched moves");
    // The watcher is declared after the chain and is destroyed first, so it is detached while both
    // still exist.
    leaf->SetWatcher(nullptr);
    c.other->transform()->SetWatcher(nullptr);
}

}  // namespace
}  // namespace engine::testing
