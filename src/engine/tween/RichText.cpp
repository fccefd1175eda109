/*
 * Walks text by byte offset, each step passing one whole tag or one letter. At each position
 * TagLength is asked first, and LetterLength only when it answers 0. Letters, HeadEnd and Tail
 * share this walk, so a count from one is a valid cut for the others.
 */
#include "engine/tween/RichText.h"

#include <cctype>

namespace engine {

// Accepts '<', an optional '/', a name of letters, an optional '=' with a value, and '>':
// "<color=#fff>" gives 12, an unclosed "<b" gives 0.
std::size_t RichText::TagLength(std::string_view text, std::size_t at) {
    if (at >= text.size() || text[at] != '<') {
        return 0;
    }
    std::size_t i = at + 1;
    if (i < text.size() && text[i] == '/') {
        ++i;
    }
    const std::size_t nameStart = i;
    while (i < text.size() && std::isalpha(static_cast<unsigned char>(text[i]))) {
        ++i;
    }
    if (i == nameStart) {
        return 0;
    }
    if (i < text.size() && text[i] == '=') {
        ++i;
        // Stopping at '<' lets a later tag count: in "<b=<i>" the first three bytes are letters
        // and "<i>" is a tag.
        while (i < text.size() && text[i] != '>' && text[i] != '<') {
            ++i;
        }
    }
    if (i < text.size() && text[i] == '>') {
        return i + 1 - at;
    }
    return 0;
}

std::size_t RichText::LetterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if (lead >= 0xF0) {
        length = 4;
    } else if (lead >= 0xE0) {
        length = 3;
    } else if (lead >= 0xC0) {
        length = 2;
    }
    // A character cut off by the end of the text counts byte by byte, so no offset passes the end.
    if (at + length > text.size()) {
        return 1;
    }
    for (std::size_t k = 1; k < length; ++k) {
        if ((static_cast<unsigned char>(text[at + k]) & 0xC0) != 0x80) {
            return 1; // not a whole character: the lead byte stands alone
        }
    }
    return length;
}

std::size_t RichText::Letters(std::string_view text) {
    std::size_t letters = 0;
    for (std::size_t i = 0; i < text.size();) {
        if (const std::size_t tag = TagLength(text, i)) {
            i += tag;
        } else {
            i += LetterLength(text, i);
            ++letters;
        }
    }
    return letters;
}

std::size_t RichText::HeadEnd(std::string_view text, std::size_t letters) {
    std::size_t i = 0;
    std::size_t seen = 0;
    while (i < text.size()) {
        if (const std::size_t tag = TagLength(text, i)) {
            i += tag;
            continue;
        }
        // Tested after the tag check, so tags right behind the last letter are taken in too.
        if (seen == letters) {
            break;
        }
        i += LetterLength(text, i);
        ++seen;
    }
    return i;
}

std::string RichText::Head(std::string_view text, std::size_t letters) {
    return std::string(text.substr(0, HeadEnd(text, letters)));
}

std::string RichText::Tail(std::string_view text, std::size_t letters) {
    std::size_t i = 0;
    std::size_t seen = 0;
    // Stops at the count, leaving following tags in the tail: "<b>Hi</b>" at 2 gives "</b>".
    while (i < text.size() && seen < letters) {
        if (const std::size_t tag = TagLength(text, i)) {
            i += tag;
            continue;
        }
        i += LetterLength(text, i);
        ++seen;
    }
    return std::string(text.substr(i));
}

} // namespace engine
