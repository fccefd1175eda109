#include "engine/net/PageStart.h"

#include "engine/net/HttpClient.h"

namespace engine {

namespace {
// Bytes of the UTF-8 sequence that starts with `lead`; 1 for a byte that starts none (it is read
// as one replacement character, like a decoding text reader does).
std::size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if ((lead & 0xE0) == 0xC0) {
        return 2;
    }
    if ((lead & 0xF0) == 0xE0) {
        return 3;
    }
    if ((lead & 0xF8) == 0xF0) {
        return 4;
    }
    return 1;
}
} // namespace

std::string FirstCharacters(std::string_view body, std::size_t count) {
    std::string result;
    std::size_t at = 0;
    std::size_t characters = 0;
    while (characters < count && at < body.size()) {
        std::size_t length = SequenceLength(static_cast<unsigned char>(body[at]));
        bool whole = at + length <= body.size();
        for (std::size_t i = 1; whole && i < length; ++i) {
            whole = (static_cast<unsigned char>(body[at + i]) & 0xC0) == 0x80;
        }
        if (whole) {
            result.append(body.substr(at, length));
        } else {
            result.append("\xEF\xBF\xBD"); // U+FFFD
            length = 1;
        }
        at += length;
        ++characters;
    }
    result.append(count - characters, '\0');
    return result;
}

std::string PageStart(HttpClient& http, const std::string& address, std::size_t count) {
    const HttpResponse response = http.Get(address);
    if (!response.Ok() || response.status < 200 || response.status > 298) {
        return {};
    }
    return FirstCharacters(response.body, count);
}

} // namespace engine
