#pragma once
// Field and method declarations of components, assets and plain records.
// A type lists its designer fields once, in Reflect(Reflector&); the loader, the
// cloner, validation and the debug overlay are all Reflectors walking that list.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Argument.h"
#include "engine/core/Asset.h"
#include "engine/core/Event.h"
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SerializationCallbacks.h"

namespace engine {

class Reflector;
class Component;
struct StateContract;
class GameObject;
class Asset;

/// Names of an enum's members, in value order starting at `first`.
struct EnumInfo {
    std::vector<std::string> names;
    int32_t first = 0;
};

/// Enums used in data specialise this to list their member names.
template <class E>
struct EnumNames {
    static const EnumInfo& Get() {
        static EnumInfo none;
        return none;
    }
};

template <class T>
concept Reflectable = requires(T& t, Reflector& r) { t.Reflect(r); };

/// Type-erased access to a list field.
class ListAccess {
public:
    virtual ~ListAccess() = default;
    virtual size_t Size() const = 0;
    virtual void Resize(size_t n) = 0;
    /// Visits element i with the reflector, under an empty field name.
    virtual void Element(Reflector& r, size_t i) = 0;
};

/// Type-erased access to a reference field (object or component).
class RefAccess {
public:
    virtual ~RefAccess() = default;
    /// Type the field refers to (GameObject or a component type).
    virtual const std::type_info& TargetType() const = 0;
    virtual bool TargetIsGameObject() const = 0;
    /// The referenced object or component, or null.
    virtual Object* Get() const = 0;
    /// Sets the field; a GameObject given to a component field picks its first
    /// component of the field's type. False when the type does not fit.
    virtual bool Set(Object* value) = 0;
    virtual void Clear() = 0;
};

/// Type-erased access to an asset field (shared_ptr to an Asset subtype).
class AssetAccess {
public:
    virtual ~AssetAccess() = default;
    virtual const std::type_info& TargetType() const = 0;
    virtual std::shared_ptr<Asset> Get() const = 0;
    /// False when the asset is not of the field's type.
    virtual bool Set(std::shared_ptr<Asset> value) = 0;
};

/// A method bindable from data: no argument or one bool/int/float/string argument.
struct MethodInfo {
    enum class Param { None, Bool, Int, Float, String };
    Param param = Param::None;
    std::function<void(Component&, const Argument&)> invoke;
};

class Reflector {
public:
    virtual ~Reflector() = default;

    /// Which way values flow: into the data (writer, copy source), out of it (reader, copy
    /// target), or neither (checks, overlays). Records with serialization callbacks hear it.
    enum class Pass { Inspect, Write, Read };
    virtual Pass Direction() const { return Pass::Inspect; }

    // Leaf kinds a visitor handles. The defaults ignore the field.
    virtual void Bool(const char*, bool&) {}
    virtual void Int(const char*, int32_t&) {}
    virtual void Int64(const char*, int64_t&) {}
    virtual void Float(const char*, float&) {}
    virtual void Double(const char*, double&) {}
    virtual void String(const char*, std::string&) {}
    virtual void Vec2(const char*, Vector2&) {}
    virtual void Vec3(const char*, Vector3&) {}
    virtual void Vec4(const char*, Vector4&) {}
    virtual void Quat(const char*, Quaternion&) {}
    virtual void Colour(const char*, Color&) {}
    virtual void Layers(const char*, LayerMask&) {}
    virtual void Enum(const char*, int32_t&, const EnumInfo&) {}
    virtual void List(const char*, ListAccess&) {}
    /// A nested plain record; `visit` walks its fields with this reflector.
    virtual void Record(const char*, const std::function<void(Reflector&)>& visit) { visit(*this); }
    virtual void Reference(const char*, RefAccess&) {}
    virtual void AssetRef(const char*, AssetAccess&) {}
    virtual void EventField(const char*, EventBase&) {}
    virtual void MethodEntry(const char*, const MethodInfo&) {}
    /// What the component relies on in the state machine on its object (data checks read it).
    virtual void MachineContract(const StateContract&) {}

    // Typed front door used inside Reflect().
    void Field(const char* n, bool& v) { Bool(n, v); }
    void Field(const char* n, int32_t& v) { Int(n, v); }
    void Field(const char* n, int64_t& v) { Int64(n, v); }
    void Field(const char* n, float& v) { Float(n, v); }
    void Field(const char* n, double& v) { Double(n, v); }
    void Field(const char* n, std::string& v) { String(n, v); }
    void Field(const char* n, Vector2& v) { Vec2(n, v); }
    void Field(const char* n, Vector3& v) { Vec3(n, v); }
    void Field(const char* n, Vector4& v) { Vec4(n, v); }
    void Field(const char* n, Quaternion& v) { Quat(n, v); }
    void Field(const char* n, Color& v) { Colour(n, v); }
    void Field(const char* n, LayerMask& v) { Layers(n, v); }

    template <class E>
        requires std::is_enum_v<E>
    void Field(const char* n, E& v) {
        int32_t i = static_cast<int32_t>(v);
        Enum(n, i, EnumNames<E>::Get());
        v = static_cast<E>(i);
    }

    template <class T>
    void Field(const char* n, std::vector<T>& list);

    template <class T>
        requires Reflectable<T> && (!std::is_base_of_v<Object, T>)
    void Field(const char* n, T& record) {
        if constexpr (std::is_base_of_v<ISerializationCallbackReceiver, T>) {
            const Pass pass = Direction();
            if (pass == Pass::Write) record.OnBeforeSerialize();
            Record(n, [&record](Reflector& r) { record.Reflect(r); });
            if (pass == Pass::Read) record.OnAfterDeserialize();
        } else {
            Record(n, [&record](Reflector& r) { record.Reflect(r); });
        }
    }

    template <class T>
    void Field(const char* n, Ref<T>& ref);

    template <class T>
        requires std::is_base_of_v<Asset, T>
    void Field(const char* n, std::shared_ptr<T>& asset);

    template <class... A>
    void Field(const char* n, Event<A...>& ev) { EventField(n, ev); }

    /// Declares a bindable method with no argument.
    template <class C>
    void Method(const char* n, void (C::*m)()) {
        MethodEntry(n, MethodInfo{MethodInfo::Param::None,
                                  [m](Component& c, const Argument&) { (static_cast<C&>(c).*m)(); }});
    }
    /// Declares a bindable method with one argument.
    template <class C, class A>
    void Method(const char* n, void (C::*m)(A)) {
        using D = std::decay_t<A>;
        MethodInfo info;
        if constexpr (std::is_same_v<D, bool>) info.param = MethodInfo::Param::Bool;
        else if constexpr (std::is_integral_v<D>) info.param = MethodInfo::Param::Int;
        else if constexpr (std::is_floating_point_v<D>) info.param = MethodInfo::Param::Float;
        else info.param = MethodInfo::Param::String;
        info.invoke = [m](Component& c, const Argument& arg) { (static_cast<C&>(c).*m)(ArgumentAs<D>(arg)); };
        MethodEntry(n, info);
    }

    /// Converts an argument to a parameter type (missing or mismatched gives the default).
    template <class D>
    static D ArgumentAs(const Argument& a) {
        if constexpr (std::is_same_v<D, bool>) {
            if (auto* b = std::get_if<bool>(&a)) return *b;
            if (auto* i = std::get_if<int32_t>(&a)) return *i != 0;
            return false;
        } else if constexpr (std::is_integral_v<D>) {
            if (auto* i = std::get_if<int32_t>(&a)) return D(*i);
            if (auto* f = std::get_if<float>(&a)) return D(*f);
            if (auto* b = std::get_if<bool>(&a)) return D(*b);
            return D{};
        } else if constexpr (std::is_floating_point_v<D>) {
            if (auto* f = std::get_if<float>(&a)) return D(*f);
            if (auto* i = std::get_if<int32_t>(&a)) return D(*i);
            return D{};
        } else {
            if (auto* s = std::get_if<std::string>(&a)) return D(*s);
            return D{};
        }
    }
};

// ---- implementation of the typed front door ----

namespace detail {

template <class T>
class ListAccessImpl final : public ListAccess {
public:
    ListAccessImpl(std::vector<T>& l, const char* n) : list(l), name(n) {}
    size_t Size() const override { return list.size(); }
    void Resize(size_t n) override { list.resize(n); }
    void Element(Reflector& r, size_t i) override {
        if constexpr (std::is_same_v<T, bool>) {
            bool b = list[i];
            r.Field("", b);
            list[i] = b;
        } else {
            r.Field("", list[i]);
        }
    }

private:
    std::vector<T>& list;
    const char* name;
};

template <class T>
class RefAccessImpl final : public RefAccess {
public:
    explicit RefAccessImpl(Ref<T>& r) : ref(r) {}
    const std::type_info& TargetType() const override { return typeid(T); }
    bool TargetIsGameObject() const override { return std::is_same_v<T, GameObject>; }
    Object* Get() const override;
    bool Set(Object* value) override;
    void Clear() override { ref.Reset(); }

private:
    Ref<T>& ref;
};

template <class T>
class AssetAccessImpl final : public AssetAccess {
public:
    explicit AssetAccessImpl(std::shared_ptr<T>& a) : asset(a) {}
    const std::type_info& TargetType() const override { return typeid(T); }
    std::shared_ptr<Asset> Get() const override { return asset; }
    bool Set(std::shared_ptr<Asset> value) override {
        if (!value) {
            asset.reset();
            return true;
        }
        auto typed = std::dynamic_pointer_cast<T>(value);
        if (!typed) return false;
        asset = std::move(typed);
        return true;
    }

private:
    std::shared_ptr<T>& asset;
};

}  // namespace detail

template <class T>
void Reflector::Field(const char* n, std::vector<T>& list) {
    detail::ListAccessImpl<T> access(list, n);
    List(n, access);
}

template <class T>
void Reflector::Field(const char* n, Ref<T>& ref) {
    detail::RefAccessImpl<T> access(ref);
    Reference(n, access);
}

template <class T>
    requires std::is_base_of_v<Asset, T>
void Reflector::Field(const char* n, std::shared_ptr<T>& asset) {
    detail::AssetAccessImpl<T> access(asset);
    AssetRef(n, access);
}

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine::detail {

template <class T>
Object* RefAccessImpl<T>::Get() const {
    T* p = ref.Get();
    if (!p) return nullptr;
    if constexpr (std::is_base_of_v<Object, T>) return static_cast<Object*>(p);
    else return dynamic_cast<Object*>(p);
}

template <class T>
bool RefAccessImpl<T>::Set(Object* value) {
    if (!value) {
        ref.Reset();
        return true;
    }
    if (auto* typed = dynamic_cast<T*>(value)) {
        ref.Reset(typed);
        return true;
    }
    if constexpr (!std::is_same_v<T, GameObject>) {
        if (auto* go = dynamic_cast<GameObject*>(value)) {
            if (auto* c = go->GetComponent<T>()) {
                ref.Reset(c);
                return true;
            }
        }
    }
    return false;
}

}  // namespace engine::detail
