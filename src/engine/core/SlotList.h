// A list of pointers whose members keep their own place in it (`slot`), for the engine's passes
// over thousands of walkers: taking one out is no search, only its place emptied, and the list is
// closed up after the walk that may be running. Members keep the order in which they joined.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

template <typename T, std::size_t T::*Slot>
class SlotList {
public:
    void Add(T& member) {
        member.*Slot = items.size();
        items.push_back(&member);
        ++live;
    }
    // Nothing when `member` is not in the list.
    void Remove(T& member) {
        const std::size_t at = member.*Slot;
        if (at < items.size() && items[at] == &member) {
            items[at] = nullptr;
            holes = true;
            --live;
        }
    }
    std::size_t Count() const { return live; }

    // The member at place `index`, or nullptr (an emptied place, or past the end): for loading
    // the members a walk reaches a few steps on.
    T* Peek(std::size_t index) const { return index < items.size() ? items[index] : nullptr; }

    // Calls `visit(index)` for each place that was in the list when the walk began, in order
    // (members that join during it are visited from the next walk; the place of one that left
    // before its turn is empty: Peek(index) is nullptr), then closes the list up. One callback
    // for a step and for loading the ones after it: a callback that did no more than load memory
    // would count as doing nothing, and the compiler may drop a call to it.
    template <typename Visit>
    void Walk(Visit visit) {
        const std::size_t count = items.size();
        for (std::size_t i = 0; i < count; ++i) {
            visit(i);
        }
        Compact();
    }

    // The members, in order, without emptied places.
    const std::vector<T*>& Members() {
        Compact();
        return items;
    }

private:
    void Compact() {
        if (!holes) {
            return;
        }
        holes = false;
        std::erase(items, nullptr);
        for (std::size_t i = 0; i < items.size(); ++i) {
            items[i]->*Slot = i;
        }
    }

    std::vector<T*> items; // nullptr where a member left
    std::size_t live = 0;
    bool holes = false;
};

} // namespace engine
