// The replay reader: any text is read or refused with a message; what it reads writes back to the same
// events.
#include <cstdlib>

#include "Engine/Input/InputRecording.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Fuzz::Init();
    Engine::InputRecording r;
    std::string error;
    if (!r.FromText(Fuzz::Text(data, size), "Fuzz.replay", error)) {
        if (error.empty()) std::abort();  // refused without saying why
        return 0;
    }
    Engine::InputRecording again;
    if (!again.FromText(r.ToText(), "Fuzz.replay", error) || again.events != r.events) std::abort();
    return 0;
}
