#pragma once
// A typed asset loaded from data once and shared (items, stat tables, controllers...).
#include <string>

#include "engine/core/Object.h"

namespace engine {

class Reflector;

class Asset : public Object {
public:
    /// Path below the assets folder it was loaded from, without extension ("Items/Pistol 1").
    std::string path;
    /// The asset's own name (the file name without extension, unless the data sets one).
    std::string name;
    /// Declares the asset's designer fields.
    virtual void Reflect(Reflector& /*r*/) {}
    /// Called once after its fields are loaded.
    virtual void OnLoaded() {}
    /// Reads now whatever the asset would only read at first use (a picture's pixels), so
    /// validation finds a broken file; false when something did not read (logged).
    virtual bool CheckDeferredData() const { return true; }
};

}  // namespace engine
