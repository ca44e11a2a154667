/*
 * Parses JSON text, turning exceptions into an empty result and a message, and supplies the float
 * and message helpers behind the header's templates.
 */
#include "platform/core/Json.h"

#include <cmath>

#include "platform/core/FloatText.h"

namespace rg {

std::optional<nlohmann::ordered_json> Json::Parse(std::string_view text, std::string* error) {
    try {
        return nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const std::exception& e) {
        if (error) *error = Reason(e);
    }
    return std::nullopt;
}

double Json::ShortestDouble(float value) {
    if (!std::isfinite(value)) return value;
    // For 0.1f the text is "0.1", and the double read from it is written as 0.1 again.
    return FloatText::Parse(FloatText::Shortest(value)).value_or(value);
}

std::string Json::Reason(const std::exception& e) {
    std::string s = e.what();
    // Messages of other exceptions, RecordError included, pass unchanged.
    if (dynamic_cast<const nlohmann::json::exception*>(&e) && !s.empty() && s[0] == '[') {
        const auto close = s.find("] ");
        if (close != std::string::npos) s.erase(0, close + 2);
    }
    return s;
}

}  // namespace rg
