#include "engine/render/TextureWarmUp.h"

#include <algorithm>

#include "engine/render/Renderer2D.h"
#include "engine/render/SpriteLibrary.h"

namespace engine {

int TextureWarmUp::Step(Renderer2D& renderer) {
    SpriteLibrary::LoadedImages(images_);
    if (hurried_) {
        const auto hurried = std::find_if(images_.begin(), images_.end(), [this](const Image* image) {
            return image->serial.value() == *hurried_;
        });
        if (hurried == images_.end() || renderer.Prepared(**hurried)) hurried_.reset();
    }
    int made = 0;
    int looks = 0;
    for (size_t seen = 0; seen < images_.size() && made < kTexturesPerFrame && looks < kLooksPerFrame;
         ++seen) {
        const Image& image = *images_[next_++ % images_.size()];
        if (renderer.Prepared(image)) continue;
        ++looks;
        if (image.source && image.ready && !image.ready()) {
            // Asking for its pixels hurries them: one at a time, so the page makes the rasters of the
            // art in use first, and all without waiting for idle moments a busy page may not have.
            if (!hurried_) {
                renderer.Prepare(image);
                hurried_ = image.serial.value();
            }
            continue;
        }
        if (renderer.Prepare(image)) ++made;
    }
    return made;
}

}  // namespace engine
