#pragma once
// The random part of a fight: phases drawn from a shuffled bag, one running until it is finished, then
// the next drawn and reset before its first update. The very first phase drawn is not reset (it starts
// fresh). A phase listed twice comes up twice per cycle, and one may come up twice in a row across a
// refill of the bag.
#include <vector>

#include "Scripts/Core/BossAI/BossPhase.h"
#include "Scripts/Utils/PseudoRandomGenerator.h"

namespace BossAI {

class PhaseCycle {
public:
    PhaseCycle() : _bag(std::vector<BossPhase*>{}) {}
    explicit PhaseCycle(std::vector<BossPhase*> phases) : _bag(std::move(phases)) {}
    // A fixed opener: `first` runs (fresh, not reset) before the first draw from the bag.
    PhaseCycle(std::vector<BossPhase*> phases, BossPhase* first) : _bag(std::move(phases)), _current(first) {}

    // The phase running now, or none before the first update.
    BossPhase* Current() const { return _current; }

    // One frame: draws a phase when none runs, updates it, and once it is finished draws the next one
    // and resets it.
    void Update() {
        if (_bag.Count() == 0) return;
        if (!_current) _current = _bag.Get();
        _current->OnUpdate();
        if (_current->Finished()) {
            _current = _bag.Get();
            _current->Reset();
        }
    }

private:
    Utils::PseudoRandomGenerator<BossPhase*> _bag;
    BossPhase* _current = nullptr;
};

}  // namespace BossAI
