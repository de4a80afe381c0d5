/*
 * Checks the k-d tree against hand-placed points and a brute-force scan, then two managers that
 * pair such a tree with their own collection. The tree searches by the positions it stored, so a
 * moved object is found at its old place until UpdatePositions rebuilds. Insertion order, seen
 * through indexing and ToList, is separate from the shape of the nodes, which tests read through
 * RootNode. The running averages show how much work the searches did.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "World.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/Shared/KdTree.h"
#include "game/Shared/ObjectManager.h"
#include "game/Shared/TargetManager.h"

using engine::Transform;
using engine::Vector3;
using Tarnix::Shared::KdTree;

namespace {

// A small world of named points; the tree indexes their transforms.
struct Points {
    engine::testing::World w;
    // In creation order, so a test can name a point by its index; the objects belong to the world
    // above.
    std::vector<Transform*> all;

    Transform* At(Vector3 p, const std::string& name = "") {
        auto* go = w.Create(name.empty() ? "p" + std::to_string(all.size()) : name);
        go->transform()->SetPosition(p);
        all.push_back(go->transform());
        return go->transform();
    }
};

// Squared distance, which is enough for comparing. In 2D the height is dropped: from (0, 0, 0) to
// (1, 5, 2) gives 30 in 3D and 5 in 2D.
float Dist2(const Vector3& a, const Vector3& b, bool just2D) {
    Vector3 d = a - b;
    return d.x * d.x + (just2D ? 0 : d.y * d.y) + d.z * d.z;
}

// Reference answer for the tree. The strict < keeps the first of equally near points, and an empty
// list gives null.
Transform* BruteForce(const std::vector<Transform*>& all, const Vector3& q, bool just2D) {
    Transform* best = nullptr;
    float bestD = std::numeric_limits<float>::max();
    for (Transform* t : all)
        if (float d = Dist2(t->position(), q, just2D); d < bestD) best = t, bestD = d;
    return best;
}

// Counts levels, not links: an empty tree has 0, a lone root 1.
int Depth(const KdTree<Transform>::KdNode* n) {
    if (!n) return 0;
    return 1 + std::max(Depth(n->left), Depth(n->right));
}

}  // namespace

// Coordinates are chosen so that a wrong axis changes the side. In the 3D level 1 case, (1, 2, 9)
// goes left of x = 5, then y 2 < 4 sends it left again, where z 9 against 0 would send it right.
// The 2D case is the reverse: z -2 < 0 goes left, y 9 against 4 would not.
TEST(KdTree, SplitsByAxisOfTheLevelAndSendsTiesRight) {
    struct Case {
        const char* name;
        bool just2D;
        std::vector<Vector3> points;  // the first is the root
        // For each later point: its parent's index and whether it is the left child.
        std::vector<std::pair<int, bool>> placement;
    };
    const Case cases[] = {
        {"x at the root: 3 left, 8 right", false, {{5, 0, 0}, {3, 0, 0}, {8, 0, 0}}, {{0, true}, {0, false}}},
        {"exactly on the split value goes right", false, {{5, 0, 0}, {5, 9, 9}}, {{0, false}}},
        {"level 1 splits on y in 3D", false, {{5, 0, 0}, {3, 4, 0}, {1, 2, 9}, {1, 6, -9}}, {{0, true}, {1, true}, {1, false}}},
        {"level 1 splits on z in 2D", true, {{5, 0, 0}, {3, 4, 0}, {1, 9, -2}, {1, -9, 6}}, {{0, true}, {1, true}, {1, false}}},
        {"level 2 splits on z in 3D", false, {{5, 5, 5}, {3, 3, 3}, {2, 1, 3}, {2, 1, 1}}, {{0, true}, {1, true}, {2, true}}},
        {"level 2 splits on x again in 2D", true, {{5, 0, 5}, {3, 0, 3}, {2, 0, 1}, {1, 0, 0}}, {{0, true}, {1, true}, {2, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Points pts;
        KdTree<Transform> tree(c.just2D);
        for (const Vector3& p : c.points) tree.Add(pts.At(p));
        // Find each node by walking the tree.
        std::vector<const KdTree<Transform>::KdNode*> nodes(c.points.size(), nullptr);
        // The visiting order does not matter, because each node is filed under the index of its
        // point; null children are pushed too and skipped when popped.
        std::vector<const KdTree<Transform>::KdNode*> stack{tree.RootNode()};
        while (!stack.empty()) {
            auto* n = stack.back();
            stack.pop_back();
            if (!n) continue;
            for (size_t k = 0; k < pts.all.size(); ++k)
                if (n->component.Get() == pts.all[k]) nodes[k] = n;
            stack.push_back(n->left);
            stack.push_back(n->right);
        }
        ASSERT_EQ(tree.RootNode()->component.Get(), pts.all[0]);
        for (size_t k = 1; k < c.points.size(); ++k) {
            // The root has no placement entry, hence k - 1.
            auto [parent, left] = c.placement[k - 1];
            ASSERT_NE(nodes[k], nullptr);
            EXPECT_EQ(left ? nodes[parent]->left : nodes[parent]->right, nodes[k]) << "point " << k;
            EXPECT_EQ(nodes[k]->level, nodes[parent]->level + 1) << "point " << k;
        }
    }
}

// The scan supplies the expected distance, so no answers are written down. The fixed seed repeats
// the same points and queries on each run, and the queries reach below 0 and above 30 in z to
// cover searches from outside the points.
TEST(KdTree, FindClosestAgreesWithAScanOverEveryPoint) {
    struct Case {
        const char* name;
        bool just2D;
        bool sorted;
        bool rebuilt;
    };
    const Case cases[] = {{"3D random", false, false, false}, {"2D random", true, false, false},
                          {"3D sorted", false, true, false},  {"3D random, rebuilt", false, false, true},
                          {"2D sorted, rebuilt", true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Points pts;
        engine::Random rng(99);
        KdTree<Transform> tree(c.just2D);
        // Sorted cases divide i by 3 in integers: points 0 to 2 share x = 0 and 297 to 299 share x
        // = 99. Since x never falls, plain insertion sends each new point right at every x level.
        for (int i = 0; i < 300; ++i) {
            // Coarse coordinates, so many points share split values.
            float x = c.sorted ? float(i / 3) : float(rng.Range(0, 30));
            tree.Add(pts.At({x, float(rng.Range(0, 5)), float(rng.Range(0, 30))}));
        }
        if (c.rebuilt) tree.UpdatePositions();
        for (int q = 0; q < 200; ++q) {
            Vector3 query{rng.Range(-5.0f, 35.0f), rng.Range(-2.0f, 7.0f), rng.Range(-5.0f, 35.0f)};
            Transform* found = tree.FindClosest(query);
            ASSERT_NE(found, nullptr);
            // Equal distances may pick another point: compare the distances.
            EXPECT_FLOAT_EQ(Dist2(found->position(), query, c.just2D),
                            Dist2(BruteForce(pts.all, query, c.just2D)->position(), query, c.just2D))
                << "query " << q;
        }
        EXPECT_GT(tree.AverageSearchLength, 0.0f);
    }
}

TEST(KdTree, SearchEdgeCases) {
    Points pts;
    KdTree<Transform> tree;
    EXPECT_EQ(tree.FindClosest({1, 2, 3}), nullptr) << "empty tree";
    EXPECT_TRUE(tree.FindClose({1, 2, 3}).empty());
    EXPECT_EQ(tree.AverageSearchLength, 0.0f) << "no search was made on an empty tree";

    Transform* a = pts.At({-1, 0, 0}, "a");
    Transform* b = pts.At({1, 0, 0}, "b");
    tree.Add(a);
    tree.Add(b);
    EXPECT_EQ(tree.FindClosest({0, 0, 0}), a) << "a tie keeps the one visited first";
    // FindClose returns the nodes it visited, in order, and counts as a search in the averages
    // too.
    std::vector<Transform*> visited = tree.FindClose({0, 0, 0});
    EXPECT_EQ(visited, (std::vector<Transform*>{a, b}));
    // Two searches of two nodes each: 0 -> 2/100 -> (2/100*99 + 2)/100.
    EXPECT_NEAR(tree.AverageSearchLength, (0.02f * 99 + 2) / 100, 1e-6f);
    EXPECT_NEAR(tree.AverageSearchDeep, 0.0f, 1e-6f) << "the root was the best both times";
    // The best point is now b, one level below the root, so the depth average becomes (0 * 99 + 1)
    // / 100.
    EXPECT_EQ(tree.FindClosest({5, 0, 0}), b);
    EXPECT_NEAR(tree.AverageSearchDeep, 1.0f / 100, 1e-6f);

    EXPECT_EQ(tree[1], b);
    EXPECT_THROW(tree[2], std::out_of_range) << "index equal to Count";
    EXPECT_THROW(tree[-1], std::out_of_range);
}

// The far side of a split is worth a visit only if the squared distance to the split plane is less
// than the best squared distance so far.
TEST(KdTree, FarBranchIsSkippedOnlyWhenItCannotHoldACloserPoint) {
    Points pts;
    KdTree<Transform> tree;
    Transform* root = pts.At({0, 0, 0});
    Transform* leftFar = pts.At({-10, 0, 0});
    Transform* rightNear = pts.At({0.5f, 0, 3});
    tree.Add(root);
    tree.Add(leftFar);
    tree.Add(rightNear);
    // Query right of the split: the root is 1 away, the left side at least 1 away.
    std::vector<Transform*> v = tree.FindClose({1, 0, 0});
    EXPECT_EQ(v, (std::vector<Transform*>{root, rightNear})) << "(s - v)^2 = 1 is not < 1: left skipped";
    // Slightly nearer the split, the left branch could hold something closer.
    v = tree.FindClose({0.9f, 0, 2});
    // Squared, the root is 4.81 away and rightNear 0.16 + 1 = 1.16. The split plane is 0.81 away,
    // below both, so the left point is visited although it does not win.
    EXPECT_EQ(v.size(), 3u);
}

TEST(KdTree, KeepsPositionsUntilTheyAreUpdated) {
    Points pts;
    KdTree<Transform> tree;
    Transform* a = pts.At({0, 0, 0}, "a");
    Transform* b = pts.At({10, 0, 0}, "b");
    tree.Add(a);
    tree.Add(b);
    // The points swap rank: a goes from 0 to 20 and b from 10 to 1, so the answer tells whether
    // stored or current positions were used.
    a->SetPosition({20, 0, 0});
    b->SetPosition({1, 0, 0});
    EXPECT_EQ(tree.FindClosest({0, 0, 0}), a) << "stale: a is still indexed at the origin";
    tree.UpdatePositions();
    EXPECT_EQ(tree.FindClosest({0, 0, 0}), b);
    EXPECT_EQ(tree.ToList(), (std::vector<Transform*>{a, b})) << "a rebuild keeps the insertion order";
}

// With a rate, UpdatePositions can be called every frame and limits itself: rate 2 means about
// half a second between rebuilds. LastUpdate starts at -1 and changes on a rebuild, so counting
// its changes counts the rebuilds.
TEST(KdTree, TimedUpdateRebuildsAtMostRateTimesASecond) {
    Points pts;  // 0.02 s frames
    KdTree<Transform> tree;
    Transform* a = pts.At({0, 0, 0});
    tree.Add(a);
    tree.Add(pts.At({10, 0, 0}));
    int rebuilds = 0;
    float last = tree.LastUpdate();
    EXPECT_EQ(last, -1.0f);
    for (int frame = 0; frame < 100; ++frame) {  // two seconds
        pts.w.Step();
        // Each frame the point moves past the other; only a rebuild lets the tree see it.
        a->SetPosition({frame % 2 ? 0.0f : 20.0f, 0, 0});
        tree.UpdatePositions(2);
        if (tree.LastUpdate() != last) ++rebuilds, last = tree.LastUpdate();
    }
    EXPECT_GE(rebuilds, 4);
    EXPECT_LE(rebuilds, 5) << "the first call plus one every half second";
    pts.w.Step();
    tree.UpdatePositions(2);
    EXPECT_EQ(tree.LastUpdate(), last) << "less than half a second since the last";

    // A slow rate still rebuilds on the first call, whenever it comes.
    KdTree<Transform> slow;
    slow.Add(a);
    // Rate 0.25 spaces rebuilds 4 s apart, longer than the roughly 2 s this world has run, and
    // longer even than the 3 s counted from the initial -1. The first call must therefore be due
    // whatever the clock says.
    slow.UpdatePositions(0.25f);
    EXPECT_EQ(slow.LastUpdate(), engine::Time::timeSinceLevelLoad());
    EXPECT_EQ(slow.RootNode()->position.x, a->position().x);
}

TEST(KdTree, RemovalRebuildsAndKeepsTheOthersInOrder) {
    Points pts;
    KdTree<Transform> tree;
    Transform* a = pts.At({5, 0, 0});
    Transform* b = pts.At({3, 0, 0});
    Transform* c = pts.At({8, 0, 0});
    tree.AddAll(std::vector<Transform*>{a, b, c});
    // Index 0 is a, the root, so more than a leaf goes: b and c are inserted again, and b, now the
    // oldest, becomes the root.
    tree.RemoveAt(0);
    EXPECT_EQ(tree.Count(), 2);
    EXPECT_EQ(tree.ToList(), (std::vector<Transform*>{b, c}));
    EXPECT_EQ(tree.RootNode()->component.Get(), b) << "re-inserted in their old order";
    EXPECT_EQ(tree.FindClosest({6, 0, 0}), c);
    EXPECT_THROW(tree.RemoveAt(2), std::out_of_range);

    tree.Add(a);
    tree.RemoveAll([&](Transform* t) { return t == b || t == a; });
    EXPECT_EQ(tree.ToList(), (std::vector<Transform*>{c}));
    tree.Clear();
    EXPECT_EQ(tree.Count(), 0);
    EXPECT_EQ(tree.FindClosest({0, 0, 0}), nullptr);
}

TEST(KdTree, QueriesByPredicateKeepInsertionOrder) {
    Points pts;
    KdTree<Transform> tree(true);
    // The points run from (6, 0, 0) to (1, 0, 5): z equals the index while x falls, so a list
    // taken in order of x would come out reversed.
    for (int i = 0; i < 6; ++i) tree.Add(pts.At({float(6 - i), 0, float(i)}));
    auto even = [&](Transform* t) { return int(t->position().z) % 2 == 0; };
    EXPECT_EQ(tree.Find(even), pts.all[0]);
    EXPECT_EQ(tree.CountAll(even), 3);
    KdTree<Transform> evens = tree.FindAll(even);
    EXPECT_TRUE(evens.Just2D());
    EXPECT_EQ(evens.ToList(), (std::vector<Transform*>{pts.all[0], pts.all[2], pts.all[4]}));
    EXPECT_EQ(evens.FindClosest({2, 50, 4}), pts.all[4]) << "2D: the height does not count";
    std::vector<Transform*> walked;
    for (Transform* t : tree) walked.push_back(t);
    EXPECT_EQ(walked, pts.all);
}

// An entry whose component is destroyed reads as null, but its stored position still takes part in
// searches. From 0.5 the dead entry at 0 beats b at 5, so callers must expect null even from a
// tree that is not empty.
TEST(KdTree, DestroyedComponentStaysUntilACallerRemovesIt) {
    Points pts;
    KdTree<Transform> tree;
    Transform* a = pts.At({0, 0, 0});
    Transform* b = pts.At({5, 0, 0});
    tree.Add(a);
    tree.Add(b);
    pts.w->Destroy(a->gameObject());
    pts.w.Step();
    EXPECT_EQ(tree.Count(), 2) << "not removed by itself";
    EXPECT_EQ(tree[0], nullptr) << "reads as gone, never as a dangling pointer";
    EXPECT_EQ(tree.FindClosest({0.5f, 0, 0}), nullptr) << "the nearest entry is the destroyed one";
    tree.UpdatePositions();  // must not touch the destroyed transform
    tree.RemoveAll([](Transform* t) { return t == nullptr; });
    EXPECT_EQ(tree.Count(), 1);
    EXPECT_EQ(tree.FindClosest({0.5f, 0, 0}), b);
}

// Every coordinate grows with i, so a new point goes right at each level whatever the axis.
// Balanced, 255 = 2^8 - 1 points fill 8 levels exactly.
TEST(KdTree, RebuildBalancesATreeBuiltFromSortedPoints) {
    Points pts;
    KdTree<Transform> tree;
    for (int i = 0; i < 255; ++i) tree.Add(pts.At({float(i), float(i), float(i)}));
    EXPECT_EQ(Depth(tree.RootNode()), 255) << "sorted insertion makes a chain";
    // The search has to walk more than 200 links of the chain, which lifts the average from 0 to
    // about 2, a hundredth of the visits.
    tree.FindClosest({200, 200, 200});
    const float chainCost = tree.AverageSearchLength;
    tree.UpdatePositions();
    EXPECT_EQ(Depth(tree.RootNode()), 8) << "median splits: 255 points in 8 levels";
    EXPECT_EQ(tree.ToList(), pts.all);
    EXPECT_EQ(tree[254], pts.all[254]);
    // Set back to 0 so that the chain search does not weigh on the new figure.
    tree.AverageSearchLength = 0;
    EXPECT_EQ(tree.FindClosest({200.2f, 200, 200}), pts.all[200]);
    EXPECT_LT(tree.AverageSearchLength, chainCost / 5);
    // Many points share each coordinate: the split must still leave only smaller values
    // on the left, or the equal ones pile up on the right.
    KdTree<Transform> grid(true);
    // 256 points need at least 9 levels, so the limit of 10 leaves one to spare. These points also
    // enter pts.all, so comparisons of the first tree with the whole list must stay above.
    for (int x = 0; x < 16; ++x)
        for (int z = 0; z < 16; ++z) grid.Add(pts.At({float(x), 0, float(z)}));
    grid.UpdatePositions();
    EXPECT_LE(Depth(grid.RootNode()), 10) << "256 points with repeated coordinates";
    // Adding after a rebuild appends to the insertion order and still finds it.
    Transform* late = pts.At({-3, -3, -3});
    tree.Add(late);
    EXPECT_EQ(tree[255], late);
    EXPECT_EQ(tree.FindClosest({-2, -2, -2}), late);
}

namespace {
struct Crate : Tarnix::Shared::ITarget {
    Transform* t = nullptr;
    Transform* transform() const override { return t; }
};
}  // namespace

// Searches answer with the target itself, not its transform. Adding a target twice throws and must
// leave the tree as it was.
TEST(TargetManager, FindsTheNearestTargetAndForgetsRemovedOnes) {
    Points pts;
    Tarnix::Shared::TargetManager targets;
    EXPECT_EQ(targets.FindClosest({0, 0, 0}), nullptr);
    Crate near, far;
    near.t = pts.At({1, 0, 0});
    far.t = pts.At({9, 0, 0});
    targets.Add(&near);
    targets.Add(&far);
    EXPECT_EQ(targets.FindClosest({0, 0, 0}), &near);
    EXPECT_THROW(targets.Add(&near), std::invalid_argument);
    EXPECT_EQ(targets.KdTree.Count(), 2) << "a refused target is not left in the tree";
    targets.Remove(&near);
    EXPECT_EQ(targets.FindClosest({0, 0, 0}), &far);
    targets.Clear();
    EXPECT_EQ(targets.FindClosest({0, 0, 0}), nullptr);
}

// The list and the tree treat removal differently. From a, b, a the list becomes b, a, while the
// tree keeps b alone. The search then finds b, although a is nearer and still listed.
TEST(ObjectManager, RemovesEveryEntryOfTheSameSceneObject) {
    Points pts;
    Tarnix::Shared::ObjectManager<Transform> objects;
    Transform* a = pts.At({1, 0, 0});
    Transform* b = pts.At({4, 0, 0});
    objects.AddRange(std::vector<Transform*>{a, b});
    objects.Add(a);  // twice in the list and the tree
    EXPECT_EQ(objects.Count(), 3);
    EXPECT_EQ(objects.FindClosest({0, 0, 0}), a);
    objects.Remove(a);
    EXPECT_EQ(objects.Count(), 2) << "the list loses the first occurrence only";
    EXPECT_EQ(objects.KdTree.Count(), 1) << "the tree loses every entry of that object";
    EXPECT_EQ(objects.FindClosest({0, 0, 0}), b);
    objects.Clear();
    EXPECT_EQ(objects.Count(), 0);
    EXPECT_EQ(objects.FindClosest({0, 0, 0}), nullptr);
}
