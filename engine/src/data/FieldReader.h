#pragma once
// Fills reflected fields from JSON, reporting every value that does not fit.
#include <functional>
#include <initializer_list>
#include <string>
#include <unordered_map>
#include <vector>

#include "Json.h"
#include "engine/core/Reflect.h"

namespace engine {
class AssetDatabase;
}

namespace engine::data {

/// Object ids of one file instance (a scene, or one copy of a prefab).
using IdMap = std::unordered_map<std::string, GameObject*>;

struct ReadContext {
    const std::string& file;       // names the file in errors
    /// Names the object in errors; only called when there is one (labels cost time).
    std::function<std::string()> object;
    const IdMap* ids = nullptr;    // null where object references cannot be used (assets)
    AssetDatabase* assets = nullptr;
    std::vector<LoadError>* errors = nullptr;

    std::string Object() const { return object ? object() : std::string(); }
};

class FieldReader final : public Reflector {
public:
    explicit FieldReader(const ReadContext& context);
    ~FieldReader() override;
    FieldReader(const FieldReader&) = delete;
    FieldReader& operator=(const FieldReader&) = delete;
    Pass Direction() const override { return Pass::Read; }

    /// Reads the object `fields` into what `visit` walks. Field paths in errors start
    /// with `label`; keys in `reserved` belong to the caller and are skipped.
    void Read(const Json& fields, const std::string& label, const std::function<void(Reflector&)>& visit,
              std::initializer_list<const char*> reserved = {});

    void Bool(const char* n, bool& v) override;
    void Int(const char* n, int32_t& v) override;
    void Int64(const char* n, int64_t& v) override;
    void Float(const char* n, float& v) override;
    void Double(const char* n, double& v) override;
    void String(const char* n, std::string& v) override;
    void Vec2(const char* n, Vector2& v) override;
    void Vec3(const char* n, Vector3& v) override;
    void Vec4(const char* n, Vector4& v) override;
    void Quat(const char* n, Quaternion& v) override;
    void Colour(const char* n, Color& v) override;
    void Layers(const char* n, LayerMask& v) override;
    void Enum(const char* n, int32_t& v, const EnumInfo& info) override;
    void List(const char* n, ListAccess& access) override;
    void Record(const char* n, const std::function<void(Reflector&)>& visit) override;
    void Reference(const char* n, RefAccess& access) override;
    void AssetRef(const char* n, AssetAccess& access) override;
    void EventField(const char* n, EventBase& ev) override;

private:
    // One key of an object being read. Keys are matched against field names here rather
    // than looked up in the JSON: an object names a few of the many fields a type visits.
    struct Key {
        const std::string* name;
        const Json* value;
        bool used;
    };
    // An object being read, or one value of a list. Its place in error paths is kept as its
    // parts and spelled out only for an error.
    struct Frame {
        const Json* object = nullptr;   // an object whose keys are fields
        const Json* single = nullptr;   // or one value (a list element)
        bool singleTaken = false;
        size_t keysBegin = 0;           // this object's keys in `keys`
        const std::string* label = nullptr;  // the part named by the caller of Read
        const char* field = nullptr;    // the field holding this object or list
        size_t index = 0;               // a list element's index
    };
    const Json* Take(const char* name);
    void Error(const char* name, const std::string& message);
    std::string Path(const char* name) const;
    void PushObject(const Json& object, const std::string* label, const char* field,
                    std::initializer_list<const char*> reserved);
    void PopObject();
    bool Numbers(const char* name, const Json& v, size_t minCount, size_t maxCount, float* out, size_t& count,
                 const char* what);
    bool ToInt64(const char* name, const Json& v, int64_t lo, int64_t hi, int64_t& out);

    ReadContext ctx;
    std::vector<Frame> frames;
    std::vector<Key> keys;
};

/// Readable name of a C++ type for messages ("VantorGame::Levels::LevelPath").
std::string TypeLabel(const std::type_info& type);

}  // namespace engine::data
