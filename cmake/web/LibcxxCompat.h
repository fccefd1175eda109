// What Emscripten's C++ library (libc++ 13) lacks of C++20, for the web build, which includes
// this in every file of ours:
// - std::to_chars for floating point: the shortest text of a float or a double that reads back
//   as the same number, in the form to_chars gives (fixed or scientific, whichever is shorter);
// - std::jthread, a thread that joins when it goes (a web page has no threads to start: the
//   engine asks for none there, see engine/core/Threads.h, but the code that could must compile);
// - std::make_unique_for_overwrite.
#pragma once

#include <charconv>
#include <cstddef>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>

#if !defined(__cpp_lib_smart_ptr_for_overwrite)
namespace std {
template <typename T>
requires(!is_array_v<T>) inline unique_ptr<T> make_unique_for_overwrite() {
    return unique_ptr<T>(new T);
}
template <typename T>
requires is_unbounded_array_v<T>
inline unique_ptr<T> make_unique_for_overwrite(size_t count) {
    return unique_ptr<T>(new remove_extent_t<T>[count]);
}
} // namespace std
#endif

#if defined(_LIBCPP_VERSION) && _LIBCPP_VERSION < 14000
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace std {

namespace parkhaven_compat {
template <typename T>
inline to_chars_result ShortestToChars(char* first, char* last, T value, int digits) {
    char best[64] = {};
    std::size_t bestLength = sizeof best;
    for (const char format : {'f', 'e'}) {
        for (int precision = 0; precision <= digits; ++precision) {
            char text[512];
            const char printfFormat[] = {'%', '.', '*', format, '\0'};
            const int length =
                std::snprintf(text, sizeof text, printfFormat, precision, static_cast<double>(value));
            if (length <= 0 || length >= static_cast<int>(sizeof text)) {
                continue;
            }
            const bool same = sizeof(T) == sizeof(float)
                                  ? std::strtof(text, nullptr) == static_cast<float>(value)
                                  : std::strtod(text, nullptr) == static_cast<double>(value);
            if (same) {
                if (static_cast<std::size_t>(length) < bestLength &&
                    static_cast<std::size_t>(length) < sizeof best) {
                    std::memcpy(best, text, static_cast<std::size_t>(length));
                    bestLength = static_cast<std::size_t>(length);
                }
                break;
            }
        }
    }
    if (bestLength == sizeof best || static_cast<std::size_t>(last - first) < bestLength) {
        return {last, errc::value_too_large};
    }
    std::memcpy(first, best, bestLength);
    return {first + bestLength, errc()};
}
} // namespace parkhaven_compat

inline to_chars_result to_chars(char* first, char* last, float value) {
    return parkhaven_compat::ShortestToChars(first, last, value, 9);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return parkhaven_compat::ShortestToChars(first, last, value, 17);
}

class jthread {
public:
    jthread() noexcept = default;
    template <typename F, typename... Args>
    explicit jthread(F&& f, Args&&... args) : thread_(std::forward<F>(f), std::forward<Args>(args)...) {}
    jthread(jthread&&) noexcept = default;
    jthread& operator=(jthread&& other) noexcept {
        if (thread_.joinable()) {
            thread_.join();
        }
        thread_ = std::move(other.thread_);
        return *this;
    }
    ~jthread() {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    bool joinable() const noexcept { return thread_.joinable(); }
    void join() { thread_.join(); }

private:
    thread thread_;
};

} // namespace std
#endif
