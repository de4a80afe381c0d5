/*
 * Turns load errors into text, one line each, leaving out the parts an error does not have.
 */
#include "engine/data/LoadError.h"

#include <string_view>

namespace engine {

std::string LoadError::ToString() const {
    // Appends only: g++ 12 warns falsely (-Wrestrict) on `"literal" + std::string` here.
    std::string out;
    out.append(file.empty() ? std::string_view("<data>") : std::string_view(file));
    if (line > 0) {
        out.append(":").append(std::to_string(line));
        out.append(":").append(std::to_string(column));
    }
    if (!object.empty()) out.append(": ").append(object);
    if (!field.empty()) out.append(": ").append(field);
    out.append(": ").append(message);
    return out;
}

std::string ToString(const std::vector<LoadError>& errors) {
    std::string out;
    for (auto& e : errors) {
        out += e.ToString();
        // The last error ends in a newline too; an empty list gives an empty string.
        out += '\n';
    }
    return out;
}

}  // namespace engine
