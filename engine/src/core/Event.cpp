/*
 * Resolves a stored event call by name and runs it on a live component. InvokePersistentCall walks
 * the target's components, and FindBindableMethod has each candidate reflect itself into a
 * MethodFinder that picks out the wanted entry. A call that finds no target or no method ends in a
 * logged error.
 */
#include "engine/core/Event.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflect.h"

namespace engine {
namespace {

// Finds a bindable method by name on a component.
class MethodFinder final : public Reflector {
public:
    explicit MethodFinder(const std::string& n) : name(n) {}
    void MethodEntry(const char* n, const MethodInfo& info) override {
        if (!found && name == n) {
            found = true;
            method = info;
        }
    }
    // Borrowed, so the string must outlive the finder.
    const std::string& name;
    bool found = false;
    MethodInfo method;
};

}  // namespace

// Writes to out only on a match; the first entry with that name wins.
bool FindBindableMethod(Component& c, const std::string& method, MethodInfo& out) {
    MethodFinder finder(method);
    c.Reflect(finder);
    if (finder.found) out = finder.method;
    return finder.found;
}

void InvokePersistentCall(const PersistentCall& call, const Argument& dynamicArg) {
    GameObject* target = call.target.Get();
    if (!target) {
        Log::Error("event call " + call.component + "." + call.method + ": target object is " +
                   (call.target.IsGone() ? "destroyed" : "not set"));
        return;
    }
    for (auto& c : target->Components()) {
        if (c->IsDestroying()) continue;
        if (!call.component.empty() && c->TypeName() != call.component) continue;
        MethodInfo info;
        // A matching type without the method doesn't end the search; a later component may have
        // it.
        if (!FindBindableMethod(*c, call.method, info)) continue;
        // Monostate means no argument was stored, so the one raised with the event is used.
        const Argument& arg = std::holds_alternative<std::monostate>(call.argument) ? dynamicArg : call.argument;
        info.invoke(*c, arg);
        return;
    }
    Log::Error("event call on '" + target->name + "': no component " +
               (call.component.empty() ? std::string("with") : "'" + call.component + "' with") + " method '" +
               call.method + "'");
}

}  // namespace engine
