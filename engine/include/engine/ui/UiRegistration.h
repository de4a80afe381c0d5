#pragma once
// Explicit registration of the UI component and asset types under their data names.
namespace engine {

class ComponentRegistry;
class AssetRegistry;

/// Registers Canvas, RectTransform, CanvasGroup, Image, RawImage, Text, Button, Toggle,
/// ToggleGroup, Slider and EventTrigger.
void RegisterUiComponents(ComponentRegistry& registry);
/// Registers Texture2D and Sprite.
void RegisterUiAssets(AssetRegistry& registry);

}  // namespace engine
