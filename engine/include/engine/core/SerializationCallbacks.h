#pragma once
// Notifications for a record whose stored form differs from its run-time form.
namespace engine {

/// A record that rebuilds itself around data writing and reading (a map kept as two arrays).
class ISerializationCallbackReceiver {
public:
    virtual ~ISerializationCallbackReceiver() = default;
    /// Before its fields are written (the asset writer, or the source of a copy).
    virtual void OnBeforeSerialize() = 0;
    /// After its fields were read (the asset reader, or the target of a copy).
    virtual void OnAfterDeserialize() = 0;
};

}  // namespace engine
