#pragma once

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace rg {

class DataReport;

// A place in a parsed data file, with the getters the loaders read fields through. Every
// getter checks the value and reports a problem to the DataReport as "file: path: what was
// expected" before it returns a harmless fallback, so a loader reads a whole file and
// collects every problem in one pass. A node below a missing or mistyped parent is silent:
// the parent has been reported already.
class DataNode {
public:
    static constexpr double kInf = std::numeric_limits<double>::infinity();
    // No coordinate of a point or a vector is further from 0 (a float holds it exactly enough).
    static constexpr double kMaxCoordinate = 100000;

    DataNode(const nlohmann::json& root, std::string file, DataReport& report);

    bool exists() const { return _value != nullptr; }
    const std::string& file() const { return _file; }
    const std::string& path() const { return _path; }
    DataReport& report() const { return *_report; }

    // A member of an object, or an entry of an array. Asking a node that is missing or of
    // another type reports it once and gives a silent missing node.
    DataNode operator[](const std::string& key) const;
    DataNode operator[](std::size_t index) const;

    bool IsObject() const { return _value && _value->is_object(); }
    bool IsArray() const { return _value && _value->is_array(); }
    // The entries of an array (0 for anything else).
    std::size_t size() const;

    // Required values: a missing or mistyped value is reported and the fallback returned.
    bool RequireObject() const;
    // An array with at least minSize entries (and at most maxSize).
    bool RequireArray(std::size_t minSize = 0, std::size_t maxSize = std::numeric_limits<std::size_t>::max()) const;
    double Number(double min = -kInf, double max = kInf) const;
    int Int(int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max()) const;
    // A text; with nonEmpty, "" is reported.
    std::string String(bool nonEmpty = true) const;
    bool Bool() const;
    Vector2 Point() const;   // [x, y], each within kMaxCoordinate of 0
    Vector3 Vector() const;  // [x, y, z], each within kMaxCoordinate of 0
    // [r, g, b] or [r, g, b, a], each from 0 to 1.
    Color Colour() const;
    // "left", "right", "up", "down", or an axis unit vector [x, y, z].
    Vector3 AxisDirection() const;
    // An array of numbers, each within min..max, with minCount to maxCount entries.
    std::vector<double> Numbers(std::size_t minCount = 1, double min = -kInf, double max = kInf,
                                std::size_t maxCount = std::numeric_limits<std::size_t>::max()) const;

    // Optional values: absent gives the fallback without a report; present values are checked.
    double NumberOr(double fallback, double min = -kInf, double max = kInf) const;
    int IntOr(int fallback, int min = std::numeric_limits<int>::min(), int max = std::numeric_limits<int>::max()) const;
    std::string StringOr(const std::string& fallback) const;
    bool BoolOr(bool fallback) const;
    Vector2 PointOr(Vector2 fallback) const;
    Vector3 VectorOr(Vector3 fallback) const;
    Color ColourOr(Color fallback) const;

    // Reports a problem at this node ("file: path: message").
    void Error(const std::string& message) const;
    // Reports every member of this object whose key is not in the list (a misspelt field
    // would otherwise be silently replaced by its default).
    void CheckKeys(std::initializer_list<std::string_view> known) const;

    // "an integer", "a string", ... for the JSON type of the value.
    static std::string Describe(const nlohmann::json& value);

private:
    DataNode(const nlohmann::json* value, const std::string& file, std::string path, DataReport* report, bool silent);
    // Reports "missing; expected ..." or "expected ..., found ..." unless silent.
    void Expected(const std::string& what) const;
    std::string Child(const std::string& key) const;

    const nlohmann::json* _value = nullptr;
    std::string _file;
    std::string _path;
    DataReport* _report = nullptr;
    bool _silent = false;
};

}  // namespace rg
