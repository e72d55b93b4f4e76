#include "Scripts/Features/OnlyShowSpriteOnPlatform.h"

#include "Engine/Core/Register.h"
#include "Engine/Core/World.h"
#include "Engine/Input/Input.h"
#include "Engine/Render/SpriteRenderer.h"

namespace Features {

RR_REGISTER(OnlyShowSpriteOnPlatform, Engine::Behaviour) {
    RR_FIELD(showOnMobile);
}

void OnlyShowSpriteOnPlatform::Awake() {
    if (Engine::Input::IsMobilePlatform() == showOnMobile) return;
    if (auto* sprite = GetComponent<Engine::SpriteRenderer>()) {
        sprite->SetEnabled(false);  // not drawn this frame either; the component goes at frame end
        gameObject()->world()->Destroy(sprite);
    }
}

}  // namespace Features
