/*
 * Fills the fields of engine objects from parsed JSON. Read opens an object and runs a visitor,
 * which names the fields it has; the method for a field's type takes the matching JSON value,
 * checks it and stores it, and nested records and lists come back into the same reader. A stack of
 * frames follows the nesting and gives both the keys to search and the path shown in errors.
 * Faults go into the context's error list and reading goes on, so one pass can report many. Keys
 * that no field asked for are reported when their object closes.
 */
#include "FieldReader.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "engine/core/ComponentRegistry.h"
#include "engine/core/Layers.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Prefab.h"

namespace engine::data {

std::string TypeLabel(const std::type_info& type) {
    int status = 0;
    // The demangled text is allocated with malloc and belongs to the caller, hence the free below,
    // which also accepts null. If demangling fails, the raw type name is used.
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    return out;
}

namespace {

// A copy of a template makes a reader for each of its components: the readers' working
// lists are handed from one to the next on the thread instead of allocated for each.
template <class T>
std::vector<T>& Spare() {
    thread_local std::vector<T> spare;
    return spare;
}

}  // namespace

FieldReader::FieldReader(const ReadContext& context) : ctx(context) {
    // The swap leaves an empty list as the spare, so a second reader made on this thread meanwhile
    // gets lists of its own instead of sharing these.
    frames.swap(Spare<Frame>());
    keys.swap(Spare<Key>());
    // Room for a component's fields and records without growing.
    if (frames.capacity() < 8) frames.reserve(8);
    if (keys.capacity() < 16) keys.reserve(16);
}

FieldReader::~FieldReader() {
    // A reader made while another was reading (a setter building a copy) finds none spare.
    if (Spare<Frame>().capacity() < frames.capacity()) {
        // Cleared before the swap because the constructor takes the spare as it is: the next
        // reader must find no entries, just the capacity. The larger of the two buffers is kept,
        // and the smaller is freed with this reader.
        frames.clear();
        frames.swap(Spare<Frame>());
    }
    if (Spare<Key>().capacity() < keys.capacity()) {
        keys.clear();
        keys.swap(Spare<Key>());
    }
}

// Runs the visitor on one object with a frame open around it. The frame keeps a pointer to the
// label, not a copy, so the label has to outlive the visit. If the value is not an object, the
// visitor does not run and the target keeps its values.
void FieldReader::Read(const Json& fields, const std::string& label, const std::function<void(Reflector&)>& visit,
                       std::initializer_list<const char*> reserved) {
    if (!fields.is_object()) {
        ctx.errors->push_back({ctx.file, 0, 0, ctx.Object(), label, "expected an object, got " + Describe(fields)});
        return;
    }
    PushObject(fields, &label, nullptr, reserved);
    visit(*this);
    PopObject();
}

// Opens a frame for an object and lists its keys. All open objects share the one key list, and a
// frame notes where its part begins: with 3 keys in the outer object, a nested record starts at 3,
// and closing it cuts the list back to 3. The entries point into the JSON, which must stay alive
// and unchanged until the frame is closed.
void FieldReader::PushObject(const Json& object, const std::string* label, const char* field,
                             std::initializer_list<const char*> reserved) {
    Frame f;
    f.object = &object;
    f.label = label;
    f.field = field;
    f.keysBegin = keys.size();
    // The caller's keys ("type" of a component entry) are never read as fields, even by a
    // type that has a field of that name (an Image's "type"): they are left out as used.
    for (auto it = object.begin(); it != object.end(); ++it) {
        const char* key = it.key().c_str();
        bool callers = false;
        for (const char* r : reserved) callers = callers || (key[0] == r[0] && std::strcmp(key, r) == 0);
        if (!callers) keys.push_back({&it.key(), &*it, false});
    }
    frames.push_back(f);
}

void FieldReader::PopObject() {
    const Frame& f = frames.back();
    // This has to run while the frame is still on the stack, since Error builds the path from the
    // open frames.
    for (size_t i = f.keysBegin; i < keys.size(); ++i)
        if (!keys[i].used) Error(keys[i].name->c_str(), "unknown field '" + *keys[i].name + "'");
    keys.resize(f.keysBegin);
    frames.pop_back();
}

// Finds the JSON value for a field and marks its key as used, so that PopObject does not report
// it. Null means the JSON says nothing about the field, and the readers then leave the target as
// it was. The search covers the innermost object, so a key of an outer object is not picked up by
// a nested record.
const Json* FieldReader::Take(const char* name) {
    if (frames.empty()) return nullptr;
    Frame& f = frames.back();
    // A list element has no key, so the name is ignored and the element goes to the first read.
    // Later reads in the same frame get null.
    if (f.single) {
        if (f.singleTaken) return nullptr;
        f.singleTaken = true;
        return f.single;
    }
    for (size_t i = f.keysBegin; i < keys.size(); ++i) {
        Key& k = keys[i];
        const char* key = k.name->c_str();
        if (key[0] != name[0] || std::strcmp(key, name) != 0) continue;
        k.used = true;
        return k.value;
    }
    return nullptr;
}

// Builds the place of a fault from the open frames. With the label "Spawner", element 2 of the
// list "waves" and its field "count", the frames add "Spawner", ".waves[2]" and nothing for the
// element's own record, then the name adds ".count": "Spawner.waves[2].count". A list within a
// list gives "grid[1][0]".
std::string FieldReader::Path(const char* name) const {
    std::string p;
    for (size_t i = 0; i < frames.size(); ++i) {
        const Frame& f = frames[i];
        // A named object or list below an object is ".name"; below a list element it
        // takes the element's place.
        const bool named = f.field && *f.field && i > 0 && !frames[i - 1].single;
        if (f.label) p += *f.label;
        if (named) p.append(".").append(f.field);
        if (f.single) p.append("[").append(std::to_string(f.index)).append("]");
    }
    // Inside a list element the name is left out, because the index already says which value is
    // meant.
    if (!frames.empty() && !frames.back().single && name && *name) {
        if (!p.empty()) p += '.';
        p += name;
    }
    // With an empty label the first named frame would leave a dot at the front.
    if (!p.empty() && p[0] == '.') p.erase(0, 1);
    return p;
}

// Returns void, so the readers can report and leave in one statement.
void FieldReader::Error(const char* name, const std::string& message) {
    ctx.errors->push_back({ctx.file, 0, 0, ctx.Object(), Path(name), message});
}

// Reads a whole number between lo and hi. The unsigned branch does not compare with lo, so lo must
// be zero or less and hi must not be negative, as in the calls below. On failure out may already
// have been written, so its value counts only after a true result.
bool FieldReader::ToInt64(const char* name, const Json& v, int64_t lo, int64_t hi, int64_t& out) {
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        // Compared as unsigned before the conversion: a number above the int64_t maximum would
        // otherwise turn negative and seem to be in range.
        if (u > uint64_t(hi)) {
            Error(name, "number " + v.dump() + " is out of range");
            return false;
        }
        out = int64_t(u);
        return true;
    }
    if (v.is_number_integer()) {
        out = v.get<int64_t>();
    } else if (v.is_number_float()) {
        double d = v.get<double>();
        if (d != double(int64_t(d))) {
            Error(name, "expected a whole number, got " + Describe(v));
            return false;
        }
        out = int64_t(d);
    } else {
        Error(name, "expected a whole number, got " + Describe(v));
        return false;
    }
    if (out < lo || out > hi) {
        Error(name, "number " + v.dump() + " is out of range");
        return false;
    }
    return true;
}

// Reads an array of minCount to maxCount numbers into out, which needs room for maxCount. The
// elements are checked before the first is written, so a refused array leaves out untouched. The
// count tells a caller that allows several lengths which one it got.
bool FieldReader::Numbers(const char* name, const Json& v, size_t minCount, size_t maxCount, float* out,
                          size_t& count, const char* what) {
    bool ok = v.is_array() && v.size() >= minCount && v.size() <= maxCount;
    if (ok)
        for (auto& e : v) ok = ok && e.is_number();
    if (!ok) {
        Error(name, std::string("expected ") + what + ", got " + Describe(v));
        return false;
    }
    count = v.size();
    for (size_t i = 0; i < count; ++i) out[i] = v[i].get<float>();
    return true;
}

// The simple readers share one rule: a missing key leaves the target unchanged without an error,
// and a value of the wrong type leaves it unchanged with one. Defaults set before reading
// therefore survive.
void FieldReader::Bool(const char* n, bool& v) {
    const Json* j = Take(n);
    if (!j) return;
    if (!j->is_boolean()) return Error(n, "expected true or false, got " + Describe(*j));
    v = j->get<bool>();
}

void FieldReader::Int(const char* n, int32_t& v) {
    const Json* j = Take(n);
    int64_t out;
    // The number goes through a local, since ToInt64 can write a value that it then refuses as out
    // of range. The limits make the narrowing lossless.
    if (j && ToInt64(n, *j, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), out))
        v = int32_t(out);
}

void FieldReader::Int64(const char* n, int64_t& v) {
    const Json* j = Take(n);
    int64_t out;
    if (j && ToInt64(n, *j, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max(), out)) v = out;
}

void FieldReader::Float(const char* n, float& v) {
    const Json* j = Take(n);
    if (!j) return;
    if (!j->is_number()) return Error(n, "expected a number, got " + Describe(*j));
    v = j->get<float>();
}

void FieldReader::Double(const char* n, double& v) {
    const Json* j = Take(n);
    if (!j) return;
    if (!j->is_number()) return Error(n, "expected a number, got " + Describe(*j));
    v = j->get<double>();
}

void FieldReader::String(const char* n, std::string& v) {
    const Json* j = Take(n);
    if (!j) return;
    if (!j->is_string()) return Error(n, "expected a string, got " + Describe(*j));
    v = j->get<std::string>();
}

void FieldReader::Vec2(const char* n, Vector2& v) {
    const Json* j = Take(n);
    float f[2];
    size_t c;
    if (j && Numbers(n, *j, 2, 2, f, c, "[x, y]")) v = Vector2(f[0], f[1]);
}

void FieldReader::Vec3(const char* n, Vector3& v) {
    const Json* j = Take(n);
    float f[3];
    size_t c;
    if (j && Numbers(n, *j, 3, 3, f, c, "[x, y, z]")) v = Vector3(f[0], f[1], f[2]);
}

void FieldReader::Vec4(const char* n, Vector4& v) {
    const Json* j = Take(n);
    float f[4];
    size_t c;
    if (j && Numbers(n, *j, 4, 4, f, c, "[x, y, z, w]")) v = Vector4(f[0], f[1], f[2], f[3]);
}

// The length of the array picks the form: three numbers are Euler angles in degrees, four are the
// quaternion's own parts.
void FieldReader::Quat(const char* n, Quaternion& v) {
    const Json* j = Take(n);
    float f[4];
    size_t c;
    if (!j || !Numbers(n, *j, 3, 4, f, c, "Euler degrees [x, y, z] or a quaternion [x, y, z, w]")) return;
    if (c == 3) {
        v = math::Euler(f[0], f[1], f[2]);
        return;
    }
    Quaternion q;
    // Set by member name, so the file's x, y, z, w order does not depend on the order of the
    // constructor's arguments.
    q.x = f[0];
    q.y = f[1];
    q.z = f[2];
    q.w = f[3];
    // Normalising divides by the length, so a quaternion close to zero is refused first. Other
    // lengths are accepted and scaled: [0, 0, 0, 2] becomes [0, 0, 0, 1].
    if (glm::length(q) < 1e-6f) return Error(n, "quaternion has zero length");
    v = glm::normalize(q);
}

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Turns pairs of hex digits into channels from 0 to 1. "#FF8000" runs the loop three times and
// gives 1, 128/255 (about 0.5) and 0, while alpha keeps its preset 1; the nine-character form runs
// it a fourth time for alpha. The colour is written at the end, so a bad digit leaves it as it
// was.
bool ParseHexColour(const std::string& s, Color& out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float ch[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = HexDigit(s[1 + i * 2]), lo = HexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        ch[i] = float(hi * 16 + lo) / 255.0f;
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

}  // namespace

void FieldReader::Colour(const char* n, Color& v) {
    const Json* j = Take(n);
    if (!j) return;
    if (j->is_string()) {
        if (!ParseHexColour(j->get<std::string>(), v))
            Error(n, "expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got " + Describe(*j));
        return;
    }
    // Preset to 1 so that an array of three numbers gives an opaque colour. Numbers in an array
    // are taken as they are, without clamping to 0 to 1.
    float f[4] = {1, 1, 1, 1};
    size_t c;
    if (Numbers(n, *j, 3, 4, f, c, "a colour [r, g, b], [r, g, b, a] or \"#RRGGBB\"")) v = Color(f[0], f[1], f[2], f[3]);
}

void FieldReader::Layers(const char* n, LayerMask& v) {
    const Json* j = Take(n);
    if (!j) return;
    if (j->is_array()) {
        // Gathered in a local so that an unknown name leaves the old mask in place. Layers 0 and 5
        // give 1 | 32 = 33, and an empty array gives a mask of 0.
        uint32_t mask = 0;
        for (auto& e : *j) {
            if (!e.is_string()) return Error(n, "expected layer names, got " + Describe(e));
            int layer = engine::Layers::NameToLayer(e.get<std::string>());
            if (layer < 0) return Error(n, "unknown layer '" + e.get<std::string>() + "'");
            mask |= 1u << layer;
        }
        v = LayerMask(int32_t(mask));
        return;
    }
    int64_t out;
    if (j->is_number()) {
        // The range spans signed and unsigned 32-bit values, so a full mask can be written as -1
        // or as 4294967295. Both end up as the same 32 bits.
        if (ToInt64(n, *j, std::numeric_limits<int32_t>::min(), std::numeric_limits<uint32_t>::max(), out))
            v = LayerMask(int32_t(uint32_t(out)));
        return;
    }
    Error(n, "expected a layer mask (a number or an array of layer names), got " + Describe(*j));
}

// Accepts a member name or its number. A name's value is its position plus info.first, so names
// must stand for consecutive values: with first = 1, the third name gives 3. A number is checked
// against the 32-bit range but not against the known members.
void FieldReader::Enum(const char* n, int32_t& v, const EnumInfo& info) {
    const Json* j = Take(n);
    if (!j) return;
    if (j->is_string()) {
        const std::string& s = j->get_ref<const std::string&>();
        for (size_t i = 0; i < info.names.size(); ++i) {
            if (info.names[i] == s) {
                v = info.first + int32_t(i);
                return;
            }
        }
        std::string known;
        for (auto& name : info.names) known += (known.empty() ? "" : ", ") + name;
        return Error(n, "unknown value '" + s + "'" + (known.empty() ? " (this field takes numbers)" : " (one of: " + known + ")"));
    }
    int64_t out;
    if (j->is_number()) {
        if (ToInt64(n, *j, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), out))
            v = int32_t(out);
        return;
    }
    Error(n, "expected a member name or a number, got " + Describe(*j));
}

// Resizes the target to the array's length, then reads the elements in place. For each one a frame
// holding that single value is opened, and Element calls back into this reader, where Take hands
// the value out. A faulty element is reported with its index and the rest are still read, so the
// list keeps its full length.
void FieldReader::List(const char* n, ListAccess& access) {
    const Json* j = Take(n);
    if (!j) return;
    if (!j->is_array()) return Error(n, "expected an array, got " + Describe(*j));
    access.Resize(j->size());
    for (size_t i = 0; i < j->size(); ++i) {
        Frame f;
        f.single = &(*j)[i];
        f.field = n;
        f.index = i;
        f.keysBegin = keys.size();
        frames.push_back(f);
        access.Element(*this, i);
        frames.pop_back();
    }
}

// Reads a nested object with the same steps as Read, but under a field name instead of a label.
// The frame keeps the pointer n, which must stay valid until the visit ends.
void FieldReader::Record(const char* n, const std::function<void(Reflector&)>& visit) {
    const Json* j = Take(n);
    if (!j) return;
    if (!j->is_object()) return Error(n, "expected an object, got " + Describe(*j));
    PushObject(*j, nullptr, n, {});
    visit(*this);
    PopObject();
}

// Links a field to an object, or to one of its components, by id. The id is looked up right away,
// so the target must already be in ctx.ids, and a named component must already be on it. Null
// clears the field, whereas a missing key leaves it alone.
void FieldReader::Reference(const char* n, RefAccess& access) {
    const Json* j = Take(n);
    if (!j) return;
    if (j->is_null()) {
        access.Clear();
        return;
    }
    if (!j->is_object() || !j->contains("ref") || !(*j)["ref"].is_string()) {
        return Error(n, "expected a reference {\"ref\": \"objectId\"}, got " + Describe(*j));
    }
    for (auto& [key, value] : j->items())
        if (key != "ref" && key != "component") return Error(n, "unknown key '" + key + "' in a reference");
    const std::string& id = (*j)["ref"].get_ref<const std::string&>();
    if (!ctx.ids) return Error(n, "object references cannot be used here (reference to '" + id + "')");
    auto it = ctx.ids->find(id);
    if (it == ctx.ids->end()) return Error(n, "unresolved reference: no object with id '" + id + "' in " + ctx.file);
    GameObject* go = it->second;
    auto comp = j->find("component");
    if (comp != j->end()) {
        if (!comp->is_string()) return Error(n, "expected a component type name, got " + Describe(*comp));
        const std::string& type = comp->get_ref<const std::string&>();
        // Asked before the search, so a misspelt type gets a different message from a known type
        // that this object lacks.
        if (!ctx.assets->Components().Has(type)) return Error(n, "unknown component type '" + type + "'");
        Component* found = nullptr;
        // The type name must match exactly. If the object has several components of that type, the
        // first is taken.
        for (auto& c : go->Components())
            if (c->TypeName() == type) {
                found = c.get();
                break;
            }
        if (!found) return Error(n, "unresolved reference: object '" + id + "' has no component '" + type + "'");
        // Set decides whether the component suits the field's type; a false result becomes an
        // error that names the type the field holds.
        if (!access.Set(found))
            Error(n, "component '" + type + "' does not fit this field (it holds " + TypeLabel(access.TargetType()) + ")");
        return;
    }
    if (!access.Set(go))
        Error(n, "unresolved reference: object '" + id + "' has no " + TypeLabel(access.TargetType()) + " component");
}

// Loads the asset a path names and hands it to the field. The two keys differ in one check:
// "prefab" demands that the loaded asset is a Prefab, while "asset" leaves the choice of type to
// the field.
void FieldReader::AssetRef(const char* n, AssetAccess& access) {
    const Json* j = Take(n);
    if (!j) return;
    if (j->is_null()) {
        access.Set(nullptr);
        return;
    }
    const bool isPrefab = j->is_object() && j->contains("prefab");
    const char* key = isPrefab ? "prefab" : "asset";
    // The size test refuses an object with both keys or with any extra one, so key is the sole
    // entry from here on.
    if (!j->is_object() || j->size() != 1 || !j->contains(key) || !(*j)[key].is_string()) {
        return Error(n, "expected {\"asset\": \"path\"} or {\"prefab\": \"path\"}, got " +
                            (j->is_object() ? j->dump() : Describe(*j)));
    }
    const std::string& path = (*j)[key].get_ref<const std::string&>();
    if (std::string why; ctx.assets->RefusesPath(path, &why)) return Error(n, std::string(key) + " refused: " + why);
    // Kept apart from the main list because an empty list after a failed load means that no file
    // was found. If there are errors, they are passed on first, and then one more names the field
    // that asked for the asset.
    std::vector<LoadError> assetErrors;
    std::shared_ptr<Asset> asset = ctx.assets->Load(path, &assetErrors);
    if (!asset) {
        ctx.errors->insert(ctx.errors->end(), assetErrors.begin(), assetErrors.end());
        if (assetErrors.empty())
            return Error(n, std::string("unresolved ") + key + ": no asset file '" + path +
                                "' below Resources/ or the assets folder");
        return Error(n, std::string(key) + " '" + path + "' could not be loaded");
    }
    if (isPrefab && !std::dynamic_pointer_cast<Prefab>(asset))
        return Error(n, "'" + path + "' is a " + ctx.assets->TypeNameOf(*asset) + ", not a Prefab");
    if (!access.Set(asset))
        Error(n, "asset '" + path + "' is a " + ctx.assets->TypeNameOf(*asset) + "; this field holds " +
                     TypeLabel(access.TargetType()));
}

namespace {

// Checks an event argument against the method's parameter and writes out when it fits. Int is
// stricter here than an int field: 3.0 is refused, though ToInt64 would take it. Float accepts
// both 3 and 3.5. With None no value fits, so giving an argument to a method without a parameter
// is an error.
bool ArgumentFits(MethodInfo::Param p, const Json& arg, Argument& out) {
    switch (p) {
        case MethodInfo::Param::None: return false;
        case MethodInfo::Param::Bool:
            if (!arg.is_boolean()) return false;
            out = arg.get<bool>();
            return true;
        case MethodInfo::Param::Int:
            if (!arg.is_number_integer()) return false;
            if (arg.get<int64_t>() < std::numeric_limits<int32_t>::min() ||
                arg.get<int64_t>() > std::numeric_limits<int32_t>::max())
                return false;
            out = arg.get<int32_t>();
            return true;
        case MethodInfo::Param::Float:
            if (!arg.is_number()) return false;
            out = arg.get<float>();
            return true;
        case MethodInfo::Param::String:
            if (!arg.is_string()) return false;
            out = arg.get<std::string>();
            return true;
    }
    return false;
}

const char* ParamName(MethodInfo::Param p) {
    switch (p) {
        case MethodInfo::Param::None: return "no argument";
        case MethodInfo::Param::Bool: return "a bool";
        case MethodInfo::Param::Int: return "a whole number";
        case MethodInfo::Param::Float: return "a number";
        case MethodInfo::Param::String: return "a string";
    }
    return "?";
}

}  // namespace

// Reads the list of calls an event makes. The calls are resolved into a local list that replaces
// the old one at the end, so a faulty call is reported and left out while the good ones around it
// are kept in order. Null empties the list; a value that is not an array leaves it unchanged.
void FieldReader::EventField(const char* n, EventBase& ev) {
    const Json* j = Take(n);
    if (!j) return;
    if (j->is_null()) {
        ev.persistentCalls.clear();
        return;
    }
    if (!j->is_array()) return Error(n, "expected an array of calls, got " + Describe(*j));
    std::vector<PersistentCall> calls;
    // No frame is opened for a call, so its index is added to this path by hand, as in
    // "onClick[2]".
    std::string base = Path(n);
    for (size_t i = 0; i < j->size(); ++i) {
        const Json& e = (*j)[i];
        auto fail = [&](const std::string& msg) {
            ctx.errors->push_back({ctx.file, 0, 0, ctx.Object(), base + "[" + std::to_string(i) + "]", msg});
        };
        if (!e.is_object()) {
            fail("expected a call {\"target\", \"method\"}, got " + Describe(e));
            continue;
        }
        // Unknown keys do not end the checks at once: the other keys are still looked at, and the
        // call is dropped after that, so one pass can report both kinds of fault.
        bool bad = false;
        for (auto& [key, value] : e.items())
            if (key != "target" && key != "component" && key != "method" && key != "arg") {
                fail("unknown field '" + key + "' in a call");
                bad = true;
            }
        auto target = e.find("target");
        auto method = e.find("method");
        auto comp = e.find("component");
        if (target == e.end() || !target->is_string()) {
            fail("a call needs \"target\": an object id");
            continue;
        }
        if (method == e.end() || !method->is_string()) {
            fail("a call needs \"method\": a method name");
            continue;
        }
        if (comp != e.end() && !comp->is_string()) {
            fail("expected a component type name, got " + Describe(*comp));
            continue;
        }
        if (bad) continue;
        const std::string& id = target->get_ref<const std::string&>();
        if (!ctx.ids) {
            fail("event calls cannot be used here");
            continue;
        }
        auto it = ctx.ids->find(id);
        if (it == ctx.ids->end()) {
            fail("unresolved reference: no object with id '" + id + "' in " + ctx.file);
            continue;
        }
        PersistentCall call;
        call.target.Reset(it->second);
        call.method = method->get<std::string>();
        if (comp != e.end()) {
            call.component = comp->get<std::string>();
            if (!ctx.assets->Components().Has(call.component)) {
                fail("unknown component type '" + call.component + "'");
                continue;
            }
        }
        // The same lookup InvokePersistentCall does, so a call that loads also runs.
        MethodInfo info;
        // Without a component name any component may supply the method, so hasComponent starts
        // true. An object with no components then gets the message about the missing method, not
        // one about a component with an empty name.
        bool found = false, hasComponent = call.component.empty();
        for (auto& c : it->second->Components()) {
            if (!call.component.empty() && c->TypeName() != call.component) continue;
            hasComponent = true;
            // The first match in component order wins and fills info, whose param is needed below
            // to check the argument. A component of the right type without the method does not end
            // the search.
            if (FindBindableMethod(*c, call.method, info)) {
                found = true;
                break;
            }
        }
        if (!hasComponent) {
            fail("object '" + id + "' has no component '" + call.component + "'");
            continue;
        }
        if (!found) {
            fail("no bindable method '" + call.method + "' on " +
                 (call.component.empty() ? "object '" + id + "'" : "'" + call.component + "' of object '" + id + "'"));
            continue;
        }
        auto arg = e.find("arg");
        // The argument is optional: without "arg" the call is added with the argument it was
        // constructed with.
        if (arg != e.end()) {
            if (!ArgumentFits(info.param, *arg, call.argument)) {
                fail("method '" + call.method + "' takes " + ParamName(info.param) + ", got " + Describe(*arg));
                continue;
            }
        }
        calls.push_back(std::move(call));
    }
    ev.persistentCalls = std::move(calls);
}

}  // namespace engine::data
