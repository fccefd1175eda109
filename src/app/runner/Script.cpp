#include "app/runner/Script.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace parkhaven::app {

double Script::Length() const {
    double total = 0;
    for (const auto& a : actions) {
        if (a.kind == ScriptAction::Kind::Wait) {
            total += a.seconds;
        }
    }
    return total;
}

namespace {
std::string Trim(const std::string& s) {
    const auto first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) {
        return {};
    }
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

bool Number(const std::string& text, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(text.c_str(), &end);
    return !text.empty() && errno == 0 && end == text.c_str() + text.size() && std::isfinite(out);
}
} // namespace

Script ParseScript(const std::string& text, const std::string& fileName) {
    Script script;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        const std::string line = Trim(raw);
        if (line.empty() || line[0] == '#') {
            continue;
        }
        const auto space = line.find_first_of(" \t");
        const std::string verb = line.substr(0, space);
        const std::string rest = space == std::string::npos ? std::string() : Trim(line.substr(space + 1));
        ScriptAction action;
        action.line = lineNo;
        auto fail = [&](const std::string& why) {
            script.error = fileName + ":" + std::to_string(lineNo) + ": " + why + ": " + line;
        };
        if (verb == "wait") {
            action.kind = ScriptAction::Kind::Wait;
            if (!Number(rest, action.seconds) || action.seconds < 0) {
                fail("wait takes a number of seconds");
                break;
            }
        } else if (verb == "click" && !rest.empty()) {
            action.kind = ScriptAction::Kind::Click;
            action.path = rest;
        } else if (verb == "slider") {
            action.kind = ScriptAction::Kind::Slider;
            const auto last = rest.find_last_of(" \t");
            double v = 0;
            if (last == std::string::npos || !Number(rest.substr(last + 1), v)) {
                fail("slider takes an object path and a value");
                break;
            }
            action.path = Trim(rest.substr(0, last));
            action.value = static_cast<float>(v);
        } else if (verb == "dump" && !rest.empty()) {
            action.kind = ScriptAction::Kind::Dump;
            action.path = rest;
        } else {
            fail("unknown action");
            break;
        }
        script.actions.push_back(std::move(action));
    }
    return script;
}

Script LoadScript(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        Script script;
        script.error = "cannot read the script " + file.string();
        return script;
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseScript(text.str(), file.string());
}

} // namespace parkhaven::app
