/*
 * Recovers the int and string values of a top-level JSON object, even when the text is damaged
 * further on. Read feeds the text to Collector, whose parser callbacks hold each top-level value
 * as pending until the next key, the closing brace or a parse error settles whether it is
 * complete. Commit then files it in the result as kept or dropped. Values committed before an
 * error stay in the result.
 */
#include "engine/storage/PreferenceSalvage.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>

namespace engine {
namespace {

using Json = nlohmann::ordered_json;

constexpr const char* kWrongType = "not an int or a string";

// The parser's events, turned into kept and dropped keys of the top-level object.
class Collector : public nlohmann::json_sax<Json> {
public:
    Collector(PreferenceSalvage::Result& result, std::string_view text) : result_(result), text_(text) {}

    bool null() override { return Value(std::nullopt, kWrongType); }
    bool boolean(bool) override { return Value(std::nullopt, kWrongType); }
    // The parser sends negative integers here and the others to number_unsigned. One too large for
    // 64 bits arrives as a float, so it is dropped as a wrong type.
    bool number_integer(number_integer_t value) override {
        return Integer(value >= kMin && value <= kMax, value);
    }
    bool number_unsigned(number_unsigned_t value) override {
        // The cast can change a huge value, but Integer ignores the value when it does not fit.
        return Integer(value <= static_cast<std::uint64_t>(kMax), static_cast<std::int64_t>(value));
    }
    bool number_float(number_float_t, const string_t&) override { return Value(std::nullopt, kWrongType); }
    bool string(string_t& value) override { return Value(Json(value), nullptr); }
    bool binary(binary_t&) override { return Value(std::nullopt, kWrongType); }

    bool start_object(std::size_t) override { return Open(); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override {
        if (depth_ == 0) {
            result_.damage = "not a JSON object";
            return false;
        }
        return Open();
    }
    bool end_array() override { return Close(); }
    bool key(string_t& key) override {
        if (depth_ == 1) {
            // The pending value belongs to the previous key, so it must be filed before key_
            // changes.
            Commit();
            key_ = key;
        }
        return true;
    }
    // For example, {"a":1, keeps a, while {"a":12 drops it, since further digits may be lost.
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) override {
        // The last value is whole when a comma followed it; otherwise the damage may have cut it short.
        if (pending_ && depth_ == 1 && CommaBefore(position)) Commit();
        if (pending_) result_.dropped.emplace_back(key_, "cut off by the damage");
        pending_.reset();
        if (result_.damage.empty()) result_.damage = "not valid JSON";
        return false;
    }

    // A whole object was read and nothing followed it.
    void Finish() {
        Commit();
        if (!seenObject_ && result_.damage.empty()) result_.damage = "not a JSON object";
    }

private:
    static constexpr std::int64_t kMin = std::numeric_limits<int>::min();
    static constexpr std::int64_t kMax = std::numeric_limits<int>::max();

    bool CommaBefore(std::size_t position) const {
        // At the end of the input the position can lie past the text, hence the clamp.
        std::size_t at = std::min(position, text_.size());
        while (at > 0 && (text_[at - 1] == ' ' || text_[at - 1] == '\n' || text_[at - 1] == '\r' ||
                          text_[at - 1] == '\t'))
            --at;
        return at > 0 && text_[at - 1] == ',';
    }

    bool Integer(bool fits, std::int64_t value) {
        return fits ? Value(Json(static_cast<int>(value)), nullptr) : Value(std::nullopt, "beyond 32 bits");
    }

    // A value at the top level is the key's; inside a nested value it only makes the key's value wrong.
    bool Value(std::optional<Json> value, const char* why) {
        if (depth_ == 0) {
            result_.damage = "not a JSON object";
            return false;
        }
        // `why` is null only when there is a value, so no string is ever built from null.
        if (depth_ == 1) pending_ = value ? Pending{std::move(*value), {}} : Pending{Json(), why};
        return true;
    }

    bool Open() {
        if (depth_ == 0) seenObject_ = true;
        if (depth_ == 1) pending_ = Pending{Json(), kWrongType};
        ++depth_;
        return true;
    }

    bool Close() {
        --depth_;
        // No key follows the last value, so the closing brace commits it; it is then kept even if
        // junk follows the object.
        if (depth_ == 0) Commit();
        return true;
    }

    void Commit() {
        if (!pending_) return;
        if (pending_->why.empty()) {
            result_.values[key_] = std::move(pending_->value);
        } else {
            // A repeated key follows its last value: {"a":1,"a":true} ends with no value for a.
            result_.values.erase(key_);
            result_.dropped.emplace_back(key_, pending_->why);
        }
        pending_.reset();
    }

    struct Pending {
        Json value;
        // Empty when the value is to be kept.
        std::string why;
    };

    PreferenceSalvage::Result& result_;
    std::string_view text_;
    int depth_ = 0;
    bool seenObject_ = false;
    std::string key_;
    std::optional<Pending> pending_;
};

}  // namespace

PreferenceSalvage::Result PreferenceSalvage::Read(std::string_view text) {
    Result result;
    if (text.empty()) {
        result.damage = "the file is empty";
        return result;
    }
    Collector collector(result, text);
    if (Json::sax_parse(text, &collector)) collector.Finish();
    // Valid JSON with dropped keys still counts as damaged, described by the first of them; a
    // syntax error's message takes precedence.
    if (result.damage.empty() && !result.dropped.empty()) {
        result.damage =
            "the value of \"" + result.dropped.front().first + "\" is " + result.dropped.front().second;
    }
    return result;
}

}  // namespace engine
