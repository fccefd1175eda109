/*
 * Turns script text into checked actions before anything runs. The text goes line by line through
 * a lookup of the action's row, a split of the words by that row's argument list, and the row's
 * own check. Parsing stops at the first bad line: the reason is in the script's error while the
 * actions before it stay in the list, so a caller tests the error first.
 */
#include "app/runner/Script.h"

#include "app/runner/Options.h"
#include "engine/core/InputFile.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace parkhaven::app {

// `numbers` mixes Seconds and Number values, so `n` counts through it while `i` counts through the
// arguments. For "drag 10 20 30 40 1.5" the Seconds argument is the fifth, and numbers[4] adds
// 1.5. The real-time limit of wait-downloads is of kind Number and adds nothing.
double Script::Length() const {
    double total = 0;
    for (const auto& a : actions) {
        for (std::size_t i = 0, n = 0; i < a.type->arguments.size(); ++i) {
            const ArgumentKind kind = a.type->arguments[i].kind;
            if (kind == ArgumentKind::Seconds) {
                total += a.numbers[n];
            }
            n += kind == ArgumentKind::Seconds || kind == ArgumentKind::Number;
        }
    }
    return total;
}

std::vector<std::pair<std::string, std::filesystem::path>> Script::OutputFiles() const {
    std::vector<std::pair<std::string, std::filesystem::path>> files;
    for (const auto& a : actions) {
        for (const ActionArgument& argument : a.type->arguments) {
            if (argument.kind == ArgumentKind::OutputFile) {
                files.emplace_back(a.location, a.text);
            }
        }
    }
    return files;
}

namespace {
// The carriage return goes too, since std::getline leaves it on the lines of a CRLF file. A line
// of blanks returns early because substr would throw on a start of npos.
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// The whole word has to be a finite number: "5s" leaves strtod short of the end, and "inf" and
// "nan" fail isfinite. errno is cleared first because strtod sets it on a range error but does not
// reset it.
bool Number(const std::string& text, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}

// For slider this gives "slider needs an object path and a value (slider OBJECT_PATH VALUE)".
std::string Needs(const ScriptActionType& type) {
    std::string text = std::string(type.name) + " needs ";
    for (std::size_t i = 0; i < type.arguments.size(); ++i) {
        text += (i == 0                           ? ""
                 : i + 1 == type.arguments.size() ? " and "
                                                  : ", ") +
                std::string(type.arguments[i].description);
    }
    return text + " (" + type.Form() + ")";
}

std::string ActionNames() {
    std::string names;
    for (const ScriptActionType& type : ScriptActionTypes()) {
        names += (names.empty() ? "" : ", ") + std::string(type.name);
    }
    return names;
}

// The line's words after the action's name: the numbers are single words at the end, a text
// argument is what comes before them. An empty string when they fit, else why not.
std::string ParseArguments(const ScriptActionType& type, const std::string& rest, ScriptAction& action,
                           double& length) {
    std::vector<std::pair<std::size_t, std::size_t>> words; // start, end in `rest`
    for (std::size_t i = rest.find_first_not_of(" \t"); i != std::string::npos;
         i = rest.find_first_not_of(" \t", i)) {
        // The last word has no blank after it, so npos is cut down to the end of `rest`.
        const std::size_t end = std::min(rest.find_first_of(" \t", i), rest.size());
        words.emplace_back(i, end);
        i = end;
    }
    std::size_t numbers = 0;
    bool hasText = false;
    for (const ActionArgument& a : type.arguments) {
        hasText |= a.kind == ArgumentKind::Text || a.kind == ArgumentKind::OutputFile;
        numbers += a.kind == ArgumentKind::Seconds || a.kind == ArgumentKind::Number;
    }
    if (hasText ? words.size() < numbers + 1 : words.size() != numbers) {
        return Needs(type);
    }
    // Counting back from the end lets a text argument hold blanks: "Canvas/My Slider 0.5" has
    // three words and one number, so `word` is 2 and the text runs to the end of words[1].
    std::size_t word = words.size() - numbers;
    if (hasText) {
        action.text = rest.substr(0, words[word - 1].second);
    }
    for (const ActionArgument& a : type.arguments) {
        if (a.kind != ArgumentKind::Seconds && a.kind != ArgumentKind::Number) {
            continue;
        }
        const auto [start, end] = words[word++];
        const std::string token = rest.substr(start, end - start);
        double v = 0;
        if (!Number(token, v) || (a.kind == ArgumentKind::Seconds && v < 0)) {
            return std::string(type.name) + ": '" + token + "' is not " + a.description;
        }
        if (a.kind == ArgumentKind::Seconds) {
            // `length` is shared by all lines of the script, so this bounds the sum of the waits
            // and not just this one.
            if (v > maxGameSeconds - length) {
                return "the script's waits add up to more than " + MaxGameSecondsText();
            }
            length += v;
        }
        action.numbers.push_back(v);
    }
    return {};
}
} // namespace

Script ParseScript(const std::string& text, const std::string& fileName) {
    Script script;
    // An editor's byte-order mark before the first line is not part of it.
    constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    std::istringstream in(text.starts_with(byteOrderMark) ? text.substr(byteOrderMark.size()) : text);
    std::string raw;
    int lineNo = 0;
    double length = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        if (raw.size() > maxScriptLineBytes) {
            script.error = fileName + ":" + std::to_string(lineNo) + ": the line is longer than " +
                           engine::SizeText(maxScriptLineBytes);
            break;
        }
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto space = line.find_first_of(" \t");
        const std::string verb = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space + 1));
        ScriptAction action;
        action.line = lineNo;
        action.location = fileName + ":" + std::to_string(lineNo);
        action.source = line;
        action.type = FindScriptActionType(verb);
        std::string why = action.type ? ParseArguments(*action.type, rest, action, length)
                                      : "unknown action (the actions are " + ActionNames() + ")";
        // An empty `why` means the type was found, so it can be dereferenced here. The check runs
        // last because it reads the text and numbers that ParseArguments filled in.
        if (why.empty() && action.type->check) {
            why = action.type->check(action);
        }
        if (!why.empty()) {
            // A bad third line reads "demo.txt:3: wait: '-1' is not a number of seconds of 0 or
            // more: wait -1".
            script.error = action.location + ": " + why + ": " + line;
            break;
        }
        script.actions.push_back(std::move(action));
    }
    return script;
}

Script LoadScript(const std::filesystem::path& file) {
    Script script;
    std::string text;
    if (!engine::ReadInputFile(file, "the script", maxScriptBytes, text, script.error)) {
        return script;
    }
    return ParseScript(text, file.string());
}

} // namespace parkhaven::app
