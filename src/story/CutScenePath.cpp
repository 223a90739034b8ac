#include "story/CutScenePath.h"

#include "core/PlayerSettings.h"
#include "platform/GameObject.h"
#include "platform/Screen.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/render/Camera.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <cmath>

namespace {
float smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

void setAlpha(Image& image, float alpha) {
    Color c = image.color();
    c.a = std::clamp(alpha, 0.0f, 1.0f);
    image.setColor(c);
}
} // namespace

float CutScenePath::length() const {
    float total = 0.0f;
    for (size_t i = 0; i + 1 < points.size() && i < seconds.size(); ++i)
        total += std::max(0.0f, seconds[i]);
    return total;
}

CutScenePath::Shot CutScenePath::shotAt(float t) const {
    Shot shot;
    if (points.empty()) return shot;
    auto lookOf = [&](size_t i) { return i < lookAts.size() ? lookAts[i] : points[i] + Vec3(0, 0, 1); };
    const size_t legs = std::min(points.size() - 1, seconds.size());
    for (size_t i = 0; i < legs; ++i) {
        const float leg = std::max(0.0f, seconds[i]);
        if (t <= leg || i + 1 == legs) {
            const float along = leg > 0.0f ? t / leg : 1.0f;
            const float k = stillShots ? (along < 0.5f ? 0.0f : 1.0f) : smooth(along);
            shot.position = glm::mix(points[i], points[i + 1], k);
            shot.lookAt = glm::mix(lookOf(i), lookOf(i + 1), k);
            shot.leg = int(i);
            return shot;
        }
        t -= leg;
    }
    shot.position = points.front();
    shot.lookAt = lookOf(0);
    return shot;
}

float CutScenePath::verticalFieldOfView(float aspect) const {
    const Camera* camera = gameObject().getComponent<Camera>();
    const float own = sceneFieldOfView_ > 0.0f ? sceneFieldOfView_ : (camera ? camera->fieldOfView : 60.0f);
    if (minHorizontalFieldOfView <= 0.0f || aspect <= 0.0f) return own;
    const float needed =
        glm::degrees(2.0f * std::atan(std::tan(glm::radians(minHorizontalFieldOfView) * 0.5f) / aspect));
    return std::max(own, needed);
}

void CutScenePath::onEnable() {
    elapsed = 0.0f;
    stillShots = PlayerSettings::get(world(), PlayerSettings::Id::ReducedMotion) == 1.0f;
    hidden_.clear();
    for (const Ref<GameObject>& o : hideWhilePlaying)
        if (GameObject* g = o.get(); g && g->activeSelf()) {
            g->setActive(false);
            hidden_.push_back(o);
        }
    if (Image* f = fade.get()) f->gameObject().setActive(true);
    show();
}

void CutScenePath::onDisable() {
    if (GameObject* panel = captionPanel.get()) panel->setActive(false);
    if (Image* f = fade.get()) f->gameObject().setActive(false);
    for (const Ref<GameObject>& o : hidden_)
        if (GameObject* g = o.get()) g->setActive(true);
    hidden_.clear();
}

void CutScenePath::lateUpdate() {
    elapsed += world().time().deltaTime;
    show();
}

void CutScenePath::show() {
    const Shot shot = shotAt(elapsed);
    transform().setPosition(shot.position);
    if (glm::length(shot.lookAt - shot.position) > 1e-4f) transform().lookAt(shot.lookAt);
    if (Camera* camera = gameObject().getComponent<Camera>(); camera && minHorizontalFieldOfView > 0.0f) {
        if (sceneFieldOfView_ <= 0.0f) sceneFieldOfView_ = camera->fieldOfView;
        camera->fieldOfView = verticalFieldOfView(world().system<Screen>().aspect());
    }

    const std::string* caption =
        shot.leg >= 0 && size_t(shot.leg) < captions.size() && !captions[size_t(shot.leg)].empty()
            ? &captions[size_t(shot.leg)]
            : nullptr;
    if (Label* text = captionText.get(); text && caption) text->text = *caption;
    if (GameObject* panel = captionPanel.get()) panel->setActive(caption != nullptr);

    if (Image* f = fade.get()) {
        const float fromBlack = fadeInSeconds > 0.0f ? 1.0f - elapsed / fadeInSeconds : 0.0f;
        const float toBlack =
            fadeOutSeconds > 0.0f ? (elapsed - (length() - fadeOutSeconds)) / fadeOutSeconds : 0.0f;
        setAlpha(*f, std::max(fromBlack, toBlack));
    }
}

void ScreenFade::onEnable() {
    elapsed = 0.0f;
    show();
}

void ScreenFade::lateUpdate() {
    elapsed += world().time().deltaTime;
    show();
}

void ScreenFade::show() {
    Image* image = gameObject().getComponent<Image>();
    if (!image) return;
    float alpha = 0.0f;
    if (elapsed < inSeconds)
        alpha = inSeconds > 0.0f ? elapsed / inSeconds : 1.0f;
    else
        alpha = outSeconds > 0.0f ? 1.0f - (elapsed - inSeconds) / outSeconds : 0.0f;
    setAlpha(*image, alpha);
}
