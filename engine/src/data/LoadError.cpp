#include "engine/data/LoadError.h"

namespace engine {

std::string LoadError::ToString() const {
    std::string out = file.empty() ? std::string("<data>") : file;
    if (line > 0) out += ":" + std::to_string(line) + ":" + std::to_string(column);
    if (!object.empty()) out += ": " + object;
    if (!field.empty()) out += ": " + field;
    out += ": " + message;
    return out;
}

std::string ToString(const std::vector<LoadError>& errors) {
    std::string out;
    for (auto& e : errors) {
        out += e.ToString();
        out += '\n';
    }
    return out;
}

}  // namespace engine
