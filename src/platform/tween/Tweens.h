// Tweens.h — the world's tween engine: starts tweens on transforms, colours and plain values and
// advances them once per frame, after routines and before lateUpdate.
//
//   Tweens& tweens = world().system<Tweens>();
//   tweens.localMove(transform(), {0, 1, 0}, 0.25f).setEase(Ease::OutQuad).onComplete([this] { drop(); });
//   tweens.jump(box.transform(), basket.position(), 0.6f, 1, 0.5f);
//   tweens.fade(image, 0.0f, 0.3f).setRealtime();          // keeps fading in a paused game
//   tweens.sequence()
//       .append(tweens.scale(transform(), 1.2f, 0.1f))
//       .append(tweens.scale(transform(), 1.0f, 0.1f))
//       .appendCallback([this] { ready = true; });
//
// Every tween reads its start value when it starts (after its delay), runs `duration` seconds per
// loop with the out-quad ease unless told otherwise, and writes its end value exactly on the frame it
// completes. A tween on a destroyed target dies with it without any callback. A new tween runs from
// the next tween pass, which is the current frame's when it is started before the pass.
#pragma once
#include "platform/Math.h"
#include "platform/Object.h"
#include "platform/WorldSystem.h"
#include "platform/tween/Tween.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

class Transform;
class World;

// Anything with a colour a tween can drive: the UI image, a material, a test double.
template <class T>
concept ColorTarget = requires(T& target, Color color) {
    { target.color() } -> std::convertible_to<Color>;
    target.setColor(color);
};

class Tweens final : public WorldSystem {
public:
    explicit Tweens(World& world);
    ~Tweens() override;

    // Transforms (durations in seconds, positions in world units, angles in degrees)
    Tween move(Transform& target, Vec3 position, float duration);
    Tween localMove(Transform& target, Vec3 localPosition, float duration);
    // Rotations take the shortest way from the rotation at the start to the one given.
    Tween rotate(Transform& target, Vec3 eulerDegrees, float duration);
    Tween rotate(Transform& target, Quat rotation, float duration);
    Tween localRotate(Transform& target, Vec3 eulerDegrees, float duration);
    Tween localRotate(Transform& target, Quat rotation, float duration);
    Tween scale(Transform& target, Vec3 localScale, float duration);
    Tween scale(Transform& target, float uniformScale, float duration);
    // Hops `jumps` times (each rising `height` units above the straight line, world up) and lands
    // exactly on `endPosition`.
    Tween jump(Transform& target, Vec3 endPosition, float height, int jumps, float duration);
    Tween localJump(Transform& target, Vec3 endLocalPosition, float height, int jumps, float duration);
    // Shakes the local scale around its start value and ends on it. `strength` is the largest
    // change per axis, `vibrato` the shakes per second, `randomness` how far (0..180 degrees) each
    // shake strays from the opposite of the one before, `fadeOut` shrinks the shakes to nothing.
    Tween shakeScale(Transform& target, float duration, Vec3 strength, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);
    Tween shakeScale(Transform& target, float duration, float strength = 1.0f, int vibrato = 10,
                     float randomness = 90.0f, bool fadeOut = true);

    // Colours of anything with `Color color() const` and `void setColor(Color)`. A target that is an
    // Object is linked to the tween; link any other target's owner with setLink.
    template <ColorTarget T> Tween color(T& target, Color to, float duration) {
        Tween t = color([&target] { return Color(target.color()); },
                        [&target](Color c) { target.setColor(c); }, to, duration);
        linkIfObject(t, target);
        return t;
    }
    // Only the alpha (0..1); the colour itself stays whatever the target has meanwhile.
    template <ColorTarget T> Tween fade(T& target, float alpha, float duration) {
        Tween t = fade([&target] { return Color(target.color()); },
                       [&target](Color c) { target.setColor(c); }, alpha, duration);
        linkIfObject(t, target);
        return t;
    }
    Tween color(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration);
    Tween fade(std::function<Color()> get, std::function<void(Color)> set, float alpha, float duration);

    // A plain value from `from` to `to`, handed to `onValue` every frame.
    Tween value(float from, float to, float duration, std::function<void(float)> onValue);
    // Runs `call` once after `seconds` (scaled unless setRealtime).
    Tween delayedCall(float seconds, std::function<void()> call);
    // An empty timeline to fill with append, join and insert.
    Sequence sequence();

    // Kills every tween linked to `target` (for a game object, also those on its components);
    // returns how many were killed.
    int kill(const Object& target, bool complete = false);
    void killAll(bool complete = false);
    bool isTweening(const Object& target) const;
    // Tweens running on their own (sequences count once, not their contents).
    size_t activeCount() const;

    void onTweens() override;

private:
    template <class> friend class TweenApi;
    friend class Sequence;

    enum class Kind : uint8_t {
        Move,
        LocalMove,
        Rotate,
        LocalRotate,
        Scale,
        Jump,
        LocalJump,
        ShakeScale,
        Color,
        Fade,
        Value,
        Call,
        Sequence
    };
    enum class State : uint8_t { Free, Active, Dead };
    static constexpr uint32_t kNone = ~0u;

    // One entry of a sequence's timeline: a tween or a callback.
    struct Item {
        float at = 0.0f; // seconds from the start of the sequence
        uint32_t index = kNone;
        uint32_t generation = 0;
        std::function<void()> callback;
    };

    struct Slot {
        uint32_t generation = 1; // bumped at death, so handles of the last occupant read dead
        State state = State::Free;
        Kind kind = Kind::Call;
        Ease ease = Ease::OutQuad;
        Loop loopType = Loop::Restart;
        bool started = false; // start values read
        bool paused = false;
        bool realtime = false;
        bool doneInParent = false; // reached its end inside its sequence (reset when rewound)
        bool seeking = false;      // a sequence walking its timeline refuses new entries
        bool fadeOut = false;
        int loops = 1;
        int count = 0; // jumps, or shake points
        float delay = 0.0f;
        float duration = 0.0f;   // one loop; a sequence's is its timeline's end
        float elapsed = 0.0f;    // seconds since creation, delay included
        float lastStart = 0.0f;  // sequence: where the latest appended entry starts
        uint32_t parent = kNone; // sequence holding this tween
        ObjectHandle link;
        Transform* transform = nullptr; // valid while `link` resolves
        Vec4 from{0.0f}, to{0.0f};
        std::function<void()> onUpdate; // with the fields above, what a plain tween reads each frame
        Vec4 extra{0.0f};
        Quat fromRotation = math::identity(), toRotation = math::identity();
        uint64_t seed = 0;
        std::function<Color()> getColor;
        std::function<void(Color)> setColor;
        std::function<void(float)> onValue;
        std::function<void()> call, onComplete;
        std::vector<Item> items;
    };

    // Slots live in fixed chunks, so a slot never moves while a callback runs.
    static constexpr uint32_t kChunk = 256;
    Slot& slot(uint32_t index) { return chunks_[index / kChunk][index % kChunk]; }
    const Slot& slot(uint32_t index) const { return chunks_[index / kChunk][index % kChunk]; }
    Slot* live(uint32_t index, uint32_t generation);
    const Slot* live(uint32_t index, uint32_t generation) const;

    uint32_t allocate(Kind kind);
    Tween handleOf(uint32_t index) { return Tween(this, index, slot(index).generation); }
    Tween transformTween(Kind kind, Transform& target, float duration);
    template <class T> void linkIfObject(Tween& t, T& target) {
        if constexpr (std::is_base_of_v<Object, T>) t.setLink(target);
    }

    // Running
    void advance(uint32_t index, float dt);
    void seek(uint32_t index, float elapsed);
    void seekSequence(uint32_t index, float previous, float elapsed);
    void walkTimeline(uint32_t index, float from, float to, bool includeFrom);
    void seekChild(const Item& item, float local);
    void capture(Slot& s);
    void render(Slot& s, float linear);
    Vec3 shakeOffset(const Slot& s, float progress) const;
    Vec3 shakePoint(const Slot& s, int point) const;
    float loopProgress(const Slot& s, float local) const;
    static float totalSeconds(const Slot& s); // delay plus every loop; endless counts one loop
    bool targetAlive(const Slot& s) const { return !s.link || Object::resolve(s.link) != nullptr; }
    void die(Slot& s);
    void finish(uint32_t index);
    void killSlot(uint32_t index, bool complete);
    void release(uint32_t index);
    void sweep();

    // Sequences
    void sequenceInsert(uint32_t sequence, uint32_t generation, float at, Tween child, bool isJoin);
    void sequenceShift(uint32_t sequence, uint32_t generation, float seconds);
    void sequenceCallback(uint32_t sequence, uint32_t generation, float at, std::function<void()> callback);

    World& world_;
    std::vector<std::unique_ptr<Slot[]>> chunks_;
    uint32_t slotCount_ = 0;
    std::vector<uint32_t> free_;
    std::vector<uint32_t> active_; // tweens running on their own, in start order
    bool sweepDue_ = false;        // a tween died or joined a sequence since the last sweep
};
