#pragma once
// Shared data loaded by name: records (stage records, skill records...), and the kinds the platform
// modules add (sprites, sounds, animator controllers). Assets live as long as the program.
#include "Engine/Core/Object.h"
#include "Engine/Core/TypeMacros.h"

namespace Engine {

class Asset : public Object {
    RR_TYPE(Asset)
public:
    Asset() = default;
};

// A data record: a registered class whose fields are read from a file under Assets/Records. Records are
// shared; code that changes one works on its own copy (CopyRecord).
class Record : public Asset {
    RR_TYPE(Record)
public:
    Record() = default;
};

}  // namespace Engine
