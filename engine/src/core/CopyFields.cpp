/*
 * Copies the reflected fields of one component to another of the same type. A Recorder goes
 * through the source's Reflect and puts each value on a tape, then a Player goes through the
 * target's Reflect and takes them off in the same order. Nothing is matched by name, so both walks
 * must visit the same fields with the same types. References are copied as they are; pointing them
 * at copied objects is left to Engine::Instantiate.
 */
#include "engine/core/CopyFields.h"

#include <any>
#include <cassert>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace {

// Walks the source and writes down each field's value in visiting order; the same type
// visits the same fields in the same order, so the target's walk reads them back. List
// sizes are written before their elements, so the target's walk resizes first.
class Recorder final : public Reflector {
public:
    std::vector<std::any> tape;
    // Write tells Reflect that values are being taken out of the component, and the Player's Read
    // that they are being put in.
    Pass Direction() const override { return Pass::Write; }

    void Bool(const char*, bool& v) override { tape.emplace_back(v); }
    void Int(const char*, int32_t& v) override { tape.emplace_back(v); }
    void Int64(const char*, int64_t& v) override { tape.emplace_back(v); }
    void Float(const char*, float& v) override { tape.emplace_back(v); }
    void Double(const char*, double& v) override { tape.emplace_back(v); }
    void String(const char*, std::string& v) override { tape.emplace_back(v); }
    void Vec2(const char*, Vector2& v) override { tape.emplace_back(v); }
    void Vec3(const char*, Vector3& v) override { tape.emplace_back(v); }
    void Vec4(const char*, Vector4& v) override { tape.emplace_back(v); }
    void Quat(const char*, Quaternion& v) override { tape.emplace_back(v); }
    void Colour(const char*, Color& v) override { tape.emplace_back(v); }
    void Layers(const char*, LayerMask& v) override { tape.emplace_back(v); }
    void Enum(const char*, int32_t& v, const EnumInfo&) override { tape.emplace_back(v); }
    void List(const char*, ListAccess& access) override {
        // A list of three numbers 7, 8, 9 goes onto the tape as 3, 7, 8, 9. The count has to have
        // the exact type that the Player asks for, since any_cast does not convert.
        tape.emplace_back(access.Size());
        for (size_t i = 0; i < access.Size(); ++i) access.Element(*this, i);
    }
    // Stored as the plain object pointer, which is the type the Player takes back.
    void Reference(const char*, RefAccess& access) override { tape.emplace_back(access.Get()); }
    void AssetRef(const char*, AssetAccess& access) override { tape.emplace_back(access.Get()); }
    // Just the persistent calls are recorded; whatever else the event holds is not carried to the
    // copy.
    void EventField(const char*, EventBase& ev) override { tape.emplace_back(ev.persistentCalls); }
};

class Player final : public Reflector {
public:
    explicit Player(std::vector<std::any>& t) : tape(t) {}
    Pass Direction() const override { return Pass::Read; }

    void Bool(const char*, bool& v) override { v = Next<bool>(); }
    void Int(const char*, int32_t& v) override { v = Next<int32_t>(); }
    void Int64(const char*, int64_t& v) override { v = Next<int64_t>(); }
    void Float(const char*, float& v) override { v = Next<float>(); }
    void Double(const char*, double& v) override { v = Next<double>(); }
    void String(const char*, std::string& v) override { v = Next<std::string>(); }
    void Vec2(const char*, Vector2& v) override { v = Next<Vector2>(); }
    void Vec3(const char*, Vector3& v) override { v = Next<Vector3>(); }
    void Vec4(const char*, Vector4& v) override { v = Next<Vector4>(); }
    void Quat(const char*, Quaternion& v) override { v = Next<Quaternion>(); }
    void Colour(const char*, Color& v) override { v = Next<Color>(); }
    void Layers(const char*, LayerMask& v) override { v = Next<LayerMask>(); }
    void Enum(const char*, int32_t& v, const EnumInfo&) override { v = Next<int32_t>(); }
    void List(const char*, ListAccess& access) override {
        const size_t n = Next<size_t>();
        // The elements must exist before the walk can fill them. Resizing also drops surplus ones
        // the target started with.
        access.Resize(n);
        for (size_t i = 0; i < n; ++i) access.Element(*this, i);
    }
    void Reference(const char*, RefAccess& access) override {
        Object* target = Next<Object*>();
        // A null target, or one that the field refuses, empties the reference instead of leaving
        // the target's old value.
        if (!target || !access.Set(target)) access.Clear();
    }
    void AssetRef(const char*, AssetAccess& access) override { access.Set(Next<std::shared_ptr<Asset>>()); }
    void EventField(const char*, EventBase& ev) override { ev.persistentCalls = Next<std::vector<PersistentCall>>(); }

private:
    template <class T>
    T Next() {
        // The two walks see one type's field list, so the kinds always line up.
        assert(at < tape.size());
        // The value is moved out, so each entry can be read once. A type that does not match makes
        // any_cast throw.
        return std::any_cast<T>(std::move(tape[at++]));
    }

    // Held by reference, so the tape must outlive the player and is used up by it.
    std::vector<std::any>& tape;
    size_t at = 0;
};

}  // namespace

void CopyReflectedFields(Component& from, Component& to) {
    Recorder recorder;
    // The recording must be complete before the Player starts, because reading does not add to the
    // tape.
    from.Reflect(recorder);
    Player player(recorder.tape);
    to.Reflect(player);
}

}  // namespace engine
