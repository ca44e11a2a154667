/*
 * Gives loaders checked access to a parsed JSON document. A node pairs a pointer into the document
 * with the file name and the path that led to it, and indexing yields child nodes with longer
 * paths. Getters test the value behind the pointer, send a message to the shared DataReport when
 * it does not fit, and return a usable substitute so that reading goes on. A null pointer stands
 * for an absent value, and the silent flag stops a chain of lookups below a bad parent from
 * reporting again. The document and the report must outlive the nodes.
 */
#include "content/DataNode.h"

#include <cmath>
#include <sstream>

#include "content/DataReport.h"

namespace rg {

namespace {

// Stream formatting keeps six significant digits, so 0.01 prints as 0.01 and 1e15 as 1e+15.
std::string Num(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// An infinite bound is left out of the text: 0 to 1 gives " from 0 to 1", 1 to infinity gives " of
// at least 1", and no bounds give nothing.
std::string Range(double min, double max) {
    if (min == -DataNode::kInf && max == DataNode::kInf) return "";
    if (max == DataNode::kInf) return " of at least " + Num(min);
    if (min == -DataNode::kInf) return " of at most " + Num(max);
    return " from " + Num(min) + " to " + Num(max);
}

bool IsNumber(const nlohmann::json& v) {
    return v.is_number() && std::isfinite(v.get<double>());
}

bool IsCoordinate(const nlohmann::json& v) {
    return IsNumber(v) && std::fabs(v.get<double>()) <= DataNode::kMaxCoordinate;
}

}  // namespace

// Keeps the address of `root`, not a copy, so the caller must hold the parsed document while this
// node or a node taken from it is in use.
DataNode::DataNode(const nlohmann::json& root, std::string file, DataReport& report)
    : _value(&root), _file(std::move(file)), _report(&report) {}

DataNode::DataNode(const nlohmann::json* value, const std::string& file, std::string path, DataReport* report,
                   bool silent)
    : _value(value), _file(file), _path(std::move(path)), _report(report), _silent(silent) {}

// Strings are dumped with their quotes, so a message tells the string "5" from the integer 5.
std::string DataNode::Describe(const nlohmann::json& v) {
    switch (v.type()) {
        case nlohmann::json::value_t::null:
            return "null";
        case nlohmann::json::value_t::boolean:
            return "a boolean";
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return "the integer " + v.dump();
        case nlohmann::json::value_t::number_float:
            return "the number " + v.dump();
        case nlohmann::json::value_t::string:
            return "the string " + v.dump();
        case nlohmann::json::value_t::array:
            return "an array of " + std::to_string(v.size()) + " entries";
        case nlohmann::json::value_t::object:
            return "an object";
        default:
            return "a value of another kind";
    }
}

// The root has an empty path, so its members get no leading dot: "board", and below it
// "board.columns".
std::string DataNode::Child(const std::string& key) const {
    return _path.empty() ? key : _path + "." + key;
}

void DataNode::Error(const std::string& message) const {
    if (!_silent) _report->Error(_file, _path, message);
}

void DataNode::Expected(const std::string& what) const {
    if (_silent) return;
    if (!_value)
        Error("missing; expected " + what);
    else
        Error("expected " + what + ", found " + Describe(*_value));
}

// A member that is absent from a real object gives a missing node that still reports when a
// required getter reads it. When this node is no object, the fault is reported here and the child
// is silent, so board["columns"].Int() on a mistyped board yields one message, about the board.
DataNode DataNode::operator[](const std::string& key) const {
    if (!IsObject()) {
        Expected("an object");
        return DataNode(nullptr, _file, Child(key), _report, true);
    }
    auto it = _value->find(key);
    return DataNode(it == _value->end() ? nullptr : &*it, _file, Child(key), _report, false);
}

DataNode DataNode::operator[](std::size_t index) const {
    const std::string path = _path + "[" + std::to_string(index) + "]";
    if (!IsArray()) {
        Expected("an array");
        return DataNode(nullptr, _file, path, _report, true);
    }
    // Past the end the entry is simply missing; the complaint comes when a required getter reads
    // it.
    if (index >= _value->size()) return DataNode(nullptr, _file, path, _report, _silent);
    return DataNode(&(*_value)[index], _file, path, _report, false);
}

// A missing or mistyped array counts as empty, so a loop over its entries does not run.
std::size_t DataNode::size() const {
    return IsArray() ? _value->size() : 0;
}

bool DataNode::RequireObject() const {
    if (IsObject()) return true;
    Expected("an object");
    return false;
}

bool DataNode::RequireArray(std::size_t minSize, std::size_t maxSize) const {
    std::string what = "an array";
    if (minSize > 0 && maxSize != std::numeric_limits<std::size_t>::max())
        what += minSize == maxSize ? " of " + std::to_string(minSize) + " entries"
                                   : " of " + std::to_string(minSize) + " to " + std::to_string(maxSize) + " entries";
    else if (minSize > 0)
        what += " of at least " + std::to_string(minSize) + (minSize == 1 ? " entry" : " entries");
    if (!IsArray()) {
        Expected(what);
        return false;
    }
    if (_value->size() < minSize || _value->size() > maxSize) {
        Expected(what);
        return false;
    }
    return true;
}

// A number outside the range is reported and clamped to the nearer bound, so callers get a value
// within min..max either way.
double DataNode::Number(double min, double max) const {
    const std::string what = "a number" + Range(min, max);
    if (!_value || !IsNumber(*_value)) {
        Expected(what);
        // With no number at all the lower bound is preferred, then the upper: Number(0.01, 20) on
        // a missing field returns 0.01, and an unbounded call returns 0.
        return std::isfinite(min) ? min : (std::isfinite(max) ? max : 0);
    }
    const double v = _value->get<double>();
    if (v < min || v > max) {
        Expected(what);
        return v < min ? min : max;
    }
    return v;
}

// The int limits are turned into infinities so that Range leaves them out of the message. A value
// written as 3.0 is a float to the JSON reader and is refused.
int DataNode::Int(int min, int max) const {
    const std::string what = "an integer" + Range(min == std::numeric_limits<int>::min() ? -kInf : min,
                                                  max == std::numeric_limits<int>::max() ? kInf : max);
    if (!_value || !_value->is_number_integer()) {
        Expected(what);
        // Zero when the range allows it, otherwise the bound nearest to zero: 1..99 gives 1 and
        // 0..63 gives 0.
        return min > 0 ? min : (max < 0 ? max : 0);
    }
    const auto v = _value->get<long long>();
    if (v < min || v > max) {
        Expected(what);
        return v < min ? min : max;
    }
    return static_cast<int>(v);
}

// Returns an empty string after reporting, which callers use as the sign that the problem is
// already known.
std::string DataNode::String(bool nonEmpty) const {
    const std::string what = nonEmpty ? "a non-empty string" : "a string";
    if (!_value || !_value->is_string() || (nonEmpty && _value->get<std::string>().empty())) {
        Expected(what);
        return {};
    }
    return _value->get<std::string>();
}

bool DataNode::Bool() const {
    if (!_value || !_value->is_boolean()) {
        Expected("true or false");
        return false;
    }
    return _value->get<bool>();
}

Vector2 DataNode::Point() const {
    if (!_value || !_value->is_array() || _value->size() != 2 || !IsCoordinate((*_value)[0]) ||
        !IsCoordinate((*_value)[1])) {
        Expected("a point [x, y] of two numbers from -" + Num(kMaxCoordinate) + " to " + Num(kMaxCoordinate));
        return {};
    }
    return {(*_value)[0].get<float>(), (*_value)[1].get<float>()};
}

Vector3 DataNode::Vector() const {
    if (!_value || !_value->is_array() || _value->size() != 3 || !IsCoordinate((*_value)[0]) ||
        !IsCoordinate((*_value)[1]) || !IsCoordinate((*_value)[2])) {
        Expected("a vector [x, y, z] of three numbers from -" + Num(kMaxCoordinate) + " to " + Num(kMaxCoordinate));
        return {};
    }
    return {(*_value)[0].get<float>(), (*_value)[1].get<float>(), (*_value)[2].get<float>()};
}

// One bad component discards the whole colour in favour of white, so a half-read colour is never
// returned. Alpha stays 1 when three numbers are given.
Color DataNode::Colour() const {
    const std::string what = "a colour [r, g, b] or [r, g, b, a] of numbers from 0 to 1";
    if (!_value || !_value->is_array() || _value->size() < 3 || _value->size() > 4) {
        Expected(what);
        return Color::white();
    }
    float c[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < _value->size(); ++i) {
        const auto& v = (*_value)[i];
        if (!IsNumber(v) || v.get<double>() < 0 || v.get<double>() > 1) {
            Expected(what);
            return Color::white();
        }
        c[i] = v.get<float>();
    }
    return {c[0], c[1], c[2], c[3]};
}

// Words and number triples both end as a unit vector along one axis; anything else is reported and
// becomes right.
Vector3 DataNode::AxisDirection() const {
    const std::string what = "a direction: \"left\", \"right\", \"up\", \"down\" or an axis unit vector [x, y, z]";
    if (_value && _value->is_string()) {
        const std::string s = _value->get<std::string>();
        if (s == "left") return Vector3::left();
        if (s == "right") return Vector3::right();
        if (s == "up") return Vector3::up();
        if (s == "down") return Vector3::down();
        if (s == "forward") return Vector3::forward();
        if (s == "back") return Vector3::back();
        Expected(what);
        return Vector3::right();
    }
    if (_value && _value->is_array() && _value->size() == 3 && IsNumber((*_value)[0]) && IsNumber((*_value)[1]) &&
        IsNumber((*_value)[2])) {
        const Vector3 v{(*_value)[0].get<float>(), (*_value)[1].get<float>(), (*_value)[2].get<float>()};
        const float ax = std::fabs(v.x), ay = std::fabs(v.y), az = std::fabs(v.z);
        // The comparison is exact: [0, -1, 0] passes, while [0.7, 0.7, 0] and [0, 2, 0] are
        // refused.
        const bool axis =
            (ax == 1 && ay == 0 && az == 0) || (ax == 0 && ay == 1 && az == 0) || (ax == 0 && ay == 0 && az == 1);
        if (axis) return v;
    }
    Expected(what);
    return Vector3::right();
}

// A wrong number of entries returns an empty vector, but a bad entry is replaced by Number's
// substitute, so positions in the result match those in the file.
std::vector<double> DataNode::Numbers(std::size_t minCount, double min, double max, std::size_t maxCount) const {
    std::vector<double> out;
    const std::string count = maxCount == std::numeric_limits<std::size_t>::max()
                                  ? "at least " + std::to_string(minCount)
                                  : std::to_string(minCount) + " to " + std::to_string(maxCount);
    const bool one = minCount == 1 && (maxCount == 1 || maxCount == std::numeric_limits<std::size_t>::max());
    const std::string what = "an array of " + count + " number" + (one ? "" : "s") + Range(min, max);
    if (!IsArray() || _value->size() < minCount || _value->size() > maxCount) {
        Expected(what);
        return out;
    }
    for (std::size_t i = 0; i < _value->size(); ++i) {
        // Going through the indexed node gives a bad entry its own path, such as prices.ball[3].
        const DataNode entry = (*this)[i];
        out.push_back(entry.Number(min, max));
    }
    return out;
}

// Absence alone selects the fallback, and the fallback is not held to min..max. A field written as
// null is present, so it is reported as the wrong type. The other getters ending in Or work the
// same way.
double DataNode::NumberOr(double fallback, double min, double max) const {
    return _value ? Number(min, max) : fallback;
}

int DataNode::IntOr(int fallback, int min, int max) const {
    return _value ? Int(min, max) : fallback;
}

std::string DataNode::StringOr(const std::string& fallback) const {
    return _value ? String(false) : fallback;
}

bool DataNode::BoolOr(bool fallback) const {
    return _value ? Bool() : fallback;
}

Vector2 DataNode::PointOr(Vector2 fallback) const {
    return _value ? Point() : fallback;
}

Vector3 DataNode::VectorOr(Vector3 fallback) const {
    return _value ? Vector() : fallback;
}

Color DataNode::ColourOr(Color fallback) const {
    return _value ? Colour() : fallback;
}

// Says nothing on a node that is no object; RequireObject is the call that reports that.
void DataNode::CheckKeys(std::initializer_list<std::string_view> known) const {
    if (!IsObject()) return;
    for (auto it = _value->begin(); it != _value->end(); ++it) {
        bool ok = false;
        for (std::string_view k : known) ok = ok || k == it.key();
        if (!ok) {
            std::string list;
            for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
            // The message is placed at the unknown member's own path, so several misspelt fields
            // of one object are reported separately.
            DataNode(&*it, _file, Child(it.key()), _report, false).Error("unknown field; expected one of " + list);
        }
    }
}

}  // namespace rg
