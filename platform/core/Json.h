#pragma once

#include <concepts>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Declares a plain record's JSON form: its fields as keys in the order listed (list them in
// declaration order). Reading is lenient about keys and strict about values: a missing key
// keeps the field's default, an unknown key is ignored, a value of the wrong type (or an
// integer out of the field's range) fails. Put it in the record's namespace, after the record.
#define RG_JSON_RECORD(Type, ...)                                                                       \
    inline void to_json(nlohmann::ordered_json& rg_json_j, const Type& rg_json_t) {                     \
        rg_json_j = nlohmann::ordered_json::object();                                                   \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(RG_JSON_WRITE_FIELD, __VA_ARGS__))                     \
    }                                                                                                   \
    inline void from_json(const nlohmann::ordered_json& rg_json_j, Type& rg_json_t) {                   \
        if (!rg_json_j.is_object())                                                                     \
            throw ::rg::Json::RecordError(std::string("expected an object for ") + #Type + ", found " + \
                                          rg_json_j.type_name());                                       \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(RG_JSON_READ_FIELD, __VA_ARGS__))                      \
    }

#define RG_JSON_WRITE_FIELD(field) rg_json_j[#field] = ::rg::Json::WriteValue(rg_json_t.field);
#define RG_JSON_READ_FIELD(field) ::rg::Json::ReadField(rg_json_j, #field, rg_json_t.field);

namespace rg {

// Plain records to compact JSON text and back. Nothing here throws to the caller.
class Json {
public:
    // Compact text ({"a":1,"b":[true]}): no spaces, keys in field order.
    template <class T>
    static std::string ToText(const T& record) {
        try {
            nlohmann::ordered_json j = record;
            // Text that is not UTF-8 is written with replacement characters instead of failing.
            return j.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        } catch (const std::exception&) {
            return "null";
        }
    }

    // The record read from text, or nothing; `error` (when given) then says why.
    template <class T>
    static std::optional<T> FromText(std::string_view text, std::string* error = nullptr) {
        std::optional<nlohmann::ordered_json> j = Parse(text, error);
        if (!j) return std::nullopt;
        try {
            T record{};
            ReadValue(*j, record);
            return record;
        } catch (const std::exception& e) {
            if (error) *error = Reason(e);
        }
        return std::nullopt;
    }

    // The document from text, or nothing when it is not well-formed JSON.
    static std::optional<nlohmann::ordered_json> Parse(std::string_view text, std::string* error = nullptr);

    // A field or shape mismatch found while reading a record.
    class RecordError : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };
    // The message of a failure, without the library's "[json.exception.xxx.nnn] " prefix.
    static std::string Reason(const std::exception& e);

    // A value as JSON; a float is written as its shortest text ("0.1", not "0.10000000149011612").
    template <class T>
    static nlohmann::ordered_json WriteValue(const T& value) {
        if constexpr (std::same_as<T, float>) {
            return nlohmann::ordered_json(ShortestDouble(value));
        } else if constexpr (IsVector<T>::value && !std::same_as<T, std::vector<bool>>) {
            nlohmann::ordered_json items = nlohmann::ordered_json::array();
            for (const auto& item : value) items.push_back(WriteValue(item));
            return items;
        } else {
            return nlohmann::ordered_json(value);
        }
    }

    // One field of a record: read when the key is present, kept otherwise.
    template <class T>
    static void ReadField(const nlohmann::ordered_json& object, const char* key, T& field) {
        auto it = object.find(key);
        if (it == object.end()) return;
        try {
            ReadValue(*it, field);
        } catch (const std::exception& e) {
            throw RecordError(std::string("field \"") + key + "\": " + Reason(e));
        }
    }

    // A value with the checks the library leaves out: booleans only from true/false,
    // integers only from integral numbers that fit.
    template <class T>
    static void ReadValue(const nlohmann::ordered_json& j, T& out) {
        if constexpr (std::same_as<T, bool>) {
            if (!j.is_boolean()) throw RecordError(std::string("expected true or false, found ") + j.type_name());
            out = j.get<bool>();
        } else if constexpr (std::is_integral_v<T>) {
            if (j.is_number_unsigned()) {
                const auto v = j.get<std::uint64_t>();
                if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) throw OutOfRange(j);
                out = static_cast<T>(v);
            } else if (j.is_number_integer()) {
                const auto v = j.get<std::int64_t>();
                if constexpr (std::is_unsigned_v<T>) {
                    if (v < 0) throw OutOfRange(j);
                    if (static_cast<std::uint64_t>(v) > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
                        throw OutOfRange(j);
                } else {
                    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) throw OutOfRange(j);
                }
                out = static_cast<T>(v);
            } else {
                throw RecordError(std::string("expected an integer, found ") +
                                  (j.is_number() ? std::string("a fraction ") + j.dump() : j.type_name()));
            }
        } else if constexpr (std::is_floating_point_v<T>) {
            if (!j.is_number()) throw RecordError(std::string("expected a number, found ") + j.type_name());
            out = j.get<T>();
        } else if constexpr (IsVector<T>::value) {
            if (!j.is_array()) throw RecordError(std::string("expected an array, found ") + j.type_name());
            T items;
            items.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                try {
                    typename T::value_type item{};
                    ReadValue(j[i], item);
                    items.push_back(std::move(item));
                } catch (const std::exception& e) {
                    throw RecordError("item " + std::to_string(i) + ": " + Reason(e));
                }
            }
            out = std::move(items);
        } else {
            j.get_to(out);
        }
    }

private:
    // The double whose shortest text is the float's shortest text.
    static double ShortestDouble(float value);

    template <class T>
    struct IsVector : std::false_type {};
    template <class E, class A>
    struct IsVector<std::vector<E, A>> : std::true_type {};

    static RecordError OutOfRange(const nlohmann::ordered_json& j) {
        return RecordError("integer " + j.dump() + " is out of range");
    }
};

}  // namespace rg
