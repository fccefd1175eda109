#include "engine/net/JsonReader.h"

namespace engine {

namespace {

// A first pass that builds nothing: it counts the depth and the values and stops the parser
// the moment a limit is passed.
class LimitCheck : public nlohmann::json_sax<JsonReader::Tree> {
public:
    explicit LimitCheck(const JsonLimits& l) : limits(l) {}

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(); }
    bool key(string_t&) override { return Value(); }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t position, const std::string&,
                     const nlohmann::detail::exception& e) override {
        error = "not valid JSON at byte " + std::to_string(position) + ": " + Reason(e.what());
        return false;
    }

    std::string error;

private:
    static std::string Reason(std::string what) {
        // "[json.exception.parse_error.101] parse error at line 1, column 2: syntax error ..."
        const auto colon = what.find(": ");
        return colon == std::string::npos ? what : what.substr(colon + 2);
    }
    bool Value() {
        if (++values > limits.maxValues) {
            error = "more than " + std::to_string(limits.maxValues) + " values";
            return false;
        }
        return true;
    }
    bool Open() {
        if (++depth > limits.maxDepth) {
            error = "nested deeper than " + std::to_string(limits.maxDepth) + " levels";
            return false;
        }
        return Value();
    }
    bool Close() {
        --depth;
        return true;
    }

    const JsonLimits& limits;
    int depth = 0;
    std::size_t values = 0;
};

} // namespace

std::optional<JsonReader::Tree> JsonReader::Parse(std::string_view text, std::string& error,
                                                  const JsonLimits& limits) {
    if (text.size() > limits.maxBytes) {
        error = "the text has " + std::to_string(text.size()) + " bytes, over the limit of " +
                std::to_string(limits.maxBytes);
        return std::nullopt;
    }
    LimitCheck check(limits);
    if (!Tree::sax_parse(text, &check, nlohmann::json::input_format_t::json, true, false)) {
        error = check.error.empty() ? "not valid JSON" : check.error;
        return std::nullopt;
    }
    Tree tree = Tree::parse(text, nullptr, false, false);
    if (tree.is_discarded()) {
        error = "not valid JSON";
        return std::nullopt;
    }
    return tree;
}

} // namespace engine
