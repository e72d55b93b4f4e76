/*
 * Start makes one box query and sends each leaf found to the back.
 */
#include "Scripts/VisualEffects/PutLeafBrunchBack.h"

#include <array>

#include "Engine/Core/Register.h"
#include "Engine/Physics/Collider2D.h"
#include "Engine/Physics/Physics2D.h"
#include "Scripts/Features/Leaf.h"

namespace VisualEffects {

RR_REGISTER(PutLeafBrunchBack, Engine::Behaviour) {
    RR_FIELD(size);
    RR_FIELD(offset);
}

void PutLeafBrunchBack::Start() {
    // Shared by all instances; only the first n entries belong to the current query.
    static std::array<Engine::Collider2D*, MaxLeaves> found;
    const Engine::Vec2 centre = transform().Position().XY() + offset;
    const int n = Engine::Physics2D::OverlapBox(centre, size, transform().Rotation(),
                                                Engine::ContactFilter2D::NoFilter(), found.data(), MaxLeaves);
    // The query has no filter, so other colliders come back too: they are skipped here, but take
    // up room in the buffer.
    for (int i = 0; i < n; ++i) {
        Engine::GameObject* go = found[static_cast<size_t>(i)]->gameObject();
        if (auto* leaf = go ? go->GetComponent<Features::Leaf>() : nullptr) leaf->SetToBack();
    }
}

}  // namespace VisualEffects
