/*
 * Takes a sequence's length from its lead byte, then checks that the bytes after it are
 * continuation bytes (10xxxxxx).
 */
#include "engine/net/Utf8.h"

namespace engine {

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

std::size_t CharacterLength(std::string_view text, std::size_t at, bool more) {
    const std::size_t length = SequenceLength(static_cast<unsigned char>(text[at]));
    for (std::size_t i = 1; i < length; ++i) {
        if (at + i >= text.size()) {
            return more ? 0 : 1;
        }
        // Only the lead is used up: E2 41 gives 1, so the caller reads 41 next as its own
        // character.
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

} // namespace engine
