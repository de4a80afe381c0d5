#pragma once
// A k-d tree of components keyed by their world positions, for nearest-neighbour
// queries. Every node sits in two structures at once: the search tree (left/right) and a
// singly linked list in insertion order (_first ... next ... _last), which the indexer,
// enumeration and rebuilds walk.
//
// Positions are read when a component is added and when the tree is rebuilt
// (UpdatePositions); searches in between work on those positions. A destroyed component
// stays in the tree (it reads as null) until a caller removes it.
//
// Add inserts without rebalancing, so the shape follows insertion order (points added in
// sorted order make a long chain). UpdatePositions rebuilds the tree balanced, splitting
// each subtree at the median on its axis, and keeps the insertion order of the list.
#include <algorithm>
#include <cstdint>
#include <deque>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tarnix::Shared {

template <class T>
class KdTree {
public:
    struct KdNode {
        // What a search reads comes first, in one cache line.
        /// The component's world position as of insertion or the last rebuild.
        engine::Vector3 position{0};
        /// Depth in the tree, root 0.
        int32_t level = 0;
        KdNode* left = nullptr;
        KdNode* right = nullptr;
        /// Next node in insertion order.
        KdNode* next = nullptr;
        /// Scratch link used while rebuilding.
        KdNode* _oldRef = nullptr;
        engine::Ref<T> component;
    };

    explicit KdTree(bool just2D = false) : _just2D(just2D) {}
    KdTree(const KdTree&) = delete;
    KdTree& operator=(const KdTree&) = delete;
    KdTree(KdTree&&) noexcept = default;
    KdTree& operator=(KdTree&&) noexcept = default;

    int32_t Count() const { return _count; }
    bool IsReadOnly() const { return false; }
    bool Just2D() const { return _just2D; }
    /// Moving average (over about 100 searches) of the nodes a search visits.
    float AverageSearchLength = 0;
    /// Moving average of the depth of the node a search finds.
    float AverageSearchDeep = 0;

    /// The component at insertion position i (null when it was destroyed).
    T* operator[](int32_t i) const {
        if (i < 0 || i >= _count)
            throw std::out_of_range("KdTree index " + std::to_string(i) + " out of range (count " +
                                    std::to_string(_count) + ")");
        KdNode* n = _first;
        for (int32_t k = 0; k < i; ++k) n = n->next;
        return n->component.Get();
    }

    void Add(T* item) { _add(NewNode(item)); }
    template <class Range>
    void AddAll(const Range& items) {
        for (auto* item : items) Add(item);
    }

    void RemoveAt(int32_t i) {
        if (i < 0 || i >= _count)
            throw std::out_of_range("KdTree index " + std::to_string(i) + " out of range (count " +
                                    std::to_string(_count) + ")");
        int32_t k = 0;
        Rebuild([&](KdNode*) { return k++ == i; });
    }
    /// Removes every component the predicate holds for (it sees null for destroyed ones).
    void RemoveAll(const std::function<bool(T*)>& match) {
        Rebuild([&](KdNode* n) { return match(n->component.Get()); });
    }
    void Clear() {
        _root = _first = _last = nullptr;
        _count = 0;
        _nodes.clear();
    }

    /// The first component in insertion order the predicate holds for, or null.
    T* Find(const std::function<bool(T*)>& match) const {
        for (KdNode* n = _first; n; n = n->next)
            if (match(n->component.Get())) return n->component.Get();
        return nullptr;
    }
    /// A new tree (same 2D setting) with the matching components, in insertion order.
    KdTree FindAll(const std::function<bool(T*)>& match) const {
        KdTree found(_just2D);
        for (KdNode* n = _first; n; n = n->next)
            if (match(n->component.Get())) found._add(found.NewNode(n->component, n->position));
        return found;
    }
    int32_t CountAll(const std::function<bool(T*)>& match) const {
        int32_t c = 0;
        for (KdNode* n = _first; n; n = n->next)
            if (match(n->component.Get())) ++c;
        return c;
    }
    std::vector<T*> ToList() const {
        std::vector<T*> list;
        list.reserve(static_cast<size_t>(_count));
        for (KdNode* n = _first; n; n = n->next) list.push_back(n->component.Get());
        return list;
    }

    /// Components in insertion order.
    class Iterator {
    public:
        explicit Iterator(KdNode* n) : node(n) {}
        T* operator*() const { return node->component.Get(); }
        Iterator& operator++() {
            node = node->next;
            return *this;
        }
        bool operator==(const Iterator& o) const { return node == o.node; }

    private:
        KdNode* node;
    };
    Iterator begin() const { return Iterator(_first); }
    Iterator end() const { return Iterator(nullptr); }

    /// The component nearest to `position` (null for an empty tree). Allocates nothing
    /// once the work queue has grown to the tree's size.
    T* FindClosest(const engine::Vector3& position) { return Search(position, nullptr); }
    /// The components the nearest search visits, in visit order.
    std::vector<T*> FindClose(const engine::Vector3& position) {
        std::vector<T*> visited;
        Search(position, &visited);
        return visited;
    }

    /// Re-reads every component's position and rebuilds the tree from them.
    void UpdatePositions() {
        if (!_root) return;
        std::vector<KdNode*> order;
        order.reserve(static_cast<size_t>(_count));
        for (KdNode* n = _first; n; n = n->next) {
            n->_oldRef = n->next;
            if (T* c = n->component.Get()) n->position = PositionOf(c);
            order.push_back(n);
        }
        _root = _first = _last = nullptr;
        _count = 0;
        // Inserting each subtree's median first builds a balanced tree with the ordinary
        // insertion rule; then the list is put back into the old insertion order.
        std::vector<KdNode*> work(order);
        InsertBalanced(work.begin(), work.end(), 0);
        for (KdNode* n : order) {
            n->next = n->_oldRef;
            n->_oldRef = nullptr;
        }
        _first = order.front();
        _last = order.back();
    }
    /// Rebuilds at most `rate` times per second of level time; the first call always does.
    void UpdatePositions(float rate) {
        const float now = engine::Time::timeSinceLevelLoad();
        if (lastUpdate >= 0 && now - lastUpdate < 1.0f / rate) return;
        lastUpdate = now;
        UpdatePositions();
    }

    /// The tree's root node (for inspection; null when empty).
    const KdNode* RootNode() const { return _root; }
    /// Level time of the last timed rebuild; -1 before the first.
    float LastUpdate() const { return lastUpdate; }

private:
    // Root of the search tree. The first node in insertion order is the root too, except
    // after a balanced rebuild, so the list keeps its own head.
    KdNode* _root = nullptr;
    KdNode* _first = nullptr;
    KdNode* _last = nullptr;
    int32_t _count = 0;
    bool _just2D = false;
    float lastUpdate = -1;
    std::vector<KdNode*> _open;
    // Nodes live side by side (a deque never moves them), which keeps a search's walk
    // through memory short.
    std::deque<KdNode> _nodes;

    static engine::Vector3 PositionOf(T* c) {
        if constexpr (std::is_base_of_v<engine::Transform, T>)
            return c->position();
        else
            return c->transform()->position();
    }

    int Axis(int32_t level) const {
        if (_just2D) return (level % 2 == 0) ? 0 : 2;
        return level % 3;
    }
    float Distance(const engine::Vector3& a, const engine::Vector3& b) const {
        const float dx = a.x - b.x, dz = a.z - b.z;
        if (_just2D) return dx * dx + dz * dz;
        const float dy = a.y - b.y;
        return dx * dx + dy * dy + dz * dz;
    }

    KdNode* NewNode(T* item) { return NewNode(engine::Ref<T>(item), item ? PositionOf(item) : engine::Vector3(0)); }
    KdNode* NewNode(const engine::Ref<T>& item, const engine::Vector3& at) {
        KdNode* n = &_nodes.emplace_back();
        n->component = item;
        n->position = at;
        return n;
    }

    void _add(KdNode* node) {
        ++_count;
        node->level = 0;
        node->left = node->right = nullptr;
        node->next = nullptr;
        KdNode* parent = nullptr;
        for (KdNode* at = _root; at;) {
            parent = at;
            const int axis = Axis(at->level);
            at = node->position[axis] < at->position[axis] ? at->left : at->right;
        }
        if (_last) _last->next = node;
        _last = node;
        if (!_first) _first = node;
        if (!parent) {
            _root = node;
            return;
        }
        node->level = parent->level + 1;
        const int axis = Axis(parent->level);
        (node->position[axis] < parent->position[axis] ? parent->left : parent->right) = node;
    }

    using NodeIt = typename std::vector<KdNode*>::iterator;
    void InsertBalanced(NodeIt first, NodeIt last, int32_t level) {
        if (first == last) return;
        const int axis = Axis(level);
        NodeIt mid = first + (last - first) / 2;
        std::nth_element(first, mid, last, [axis](KdNode* a, KdNode* b) { return a->position[axis] < b->position[axis]; });
        // The ordinary rule sends ties right, so the split node must be the first of its
        // value: everything before it is then strictly less.
        const float split = (*mid)->position[axis];
        mid = std::partition(first, mid, [&](KdNode* n) { return n->position[axis] < split; });
        std::iter_swap(mid, std::find_if(mid, last, [&](KdNode* n) { return n->position[axis] == split; }));
        _add(*mid);
        InsertBalanced(first, mid, level + 1);
        InsertBalanced(mid + 1, last, level + 1);
    }

    template <class Drop>
    void Rebuild(Drop drop) {
        std::deque<KdNode> keep;
        for (KdNode* n = _first; n; n = n->next)
            if (!drop(n)) keep.push_back(*n);
        Clear();
        _nodes = std::move(keep);
        for (KdNode& n : _nodes) {
            n.next = nullptr;
            n._oldRef = nullptr;
            _add(&n);
        }
    }

    T* Search(const engine::Vector3& position, std::vector<T*>* visited) {
        if (!_root) return nullptr;
        if (_open.size() < static_cast<size_t>(_count)) _open.assign(static_cast<size_t>(_count), nullptr);
        // A first-in first-out queue over the reused array; the tail index stands for
        // "the next slot is empty", so the array need not be cleared between searches.
        size_t head = 0, tail = 0;
        _open[tail++] = _root;
        KdNode* best = nullptr;
        float bestDist = std::numeric_limits<float>::max();
        while (head < tail) {
            KdNode* n = _open[head++];
            if (visited) visited->push_back(n->component.Get());
            const float d = Distance(position, n->position);
            if (d < bestDist) {
                best = n;
                bestDist = d;
            }
            const int axis = Axis(n->level);
            const float s = n->position[axis];
            const float v = position[axis];
            KdNode* nearChild = v < s ? n->left : n->right;
            KdNode* farChild = v < s ? n->right : n->left;
            if (nearChild) _open[tail++] = nearChild;
            if ((s - v) * (s - v) < bestDist && farChild) _open[tail++] = farChild;
        }
        AverageSearchLength = (AverageSearchLength * 99 + static_cast<float>(head)) / 100;
        AverageSearchDeep = (AverageSearchDeep * 99 + static_cast<float>(best->level)) / 100;
        return best->component.Get();
    }
};

}  // namespace Tarnix::Shared
