/*
 * Copies the source image's sprite to this object's own renderer, then sizes and centres it on the
 * main camera.
 */
#include "scene/Backdrop.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"

namespace dice {

void Backdrop::Fit() {
    auto* renderer = gameObject().GetComponent<engine::SpriteRenderer>();
    const engine::Camera* camera = engine::Camera::main();
    if (!renderer || !camera || !source) return;
    const engine::Sprite* sprite = source->sprite;
    // Set before the null check, so a cleared source clears the picture too.
    renderer->setSprite(sprite);
    if (!sprite) return;
    const engine::Vector2 art = sprite->worldSize();
    if (art.x <= 0 || art.y <= 0) return;
    const float viewHeight = 2 * camera->orthographicSize();
    const float viewWidth = viewHeight * engine::Screen::aspect();
    // The larger ratio leaves no gap: a 10 by 10 view over 5 by 10 art scales by 2.
    const float cover = std::max(viewWidth / art.x, viewHeight / art.y);
    renderer->setSize(art * cover);
    const engine::Vector3 centre = camera->transform().position();
    transform().setPosition({centre.x, centre.y, 0});
}

}  // namespace dice
