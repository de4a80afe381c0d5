#pragma once
// A problem found in a data file, with the place a designer needs to fix it.
#include <string>
#include <vector>

namespace engine {

struct LoadError {
    /// File below the assets folder ("scenes/Level 1.json"), or a name given by the caller.
    std::string file;
    /// 1-based position in the file, for JSON syntax errors; 0 when not known.
    int line = 0;
    int column = 0;
    /// Object path and id ("object 'Root/Door' (id \"door\")"), empty for file-level problems.
    std::string object;
    /// Component type and field path ("Test.Mover.speed"), empty when not about one field.
    std::string field;
    std::string message;

    /// "file:line:column: object: field: message", leaving out the parts that are empty.
    std::string ToString() const;
};

/// Every error on its own line.
std::string ToString(const std::vector<LoadError>& errors);

}  // namespace engine
