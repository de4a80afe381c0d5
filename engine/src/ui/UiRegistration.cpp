/*
 * Enters the UI's component and asset types in the registries the caller passes in, each under a
 * string equal to its class name.
 */
#include "engine/ui/UiRegistration.h"

#include "engine/core/AssetRegistry.h"
#include "engine/core/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Texture2D.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace engine {

// Selectable has no entry of its own; Toggle, for one, brings in the base's fields by calling
// Selectable::Reflect.
void RegisterUiComponents(ComponentRegistry& registry) {
    registry.Register<Canvas>("Canvas");
    registry.Register<RectTransform>("RectTransform");
    registry.Register<CanvasGroup>("CanvasGroup");
    registry.Register<Image>("Image");
    registry.Register<RawImage>("RawImage");
    registry.Register<Text>("Text");
    registry.Register<Button>("Button");
    registry.Register<Toggle>("Toggle");
    registry.Register<ToggleGroup>("ToggleGroup");
    registry.Register<Slider>("Slider");
    registry.Register<EventTrigger>("EventTrigger");
}

// Assets go to a separate registry, and neither function calls the other, so a caller wanting both
// kinds must call both.
void RegisterUiAssets(AssetRegistry& registry) {
    registry.Register<Texture2D>("Texture2D");
    registry.Register<Sprite>("Sprite");
}

}  // namespace engine
