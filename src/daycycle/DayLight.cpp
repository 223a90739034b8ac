#include "daycycle/DayLight.h"

#include "core/GlobalFlags.h"
#include "daycycle/TimeManager.h"
#include "platform/Transform.h"
#include "platform/World.h"
#include "platform/render/GroundOcclusion.h"
#include "platform/render/Light.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/Renderer.h"
#include "platform/render/Sky.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The day in moments; between two the light is blended. Elevation and azimuth in degrees (azimuth
// from +z toward +x, unwrapped so the sun keeps its way round: the street lies along x in front of
// the store, which faces -z; the sun crosses the street side from -x to +x).
struct Moment {
    float hour;
    float elevation, azimuth;
    uint32_t sunColor;
    float sunIntensity;
    uint32_t zenith, horizon;
    float ambient[3];
};

// clang-format off
constexpr std::array<Moment, 10> kDay = {{
    // Morning: the sun over the street's east end, white.
    {10.0f, 45.0f, -125.0f, 0xfff1dc, 0.80f, 0x3d74bd, 0xc9dcec, {0.30f, 0.31f, 0.34f}},
    {13.0f, 55.0f, -170.0f, 0xfff4e4, 0.85f, 0x3a72bf, 0xc6dbee, {0.31f, 0.32f, 0.35f}},
    // Afternoon
    {15.0f, 46.0f, -210.0f, 0xfff0d8, 0.80f, 0x3d74bd, 0xc9dcec, {0.30f, 0.31f, 0.34f}},
    {17.5f, 26.0f, -245.0f, 0xffe2b8, 0.72f, 0x4a78b5, 0xd8d6cf, {0.27f, 0.27f, 0.29f}},
    // A warm low sun at seven to eight
    {19.5f, 9.0f, -265.0f, 0xffb878, 0.60f, 0x4f6fa3, 0xf0c08a, {0.22f, 0.20f, 0.20f}},
    {20.3f, 3.0f, -272.0f, 0xff9050, 0.35f, 0x3f4f80, 0xe88a5a, {0.16f, 0.14f, 0.15f}},
    // Dusk at nine: the sun is down, the sky glows low in the west.
    {21.0f, -2.0f, -276.0f, 0xff7040, 0.00f, 0x25305c, 0x9a6a6a, {0.09f, 0.09f, 0.12f}},
    // Night from half past nine: a faint moon high over the street.
    {21.5f, 42.0f, -150.0f, 0x9fb4e0, 0.10f, 0x0a1128, 0x1b2440, {0.04f, 0.045f, 0.07f}},
    {22.0f, 42.0f, -150.0f, 0x9fb4e0, 0.10f, 0x0a1128, 0x1b2440, {0.04f, 0.045f, 0.07f}},
    {24.0f, 42.0f, -150.0f, 0x9fb4e0, 0.10f, 0x0a1128, 0x1b2440, {0.04f, 0.045f, 0.07f}},
}};
// clang-format on
constexpr float kLampsOnHour = 20.75f; // the street lamps come on a quarter of an hour before dusk

Color lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

DaylightState DayLight::at(float hour) {
    hour = std::clamp(hour, kDay.front().hour, kDay.back().hour);
    size_t i = 0;
    while (i + 2 < kDay.size() && hour >= kDay[i + 1].hour)
        ++i;
    const Moment &a = kDay[i], &b = kDay[i + 1];
    const float t = std::clamp((hour - a.hour) / (b.hour - a.hour), 0.0f, 1.0f);
    const float elevation = glm::radians(a.elevation + (b.elevation - a.elevation) * t);
    const float azimuth = glm::radians(a.azimuth + (b.azimuth - a.azimuth) * t);
    DaylightState s;
    const Vec3 toSun(std::cos(elevation) * std::sin(azimuth), std::sin(elevation),
                     std::cos(elevation) * std::cos(azimuth));
    s.sunTravel = -glm::normalize(toSun);
    s.sunColor = lerp(Color::fromHex(a.sunColor), Color::fromHex(b.sunColor), t);
    s.sunIntensity = a.sunIntensity + (b.sunIntensity - a.sunIntensity) * t;
    s.skyZenith = lerp(Color::fromHex(a.zenith), Color::fromHex(b.zenith), t);
    s.skyHorizon = lerp(Color::fromHex(a.horizon), Color::fromHex(b.horizon), t);
    s.ambient = lerp(Color{a.ambient[0], a.ambient[1], a.ambient[2], 1.0f},
                     Color{b.ambient[0], b.ambient[1], b.ambient[2], 1.0f}, t);
    s.lampsOn = hour >= kLampsOnHour;
    return s;
}

Vec2 DayLight::sunWeightsAt(float hour) {
    if (hour >= kLampsOnHour) return {1.0f, 0.0f}; // the moon
    const float t =
        std::clamp((hour - kBakedSunHours[0]) / (kBakedSunHours[1] - kBakedSunHours[0]), 0.0f, 1.0f);
    return {1.0f - t, t};
}

float DayLight::hourNow() const {
    const TimeManager* c = clock.get();
    if (!c) return float(kDay.front().hour);
    if (TimeManagerShared::dayEnd) return float(c->endHour);
    return float(c->startHour) + c->currentTime / 60.0f;
}

void DayLight::apply(float hour) {
    const DaylightState s = at(hour);
    if (Light* l = sun.get()) {
        // The sun below the horizon is no light at all: the frame leaves it and its shadow out.
        l->transform().setForward(s.sunTravel);
        l->color = s.sunColor;
        l->intensity = s.sunIntensity;
    }
    if (Sky* k = sky.get()) {
        k->zenith = s.skyZenith;
        k->horizon = s.skyHorizon;
    }
    world().system<Renderer>().ambientColor = s.ambient;
    if (GroundOcclusion* baked = gameObject().getComponent<GroundOcclusion>())
        baked->sunWeights = sunWeightsAt(hour);
    for (const Ref<Light>& lamp : lamps)
        if (Light* l = lamp.get()) l->intensity = s.lampsOn ? lampIntensity : 0.0f;
    if (dayGlows_.size() != glows.size()) {
        dayGlows_.clear();
        for (const Ref<MeshRenderer>& r : glows)
            dayGlows_.push_back(r ? r->material().emission() : Color::black());
    }
    for (size_t i = 0; i < glows.size(); ++i)
        if (MeshRenderer* m = glows[i].get()) m->material().setEmission(s.lampsOn ? glowLit : dayGlows_[i]);
    applied_ = hour;
}

void DayLight::start() {
    apply(hourNow());
}

void DayLight::update() {
    // The light changes over minutes of the clock: a new hour is applied when it has moved on by
    // a clock minute or so, not every frame.
    const float hour = hourNow();
    if (std::abs(hour - applied_) >= 1.0f / 60.0f) apply(hour);
}
