// The engine's log: information, warnings and errors, kept in memory (tests read it) and echoed
// to standard error when asked to. Messages often quote texts from outside (a save's keys and
// values, a server's answer, a file): every byte of them that is not UTF-8 is written replaced.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// `text` with every byte that is not part of a well-formed UTF-8 character (a stray or
// truncated sequence, an overlong form, a surrogate, a code point past U+10FFFF) replaced by
// U+FFFD. What the log, the run's summary and its state dump write of texts from outside.
std::string ValidUtf8(std::string_view text);

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string message;
};

class Log {
public:
    // The process-wide log.
    static Log& Instance();

    static void Info(std::string_view message) { Instance().Write(LogLevel::Info, message); }
    static void Warning(std::string_view message) { Instance().Write(LogLevel::Warning, message); }
    static void Error(std::string_view message) { Instance().Write(LogLevel::Error, message); }

    void Write(LogLevel level, std::string_view message);

    const std::vector<LogEntry>& Entries() const { return entries; }
    // True when some entry at `level` contains `text`.
    bool Contains(LogLevel level, std::string_view text) const;
    void Clear() { entries.clear(); }

    // Entries at `level` or above are also written to standard error; Info echoes everything.
    void SetEcho(bool on, LogLevel from = LogLevel::Info) {
        echo = on;
        echoFrom = from;
    }
    // Keep at most this many entries (the oldest are dropped); a long run must not grow without end.
    void SetCapacity(std::size_t maxEntries) { capacity = maxEntries; }

private:
    std::vector<LogEntry> entries;
    bool echo = false;
    LogLevel echoFrom = LogLevel::Info;
    std::size_t capacity = 100000;
};

} // namespace engine
