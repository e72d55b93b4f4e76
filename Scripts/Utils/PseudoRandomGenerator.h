#pragma once
// A shuffled bag: draws entries of a fixed set without repeating one until every entry has been drawn
// once. Optionally keeps one entry away from the first few draws.
#include <memory>
#include <vector>

#include "Engine/Core/Random.h"

namespace Utils {

template <class T>
class PseudoRandomGenerator {
public:
    // The set is shared with the caller, not copied.
    explicit PseudoRandomGenerator(std::shared_ptr<std::vector<T>> array)
        : _array(std::move(array)), _list(*_array) {}
    explicit PseudoRandomGenerator(std::vector<T> array)
        : PseudoRandomGenerator(std::make_shared<std::vector<T>>(std::move(array))) {}

    // Entries in the whole set, not the ones left in this cycle.
    int Count() const { return static_cast<int>(_array->size()); }

    T Get() {
        for (;;) {
            if (_list.empty()) _list.assign(_array->begin(), _array->end());
            int index = Engine::Random::Range(0, static_cast<int>(_list.size()));
            T drawn = _list[static_cast<size_t>(index)];
            _list.erase(_list.begin() + index);
            if (_remainingSkipCount > 0) {
                --_remainingSkipCount;
                // Thrown away for this cycle; every redraw uses up a skip, so this always ends.
                if (drawn == _skipIfGetTooEarlyTarget) continue;
            }
            return drawn;
        }
    }

    void Add(T t) {
        auto grown = std::make_shared<std::vector<T>>(*_array);
        grown->push_back(t);
        _array = std::move(grown);
        _list.push_back(std::move(t));
    }

    // The next `earliestGetTime` draws keep `target` away; replaces any earlier target and count.
    void SkipIfGetTooEarly(T target, int earliestGetTime) {
        _skipIfGetTooEarlyTarget = std::move(target);
        _remainingSkipCount = earliestGetTime;
    }

private:
    std::shared_ptr<std::vector<T>> _array;
    std::vector<T> _list;
    T _skipIfGetTooEarlyTarget{};
    int _remainingSkipCount = 0;
};

}  // namespace Utils
