/*
 * Start copies the registered layer name and order to the SpriteRenderer on the same object, once;
 * without such a renderer it does nothing.
 */
#include "Scripts/VisualEffects/RendererSorter.h"

#include "Engine/Core/Register.h"
#include "Engine/Render/SpriteRenderer.h"

namespace VisualEffects {

RR_REGISTER(RendererSorter, Engine::Behaviour) {
    RR_FIELD(sortingLayer);
    RR_FIELD(sortingOrder);
}

void RendererSorter::Start() {
    if (auto* r = GetComponent<Engine::SpriteRenderer>()) {
        r->sortingLayerName = sortingLayer;
        r->sortingOrder = sortingOrder;
    }
}

}  // namespace VisualEffects
