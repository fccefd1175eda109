// UTF-8 as the game's readers of web text count it: a whole sequence is one character, and so is
// a byte that starts none or a sequence that a wrong byte breaks off (a decoding text reader reads
// that as one replacement character).
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// The length of the sequence that `lead` starts: 1 to 4; 1 for a byte that starts none.
std::size_t SequenceLength(unsigned char lead);

// The bytes of the character that starts at `at` (below `text.size()`): its whole sequence, or 1
// when the sequence is broken. When `text` ends inside a sequence that is whole so far, 0 if
// `more` bytes may still come, else 1 (it is broken).
std::size_t CharacterLength(std::string_view text, std::size_t at, bool more);

} // namespace engine
