/*
 * Parses a path such as a.list[0]["x.y"] into segments and follows them through a JSON document.
 * Each segment is either a name, with index -1, or an array index with an empty key, and Resolve
 * tells them apart by the index alone. Parse reports bad syntax with a message, while Resolve
 * answers nullopt when the document has no such place.
 */
#include "app/DumpPath.h"

#include <cctype>

namespace rg {

std::optional<DumpPath> DumpPath::Parse(std::string_view text, std::string& error) {
    DumpPath path;
    path._text = std::string(text);
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool expectName = true;  // at the start and after a '.'
    while (i < n) {
        char c = text[i];
        if (c == '[') {
            ++i;
            if (i < n && text[i] == '"') {
                // ["any key"] with \" and \\ escapes
                ++i;
                std::string key;
                bool closed = false;
                while (i < n) {
                    char k = text[i++];
                    if (k == '\\' && i < n) {
                        // A backslash takes the next character as it is, whichever it is, so \n
                        // gives a plain n and not a line break.
                        key += text[i++];
                    } else if (k == '"') {
                        closed = true;
                        break;
                    } else {
                        key += k;
                    }
                }
                // i is now just past the closing quote, where only the bracket may follow.
                if (!closed || i >= n || text[i] != ']') {
                    error = "unclosed [\"...\"] in path '" + path._text + "'";
                    return std::nullopt;
                }
                ++i;
                path._segments.push_back({std::move(key), -1});
            } else {
                std::size_t start = i;
                while (i < n && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
                // Nine digits at most keep stoll from overflowing. An empty [] and a negative
                // index fail here too, since only digits are read.
                if (i == start || i >= n || text[i] != ']' || i - start > 9) {
                    error = "expected an index like [0] in path '" + path._text + "'";
                    return std::nullopt;
                }
                path._segments.push_back({"", std::stoll(std::string(text.substr(start, i - start)))});
                ++i;
            }
            expectName = false;
        } else if (c == '.') {
            if (expectName) {
                error = "empty name in path '" + path._text + "'";
                return std::nullopt;
            }
            ++i;
            expectName = true;
            // Checked at once, because the loop would otherwise end without noticing the missing
            // name.
            if (i >= n) {
                error = "path '" + path._text + "' ends with '.'";
                return std::nullopt;
            }
        } else {
            // A bare name runs up to the next '.' or '[', so only text straight after a bracket,
            // as in [0]x, gets here.
            if (!expectName) {
                error = "expected '.' or '[' after ']' in path '" + path._text + "'";
                return std::nullopt;
            }
            std::size_t start = i;
            while (i < n && text[i] != '.' && text[i] != '[') {
                if (text[i] == ']') {
                    error = std::string("unexpected '") + text[i] + "' in path '" + path._text + "'";
                    return std::nullopt;
                }
                ++i;
            }
            path._segments.push_back({std::string(text.substr(start, i - start)), -1});
            expectName = false;
        }
    }
    if (path._segments.empty()) {
        error = "empty path";
        return std::nullopt;
    }
    return path;
}

std::optional<nlohmann::ordered_json> DumpPath::Resolve(const nlohmann::ordered_json& root) const {
    // Walks by pointer inside root, so nothing is copied before the result.
    const nlohmann::ordered_json* at = &root;
    for (std::size_t s = 0; s < _segments.size(); ++s) {
        const Segment& seg = _segments[s];
        const bool last = s + 1 == _segments.size();
        if (seg.index >= 0) {
            if (!at->is_array() || seg.index >= static_cast<long long>(at->size())) return std::nullopt;
            at = &(*at)[static_cast<std::size_t>(seg.index)];
            continue;
        }
        if (at->is_object()) {
            // Members are looked up before the length rule below, so an object's own "length"
            // member wins over its size.
            auto it = at->find(seg.key);
            if (it != at->end()) {
                at = &*it;
                continue;
            }
        }
        // As the last name, "length" gives the number of elements or members: for {"a":[1,2,3]},
        // a.length is 3. For a string it counts bytes, not characters.
        if (last && seg.key == "length") {
            if (at->is_array() || at->is_object()) return nlohmann::ordered_json(at->size());
            if (at->is_string()) return nlohmann::ordered_json(at->get_ref<const std::string&>().size());
        }
        return std::nullopt;
    }
    // A value that is JSON null comes back as a null value, which differs from the nullopt of a
    // path that leads nowhere.
    return *at;
}

}  // namespace rg
