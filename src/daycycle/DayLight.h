// DayLight.h — the light of the store's day, from the clock: the sun climbs in the morning, stands
// high at noon, sinks warm and low toward evening and sets at dusk; from half past nine to the
// closing hour, and on the day-end screen, it is night under a faint moon, with the street lamps
// and the cars' lights on. The sky's colours and the ambient light follow it. The store's own
// lamps are the store's (the dark stage switches them off); the daylight that reaches inside is the
// scene's baked share (GroundOcclusion.h), so the inside keeps its lamps' light whatever the hour.
// Low quality blends the sun's shadows baked at two hours by the hour.
// Scenes without a clock (the levels) keep the fixed light they were built with.
#pragma once
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Ref.h"

#include <vector>

class Light;
class MeshRenderer;
class Sky;
class TimeManager;

// The light at one moment of the day.
struct DaylightState {
    Vec3 sunTravel{0.0f, -1.0f, 0.0f}; // unit direction the light of the sun (or moon) travels
    Color sunColor;                    // as picked, times sunIntensity in the frame
    float sunIntensity = 0.0f;
    Color skyZenith, skyHorizon;
    Color ambient;
    bool lampsOn = false; // street lamps and cars' lights
};

class DayLight : public Component {
public:
    Ref<TimeManager> clock;
    Ref<Light> sun;
    Ref<Sky> sky;
    std::vector<Ref<Light>> lamps;        // lit after dusk at lampIntensity
    std::vector<Ref<MeshRenderer>> glows; // lamp heads and car lights: glowing after dusk, as built by day
    float lampIntensity = 0.7f;
    Color glowLit = Color::fromHex(0xfff0c8); // their emission when lit

    FIELDS(DayLight, clock, sun, sky, lamps, glows, lampIntensity, glowLit)

    // The light at `hour` (24-hour clock, with fractions).
    static DaylightState at(float hour);
    // The hours whose sun shadows on the ground are baked for low quality, and how much of each
    // the sun casts at `hour` (the moon at night stands about where the first hour's sun does).
    static constexpr float kBakedSunHours[2] = {11.0f, 17.5f};
    static Vec2 sunWeightsAt(float hour);
    // The clock's hour now: the opening hour plus the minutes run; the closing hour once the day
    // is over (the day-end screen and the transition to the next day).
    float hourNow() const;
    // Sets the sun, the sky, the ambient light, the lamps and the glows for `hour`.
    void apply(float hour);

protected:
    void start() override;
    void update() override;

private:
    float applied_ = -1.0f;       // the hour last applied, so a standing clock costs nothing
    std::vector<Color> dayGlows_; // the glows' emission as built, kept when the first hour is applied
};
