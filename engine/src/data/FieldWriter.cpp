// Writes reflected fields as JSON in the scene file's format.
#include "Json.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Reflect.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataFiles.h"
#include "engine/data/Prefab.h"

namespace engine {
namespace {

using data::Json;

// The top of `stack` is the JSON value now being filled. A container pushes a local value, lets
// the visit write into it, pops it, and only then stores it in its parent through Put. The stack
// holds bare pointers, so a value must outlive its time on the stack and every push needs its pop
// before the next Put.
class FieldWriter final : public Reflector {
public:
    explicit FieldWriter(Json& root) { stack.push_back(&root); }
    Pass Direction() const override { return Pass::Write; }

    void Bool(const char* n, bool& v) override { Put(n, v); }
    void Int(const char* n, int32_t& v) override { Put(n, v); }
    void Int64(const char* n, int64_t& v) override { Put(n, v); }
    // Json keeps a double, so 0.1f is written as 0.10000000149011612, which narrows back to the
    // same float. NaN and infinity come out of the dump as null.
    void Float(const char* n, float& v) override { Put(n, v); }
    void Double(const char* n, double& v) override { Put(n, v); }
    void String(const char* n, std::string& v) override { Put(n, v); }
    void Vec2(const char* n, Vector2& v) override { Put(n, Json::array({v.x, v.y})); }
    void Vec3(const char* n, Vector3& v) override { Put(n, Json::array({v.x, v.y, v.z})); }
    void Vec4(const char* n, Vector4& v) override { Put(n, Json::array({v.x, v.y, v.z, v.w})); }
    void Quat(const char* n, Quaternion& v) override { Put(n, Json::array({v.x, v.y, v.z, v.w})); }
    void Colour(const char* n, Color& v) override { Put(n, Json::array({v.r, v.g, v.b, v.a})); }
    void Layers(const char* n, LayerMask& v) override { Put(n, v.value); }
    // Names are indexed from `info.first`: with first 2 and three names, value 3 writes names[1].
    // Value 7 gives index 5, past the end, so the bare number is written and the value is kept.
    void Enum(const char* n, int32_t& v, const EnumInfo& info) override {
        int32_t i = v - info.first;
        if (i >= 0 && i < int32_t(info.names.size())) Put(n, info.names[size_t(i)]);
        else Put(n, v);
    }
    void List(const char* n, ListAccess& access) override {
        Json arr = Json::array();
        for (size_t i = 0; i < access.Size(); ++i) {
            // Starts as null: a write without a name replaces it whole, a named one turns it into
            // an object, and an element that writes nothing stays null in the array, keeping later
            // indices in place.
            Json element;
            stack.push_back(&element);
            access.Element(*this, i);
            stack.pop_back();
            arr.push_back(std::move(element));
        }
        Put(n, std::move(arr));
    }
    void Record(const char* n, const std::function<void(Reflector&)>& visit) override {
        Json obj = Json::object();
        stack.push_back(&obj);
        visit(*this);
        stack.pop_back();
        Put(n, std::move(obj));
    }
    void Reference(const char* n, RefAccess& access) override {
        Object* o = access.Get();
        if (!o) return Put(n, nullptr);
        if (auto* go = dynamic_cast<GameObject*>(o)) return Put(n, Json{{"ref", go->name}});
        auto* c = dynamic_cast<Component*>(o);
        // A component is named by its owner, with an empty "ref" when it has none; the type name
        // below tells it from a reference to the object itself.
        Json ref{{"ref", c && c->gameObject() ? c->gameObject()->name : std::string()}};
        if (c && !c->TypeName().empty()) ref["component"] = c->TypeName();
        Put(n, std::move(ref));
    }
    void AssetRef(const char* n, AssetAccess& access) override {
        auto a = access.Get();
        if (!a) return Put(n, nullptr);
        Put(n, Json{{std::dynamic_pointer_cast<Prefab>(a) ? "prefab" : "asset", a->path}});
    }
    void EventField(const char* n, EventBase& ev) override {
        Json arr = Json::array();
        for (auto& call : ev.persistentCalls) {
            Json c{{"target", call.target ? call.target->name : std::string()}, {"method", call.method}};
            if (!call.component.empty()) c["component"] = call.component;
            std::visit(
                [&c](auto& value) {
                    // monostate means the call has no argument, so "arg" is left out altogether.
                    if constexpr (!std::is_same_v<std::decay_t<decltype(value)>, std::monostate>) c["arg"] = value;
                },
                call.argument);
            arr.push_back(std::move(c));
        }
        Put(n, std::move(arr));
    }

private:
    // A null or empty name replaces the whole top value, as list elements may need. A named write
    // needs a top that is null or an object; on any other kind the library throws.
    void Put(const char* n, Json value) {
        Json& top = *stack.back();
        if (n && *n) top[n] = std::move(value);
        else top = std::move(value);
    }
    std::vector<Json*> stack;
};

}  // namespace

std::string FieldsToJson(const std::function<void(Reflector&)>& reflect, int indent) {
    Json root = Json::object();
    FieldWriter writer(root);
    reflect(writer);
    return root.dump(indent);
}

std::string FieldsToJson(Component& component, int indent) {
    Json root = Json::object();
    // The type shares one object with the fields, so a field called "type" would overwrite it.
    // Json sorts its keys, so writing it first does not put it first in the output.
    if (!component.TypeName().empty()) root["type"] = component.TypeName();
    FieldWriter writer(root);
    component.Reflect(writer);
    return root.dump(indent);
}

}  // namespace engine
