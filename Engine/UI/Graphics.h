#pragma once
// Things the interface draws: images (a sprite or a plain colour, with slicing and fills) and the
// invisible click blocker.
#include "Engine/Core/Math.h"
#include "Engine/UI/UIBase.h"

namespace Engine {

class Material;
class Sprite;
struct CanvasImage;

class UIGraphic : public UIComponent {
public:
    static const TypeInfo& StaticType();
    static void BindType(TypeBuilder<UIGraphic>& t);

    Color color;
    // Takes part in hit tests: a press on it goes to the nearest handler above it, or is swallowed.
    bool raycastTarget = true;

    // A second colour the controls set for their pressed and disabled looks; it multiplies `color`.
    Color Tint() const { return _tint; }
    void SetTint(Color c) { _tint = c; }
    Color DrawColor() const {
        return {color.r * _tint.r, color.g * _tint.g, color.b * _tint.b, color.a * _tint.a};
    }

    bool IsRaycastTarget() const override { return raycastTarget; }

protected:
    UIGraphic() = default;
    Color _tint{1, 1, 1, 1};
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class UIImage : public UIGraphic {
    RR_TYPE(UIImage)
public:
    UIImage() = default;

    // The picture; none draws the rectangle in `color`.
    const Sprite* sprite = nullptr;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    // Sliced: canvas units per sprite pixel of the border.
    float borderScale = 1;
    // Draws the picture with this material's shader (the brains' HSV tint reads `color` as
    // adjustments); none draws it plainly.
    const Material* material = nullptr;

    float FillAmount() const { return Mathf::Clamp01(fillAmount); }
    void SetFillAmount(float f) { fillAmount = Mathf::Clamp01(f); }
    const Sprite* GetSprite() const { return sprite; }
    void SetSprite(const Sprite* s) { sprite = s; }

    // Draws from a CPU picture instead of a sprite (generated art, tests); not saved in data.
    void SetCanvasImage(const CanvasImage* image, Rect pixelRect, Rect border = {});

    void Emit(UIEmitContext& ctx) override;

private:
    void EmitPicture(UIEmitContext& ctx, Color c);
    const CanvasImage* _image = nullptr;
    Rect _imageRect, _imageBorder;  // pixels of _image; border as left, bottom, right, top
};

// An invisible rectangle that takes presses, so nothing under it can be clicked.
class UIBlocker final : public UIGraphic {
    RR_TYPE(UIBlocker)
public:
    UIBlocker() = default;
};

}  // namespace Engine
