// Rich text as a typing effect sees it: letters (whole UTF-8 characters) and tags such as <b>,
// </b>, <color=#ffcc00> or <size=40>, which are kept whole and count as no letter. A '<' that
// does not open such a tag ("3 < 5") is a letter like any other.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

class RichText {
public:
    // How many letters `text` shows.
    static std::size_t Letters(std::string_view text);
    // The text up to and including its first `letters` letters, with every tag that stands
    // before them and those right after the last one (so "<b>Hi</b>" cut at 2 keeps its "</b>").
    static std::string Head(std::string_view text, std::size_t letters);
    // What follows the first `letters` letters, from right after the last of them.
    static std::string Tail(std::string_view text, std::size_t letters);

    // The length of the tag that starts at `at`, or 0 when none does.
    static std::size_t TagLength(std::string_view text, std::size_t at);
    // The length of the UTF-8 character that starts at `at` (1 for a stray byte).
    static std::size_t LetterLength(std::string_view text, std::size_t at);

private:
    // The byte offset just past the first `letters` letters and the tags that follow them.
    static std::size_t HeadEnd(std::string_view text, std::size_t letters);
};

} // namespace engine
