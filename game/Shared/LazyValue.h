#pragma once
// A value whose initialiser runs on first read, so components can defer work that
// needs their siblings set up (hit points, levels, guard positions).
#include <functional>
#include <utility>

namespace Tarnix::Shared {

template <class T>
class LazyValue {
public:
    using Initializer = std::function<T()>;

    LazyValue() = default;
    explicit LazyValue(Initializer init) : _initializer(std::move(init)) {}

    /// Reads the value, running the initialiser first if it has not run.
    const T& value() {
        ForceInit();
        return _value;
    }
    /// Stores a value; the initialiser will never run after this.
    void SetValue(T v) {
        _value = std::move(v);
        _initialized = true;
    }
    /// Runs the initialiser once if no value has been read or stored yet.
    void ForceInit() {
        if (_initialized) return;
        _initialized = true;  // before the call: an initialiser that reads back sees the default
        if (_initializer) _value = _initializer();
    }
    bool IsInitialized() const { return _initialized; }
    /// The value as it stands, without running the initialiser (the default until then).
    const T& Peek() const { return _value; }

private:
    T _value{};
    bool _initialized = false;
    Initializer _initializer;
};

}  // namespace Tarnix::Shared
