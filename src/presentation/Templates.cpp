#include "presentation/Templates.h"

#include "board/Dice.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteLibrary.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace dice {

namespace {

constexpr int kDiceBodyOrder = 1;
constexpr int kDiceFaceOrder = 2;
constexpr int kDiceSnowOrder = 3;
// Above every die, in the holder too (faces there are drawn at 5).
constexpr int kBombOrder = 10;
constexpr int kSparkOrder = 11;
constexpr int kShardOrder = 12;
// Where the fuse ends on the bomb art, from its centre, in world units at scale 1.
constexpr engine::Vector3 kFuseTip{0.36f, 0.41f, 0};
// Small at first: the bomb routines grow it toward their own target scale.
constexpr engine::Vector3 kBombStartScale{0.6f, 0.6f, 1};

engine::SpriteRenderer* AddRenderer(engine::GameObject& object, const engine::Sprite* sprite, int order) {
    auto* renderer = object.AddComponent<engine::SpriteRenderer>();
    renderer->setSprite(sprite);
    renderer->setSortingOrder(order);
    return renderer;
}

// Text that FromHex gives no value for turns into white, so a mistyped colour shows up pale
// instead of failing.
engine::Color Hex(const char* text) { return engine::Color::FromHex(text).value_or(engine::Color::white()); }

engine::ParticleSettings FuseSparks() {
    engine::ParticleSettings spark;
    spark.maxParticles = 24;
    spark.burstCount = 0;
    // 40 sparks a second living 0.25 s make about 10 alive at once, well under the cap of 24.
    spark.rateOverTime = 40;
    spark.duration = 1;
    spark.looping = true;
    spark.lifetime = 0.25f;
    spark.startSpeedMin = 0.6f;
    spark.startSpeedMax = 1.5f;
    spark.startSize = 0.12f;
    spark.endSize = 0;
    spark.startColor = Hex("#FFE27A");
    spark.endColor = Hex("#FF6A0000");
    spark.gravity = {0, -2};
    spark.sprite = engine::SpriteLibrary::Get("effects/fuse_spark");
    spark.sortingOrder = kSparkOrder;
    return spark;
}

// One flash of the explosion art that swells and fades where the die was, under the flying shards.
engine::ParticleSettings BlastFlash() {
    engine::ParticleSettings flash;
    flash.maxParticles = 1;
    flash.burstCount = 1;
    flash.duration = 0.1f;
    flash.lifetime = 0.3f;
    flash.startSpeedMin = 0;
    flash.startSpeedMax = 0;
    flash.startSize = 1.3f;
    flash.endSize = 2.1f;
    flash.startColor = engine::Color::white();
    flash.endColor = Hex("#FFFFFF00");
    flash.sprite = engine::SpriteLibrary::Get("effects/explosion");
    flash.sortingOrder = kBombOrder;
    return flash;
}

engine::ParticleSettings Shards(const char* spriteId, int count, float lifetime, float size) {
    engine::ParticleSettings shards;
    // The cap equals the burst, so there is room for all the shards at once: 16 for the particles,
    // 6 for the stars.
    shards.maxParticles = count;
    shards.burstCount = count;
    shards.duration = 0.1f;
    shards.lifetime = lifetime;
    shards.startSpeedMin = 1.5f;
    shards.startSpeedMax = 4;
    shards.startSize = size;
    shards.endSize = 0;
    // Warm, so the shards show against the pale tiles.
    shards.startColor = Hex("#FFB547");
    shards.endColor = Hex("#FF6A1F00");
    shards.gravity = {0, -6};
    shards.sprite = engine::SpriteLibrary::Get(spriteId);
    shards.sortingOrder = kShardOrder;
    return shards;
}

}  // namespace

engine::Template Templates::DicePrefab() {
    return [](engine::Scene& scene) {
        engine::GameObject* root = scene.CreateObject("Dice");
        root->setTag("Dice");
        AddRenderer(*root, engine::SpriteLibrary::Get("dice/body"), kDiceBodyOrder);
        root->AddComponent<Dice>();
        // Made before Snow, since the creation order decides which of them is child 0 and which
        // child 1.
        engine::GameObject* face = scene.CreateObject("Face", &root->transform());
        AddRenderer(*face, engine::SpriteLibrary::Named("dice/face_classic_1", "One"), kDiceFaceOrder);
        engine::GameObject* snow = scene.CreateObject("Snow", &root->transform());
        AddRenderer(*snow, nullptr, kDiceSnowOrder);
        return root;
    };
}

engine::Template Templates::Bomb() {
    return [](engine::Scene& scene) {
        engine::GameObject* root = scene.CreateObject("Bomb");
        root->transform().setLocalScale(kBombStartScale);
        // The art is made at the size the continue draws it, far above its size at scale 1, so that bomb
        // is sharp: a child shrinks it to one world unit, and the routines' scales keep their meaning.
        const engine::Sprite* art = engine::SpriteLibrary::Get("effects/bomb");
        const float artUnits = art->worldSize().x;
        engine::GameObject* body = scene.CreateObject("Art", &root->transform());
        const float shrink = artUnits > 0 ? 1 / artUnits : 1;
        body->transform().setLocalScale({shrink, shrink, 1});
        AddRenderer(*body, art, kBombOrder);
        engine::GameObject* spark = scene.CreateObject("Spark", &root->transform());
        spark->transform().setLocalPosition(kFuseTip);
        spark->AddComponent<engine::ParticleSystem>()->settings = FuseSparks();
        return root;
    };
}

engine::Template Templates::DiceBreakParticle() {
    return [](engine::Scene& scene) {
        engine::GameObject* root = scene.CreateObject("DiceBreakParticle");
        // Keep 0.6 s the longest lifetime here: the flash lives 0.3 s and the stars 0.45 s, and
        // all three have a duration of 0.1 s.
        root->AddComponent<engine::ParticleSystem>()->settings = Shards("effects/particle", 16, 0.6f, 0.28f);
        // Shorter-lived than the root's shards, so the root's effect outlives them.
        engine::GameObject* flash = scene.CreateObject("Flash", &root->transform());
        flash->AddComponent<engine::ParticleSystem>()->settings = BlastFlash();
        engine::GameObject* stars = scene.CreateObject("Stars", &root->transform());
        stars->AddComponent<engine::ParticleSystem>()->settings =
            Shards("effects/star_particle", 6, 0.45f, 0.22f);
        return root;
    };
}

engine::Template Templates::DicePreview(const engine::Sprite* preview) {
    // The pointer is captured, not the sprite, so the sprite must outlive the template and is
    // shared by the objects made from it.
    return [preview](engine::Scene& scene) {
        engine::GameObject* root = scene.CreateObject("DicePreview");
        root->AddComponent<engine::RectTransform>()->Stretch();
        auto* image = root->AddComponent<engine::ui::Image>();
        image->sprite = preview;
        image->preserveAspect = true;
        image->raycastTarget = false;
        return root;
    };
}

}  // namespace dice
