/*
 * Runs all tweens from one pool of slots. A start call takes a slot through allocate(), fills in
 * target and end value, and returns a handle of index and generation. onTweens() moves the
 * top-level tweens through advance() and seek(), which captures the start value the first time and
 * then renders; a sequence instead walks its timeline and seeks its children. Ending a tween only
 * marks its slot dead and changes its generation. sweep(), at the end of the pass, frees it, so
 * callbacks may start or kill tweens while the pass runs.
 */
#include "platform/tween/Tweens.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/World.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {
// Floating sums of frame times fall a hair short of round durations; this much short counts as done.
constexpr float kEndSlack = 1e-5f;

// Scrambles the bits so that neighbouring keys, such as seed and seed + 1, give unrelated values.
// The unsigned arithmetic wraps by design.
uint64_t mix64(uint64_t x) {
    x += 0x9e3779b97f4a7c15ull;
    x = (x ^ (x >> 30)) * 0xbf58476d1ce4e5b9ull;
    x = (x ^ (x >> 27)) * 0x94d049bb133111ebull;
    return x ^ (x >> 31);
}

// Uses the top 24 bits, which a float holds exactly, to give a value from -1 up to but not
// including 1.
float signedUnit(uint64_t bits) {
    return float(bits >> 40) / float(1ull << 24) * 2.0f - 1.0f;
}
} // namespace

Tweens::Tweens(World& world) : world_(world) {}

Tweens::~Tweens() = default;

// ---- Starting tweens --------------------------------------------------------------------------

uint32_t Tweens::allocate(Kind kind) {
    uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        // Slots are added a whole chunk at a time and chunks do not move, so a Slot reference
        // stays valid when a callback starts more tweens.
        if (slotCount_ % kChunk == 0) chunks_.push_back(std::make_unique<Slot[]>(kChunk));
        index = slotCount_++;
    }
    Slot& s = slot(index);
    // The generation must outlive the reset: going back to an earlier number would let an old
    // handle match the new tween.
    const uint32_t generation = s.generation;
    std::vector<Item> items = std::move(s.items); // keeps its capacity for the next sequence
    s = Slot{};
    s.generation = generation;
    s.items = std::move(items);
    s.state = State::Active;
    s.kind = kind;
    active_.push_back(index);
    return index;
}

Tween Tweens::transformTween(Kind kind, Transform& target, float duration) {
    const uint32_t index = allocate(kind);
    Slot& s = slot(index);
    s.duration = std::max(duration, 0.0f);
    // The raw pointer is for speed of access; the link beside it is what tells whether the target
    // still exists. The start value is not read here but in capture(), once the delay is over.
    s.transform = &target;
    s.link = target.handle();
    return handleOf(index);
}

Tween Tweens::move(Transform& target, Vec3 position, float duration) {
    Tween t = transformTween(Kind::Move, target, duration);
    slot(t.index_).to = Vec4(position, 0.0f);
    return t;
}

Tween Tweens::localMove(Transform& target, Vec3 localPosition, float duration) {
    Tween t = transformTween(Kind::LocalMove, target, duration);
    slot(t.index_).to = Vec4(localPosition, 0.0f);
    return t;
}

Tween Tweens::rotate(Transform& target, Vec3 eulerDegrees, float duration) {
    return rotate(target, math::fromEuler(eulerDegrees), duration);
}

Tween Tweens::rotate(Transform& target, Quat rotation, float duration) {
    Tween t = transformTween(Kind::Rotate, target, duration);
    // Slerp expects unit quaternions, so a rotation of any other length is normalised before it is
    // stored.
    slot(t.index_).toRotation = glm::normalize(rotation);
    return t;
}

Tween Tweens::localRotate(Transform& target, Vec3 eulerDegrees, float duration) {
    return localRotate(target, math::fromEuler(eulerDegrees), duration);
}

Tween Tweens::localRotate(Transform& target, Quat rotation, float duration) {
    Tween t = transformTween(Kind::LocalRotate, target, duration);
    slot(t.index_).toRotation = glm::normalize(rotation);
    return t;
}

Tween Tweens::scale(Transform& target, Vec3 localScale, float duration) {
    Tween t = transformTween(Kind::Scale, target, duration);
    slot(t.index_).to = Vec4(localScale, 0.0f);
    return t;
}

Tween Tweens::scale(Transform& target, float uniformScale, float duration) {
    return scale(target, Vec3(uniformScale), duration);
}

Tween Tweens::jump(Transform& target, Vec3 endPosition, float height, int jumps, float duration) {
    Tween t = transformTween(Kind::Jump, target, duration);
    Slot& s = slot(t.index_);
    s.to = Vec4(endPosition, 0.0f);
    s.extra.x = height;
    // At least one hop, as render() multiplies progress by this count.
    s.count = std::max(jumps, 1);
    return t;
}

Tween Tweens::localJump(Transform& target, Vec3 endLocalPosition, float height, int jumps, float duration) {
    Tween t = jump(target, endLocalPosition, height, jumps, duration);
    // Changing the kind after the call is enough, because the start position is read only at the
    // first seek and by then the kind is LocalJump.
    slot(t.index_).kind = Kind::LocalJump;
    return t;
}

Tween Tweens::shakeScale(Transform& target, float duration, Vec3 strength, int vibrato, float randomness,
                         bool fadeOut) {
    Tween t = transformTween(Kind::ShakeScale, target, duration);
    // A shake has no end value of its own, so the fields are reused: extra holds the strength per
    // axis and the randomness, and to holds the main direction.
    Slot& s = slot(t.index_);
    s.extra = Vec4(strength, std::clamp(randomness, 0.0f, 180.0f));
    // At least one shake out and back, however short the tween.
    s.count = std::max(2, int(std::lround(float(std::max(vibrato, 1)) * s.duration)));
    s.fadeOut = fadeOut;
    // One number is drawn from the world's generator and all points of the shake are derived from
    // it, so looping or seeking back repeats the same shake.
    s.seed = world_.random()();
    Vec3 base(signedUnit(mix64(s.seed)), signedUnit(mix64(s.seed + 1)), signedUnit(mix64(s.seed + 2)));
    // Three components close to zero have no usable direction, so the even diagonal stands in and
    // the division by length stays defined.
    s.to = Vec4(glm::length(base) > 1e-3f ? glm::normalize(base) : glm::normalize(Vec3(1.0f)), 0.0f);
    return t;
}

Tween Tweens::shakeScale(Transform& target, float duration, float strength, int vibrato, float randomness,
                         bool fadeOut) {
    return shakeScale(target, duration, Vec3(strength), vibrato, randomness, fadeOut);
}

Tween Tweens::color(std::function<Color()> get, std::function<void(Color)> set, Color to, float duration) {
    const uint32_t index = allocate(Kind::Color);
    Slot& s = slot(index);
    s.duration = std::max(duration, 0.0f);
    s.getColor = std::move(get);
    s.setColor = std::move(set);
    s.to = Vec4(to.r, to.g, to.b, to.a);
    return handleOf(index);
}

Tween Tweens::fade(std::function<Color()> get, std::function<void(Color)> set, float alpha, float duration) {
    Tween t = color(std::move(get), std::move(set), Color{0, 0, 0, alpha}, duration);
    // Only the alpha of the colour passed above counts for a fade; render() leaves the other
    // channels alone.
    slot(t.index_).kind = Kind::Fade;
    return t;
}

Tween Tweens::value(float from, float to, float duration, std::function<void(float)> onValue) {
    const uint32_t index = allocate(Kind::Value);
    Slot& s = slot(index);
    s.duration = std::max(duration, 0.0f);
    // The start value is given by the caller, so capture() has nothing to read. No link is set
    // here: use setLink() when the callback needs an object to be alive.
    s.from.x = from;
    s.to.x = to;
    s.onValue = std::move(onValue);
    return handleOf(index);
}

Tween Tweens::delayedCall(float seconds, std::function<void()> call) {
    const uint32_t index = allocate(Kind::Call);
    Slot& s = slot(index);
    // The wait is the tween's duration. The call runs once when the tween finishes, after all
    // loops and before onComplete.
    s.duration = std::max(seconds, 0.0f);
    s.ease = Ease::Linear;
    s.call = std::move(call);
    return handleOf(index);
}

Sequence Tweens::sequence() {
    const uint32_t index = allocate(Kind::Sequence);
    Slot& s = slot(index);
    s.ease = Ease::Linear; // a timeline runs at even speed; its tweens bring their own eases
    return Sequence(this, index, s.generation);
}

// ---- Killing ----------------------------------------------------------------------------------

int Tweens::kill(const Object& target, bool complete) {
    const ObjectHandle handle = target.handle();
    const auto* object = dynamic_cast<const GameObject*>(&target);
    int killed = 0;
    // Scans the slots rather than the active list, because tweens inside a sequence leave that
    // list but must be found too.
    for (uint32_t i = 0; i < slotCount_; ++i) {
        Slot& s = slot(i);
        if (s.state != State::Active || !s.link) continue;
        bool match = s.link == handle;
        // A GameObject also matches tweens linked to its components. A link whose object is gone
        // resolves to nothing that matches and is skipped.
        if (!match && object)
            if (const auto* c = dynamic_cast<const Component*>(Object::resolve(s.link)))
                match = &c->gameObject() == object;
        if (!match) continue;
        killSlot(i, complete);
        ++killed;
    }
    return killed;
}

void Tweens::killAll(bool complete) {
    // Tweens started by completion callbacks survive: they were asked for after the kill.
    const size_t count = active_.size();
    for (size_t n = 0; n < count; ++n) {
        const uint32_t i = active_[n];
        // Tweens inside a sequence are passed over, as ending the sequence covers them; ending
        // them here as well could run their callbacks on their own.
        if (slot(i).state == State::Active && slot(i).parent == kNone) killSlot(i, complete);
    }
}

// Compares the link itself, so unlike kill() it does not find a component's tween when asked about
// the GameObject. Paused tweens and those inside sequences count.
bool Tweens::isTweening(const Object& target) const {
    for (uint32_t i = 0; i < slotCount_; ++i) {
        const Slot& s = slot(i);
        if (s.state == State::Active && s.link == target.handle()) return true;
    }
    return false;
}

size_t Tweens::activeCount() const {
    size_t n = 0;
    // A sequence counts as one tween. Dead slots and newly added children can still be in the list
    // until the next sweep, hence both tests.
    for (uint32_t i : active_)
        n += slot(i).state == State::Active && slot(i).parent == kNone;
    return n;
}

// The test behind every handle: the slot must exist, be active and still carry the handle's
// generation. A null result means the tween has ended, even if its slot is in use again.
Tweens::Slot* Tweens::live(uint32_t index, uint32_t generation) {
    if (index >= slotCount_) return nullptr;
    Slot& s = slot(index);
    return s.generation == generation && s.state == State::Active ? &s : nullptr;
}

const Tweens::Slot* Tweens::live(uint32_t index, uint32_t generation) const {
    if (index >= slotCount_) return nullptr;
    const Slot& s = slot(index);
    return s.generation == generation && s.state == State::Active ? &s : nullptr;
}

void Tweens::die(Slot& s) {
    s.state = State::Dead;
    sweepDue_ = true;
    // Changing the generation at once makes all handles to this tween inactive before any
    // completion callback runs. Zero is skipped on wrap-around, since default handles carry it.
    if (++s.generation == 0) s.generation = 1;
}

void Tweens::killSlot(uint32_t index, bool complete) {
    Slot& s = slot(index);
    if (s.state != State::Active) return;
    // A tween whose target is gone cannot be moved to its end state, so it dies without callbacks
    // even when completion was asked for.
    if (!complete || !targetAlive(s)) {
        die(s);
        return;
    }
    float end = totalSeconds(s);
    if (s.loops < 0 && s.duration > 0.0f) {
        // An endless tween completes at the end of the loop it is in.
        const float local = std::max(s.elapsed - s.delay, 0.0f);
        end = s.delay + s.duration * (std::floor(local / s.duration + kEndSlack) + 1.0f);
    }
    seek(index, end);
    // The seek may have run callbacks that killed this tween; finishing it then would run its
    // completion after the kill.
    if (slot(index).state == State::Active) finish(index);
}

void Tweens::finish(uint32_t index) {
    Slot& s = slot(index);
    // Dying first means a completion callback that kills or completes this same tween finds it
    // inactive and cannot run the completion again.
    die(s);
    // The slot is released only by the sweep after the tween pass, so these stay valid while they run.
    if (s.call) s.call();
    if (s.onComplete) s.onComplete();
}

// ---- The tween pass ---------------------------------------------------------------------------

void Tweens::onTweens() {
    const float scaled = world_.time().deltaTime;
    const float unscaled = world_.time().unscaledDeltaTime;
    // Tweens started by callbacks during the pass begin with the next one.
    const size_t count = active_.size();
    for (size_t n = 0; n < count; ++n) {
        const uint32_t i = active_[n];
        Slot& s = slot(i);
        // Children of a sequence are moved by their parent alone; advancing them here too would
        // count their time twice.
        if (s.state != State::Active || s.parent != kNone || s.paused) continue;
        if (!targetAlive(s)) {
            die(s);
            continue;
        }
        advance(i, s.realtime ? unscaled : scaled);
    }
    sweep();
}

void Tweens::advance(uint32_t index, float dt) {
    Slot& s = slot(index);
    // A tween that has not started goes on even with no time passing, so that it reads its start
    // value, and one of zero length can finish.
    if (dt <= 0.0f && s.started) return; // frozen time: nothing moves, nothing to report
    float elapsed = s.elapsed + dt;
    bool done = false;
    if (s.loops >= 0) {
        const float end = totalSeconds(s);
        // Snaps to the exact end: with a total of 0.25, an elapsed time of 0.249995 already counts
        // as done and is set to 0.25, so the target gets its full end value.
        if (elapsed + kEndSlack >= end) {
            elapsed = end;
            done = true;
        }
    }
    seek(index, elapsed);
    if (done && s.state == State::Active) finish(index);
}

// Delay plus all loops: a delay of 0.5 with three loops of 1 gives 3.5. An endless tween counts as
// one loop, which is the length it takes up in a sequence.
float Tweens::totalSeconds(const Slot& s) {
    return s.delay + s.duration * float(s.loops < 0 ? 1 : std::max(s.loops, 1));
}

float Tweens::loopProgress(const Slot& s, float local) const {
    const int loops = s.loops < 0 ? std::numeric_limits<int>::max() : std::max(s.loops, 1);
    int loop;
    float fraction;
    if (s.duration <= 0.0f) {
        // With no duration the tween is at its end at once. The last loop still matters: two Yoyo
        // loops end back at the start value.
        loop = s.loops < 0 ? 0 : loops - 1;
        fraction = 1.0f;
    } else {
        const float loopsDone = local / s.duration;
        if (s.loops >= 0 && loopsDone + kEndSlack >= float(loops)) {
            // The end belongs to the last loop at fraction 1. Plain rounding down would put it at
            // fraction 0 of a loop that does not exist, and a Restart tween would jump back to its
            // start.
            loop = loops - 1;
            fraction = 1.0f;
        } else {
            loop = int(std::floor(loopsDone));
            fraction = std::clamp(loopsDone - float(loop), 0.0f, 1.0f);
        }
    }
    return s.loopType == Loop::Yoyo && loop % 2 == 1 ? 1.0f - fraction : fraction;
}

void Tweens::seek(uint32_t index, float elapsed) {
    Slot& s = slot(index);
    const float previous = s.elapsed;
    s.elapsed = elapsed;
    if (s.kind == Kind::Sequence) {
        seekSequence(index, previous, elapsed);
        return;
    }
    // The delay holds back only a tween that has not started. One that has is drawn even when
    // sought back into its delay, which is how a sequence rewinds it to its start value.
    if (elapsed + kEndSlack < s.delay && !s.started) return;
    if (!s.started) {
        s.started = true;
        // Read once per tween, so later loops and rewinds start from the same value, whatever has
        // moved the target since.
        capture(s);
    }
    render(s, loopProgress(s, std::max(elapsed - s.delay, 0.0f)));
    // Rendering can run the caller's setters, and those may have killed the tween.
    if (s.onUpdate && s.state == State::Active) s.onUpdate();
}

void Tweens::capture(Slot& s) {
    Transform* t = s.transform;
    switch (s.kind) {
    case Kind::Move:
    case Kind::Jump:
        s.from = Vec4(t->position(), 0.0f);
        break;
    case Kind::LocalMove:
    case Kind::LocalJump:
        s.from = Vec4(t->localPosition(), 0.0f);
        break;
    case Kind::Rotate:
        s.fromRotation = t->rotation();
        break;
    case Kind::LocalRotate:
        s.fromRotation = t->localRotation();
        break;
    case Kind::Scale:
    case Kind::ShakeScale:
        s.from = Vec4(t->localScale(), 0.0f);
        break;
    case Kind::Color:
    case Kind::Fade: {
        const Color c = s.getColor();
        s.from = Vec4(c.r, c.g, c.b, c.a);
        break;
    }
    case Kind::Value:
    case Kind::Call:
    case Kind::Sequence:
        break;
    }
}

void Tweens::render(Slot& s, float linear) {
    // The end is forced to exactly 1, so rounding in an ease formula cannot leave the target
    // slightly off.
    const float eased = linear >= 1.0f ? 1.0f : evaluateEase(s.ease, linear);
    switch (s.kind) {
    case Kind::Move:
        s.transform->setPosition(math::lerp(Vec3(s.from), Vec3(s.to), eased));
        break;
    case Kind::LocalMove:
        s.transform->setLocalPosition(math::lerp(Vec3(s.from), Vec3(s.to), eased));
        break;
    case Kind::Rotate:
        s.transform->setRotation(glm::normalize(glm::slerp(s.fromRotation, s.toRotation, eased)));
        break;
    case Kind::LocalRotate:
        s.transform->setLocalRotation(glm::normalize(glm::slerp(s.fromRotation, s.toRotation, eased)));
        break;
    case Kind::Scale:
        s.transform->setLocalScale(math::lerp(Vec3(s.from), Vec3(s.to), eased));
        break;
    case Kind::Jump:
    case Kind::LocalJump: {
        // The hops keep even time whatever the ease, so each one lands on its share of the path.
        float hop = linear * float(s.count);
        hop -= std::floor(hop);
        if (linear >= 1.0f) hop = 0.0f;
        const Vec3 p = math::lerp(Vec3(s.from), Vec3(s.to), eased) +
                       Vec3(0.0f, s.extra.x * 4.0f * hop * (1.0f - hop), 0.0f);
        if (s.kind == Kind::Jump)
            s.transform->setPosition(p);
        else
            s.transform->setLocalPosition(p);
        break;
    }
    case Kind::ShakeScale:
        s.transform->setLocalScale(Vec3(s.from) + shakeOffset(s, eased));
        break;
    case Kind::Color: {
        const Vec4 c = s.from + (s.to - s.from) * eased;
        s.setColor(Color{c.x, c.y, c.z, c.w});
        break;
    }
    case Kind::Fade: {
        // The colour is read again each time so that changes others make to red, green and blue
        // during the fade are kept.
        Color c = s.getColor();
        c.a = math::lerp(s.from.w, s.to.w, eased);
        s.setColor(c);
        break;
    }
    case Kind::Value:
        if (s.onValue) s.onValue(math::lerp(s.from.x, s.to.x, eased));
        break;
    case Kind::Call:
    case Kind::Sequence:
        break;
    }
}

Vec3 Tweens::shakeOffset(const Slot& s, float progress) const {
    const float u = std::clamp(progress, 0.0f, 1.0f) * float(s.count);
    // Picks the two neighbouring shake points and how far to go between them: 10 points at
    // progress 0.37 give 3.7, so 70% of the way from point 3 to point 4. The limit keeps progress
    // 1 on the last stretch, ending at point 10.
    const int point = std::min(int(u), s.count - 1);
    return math::lerp(shakePoint(s, point), shakePoint(s, point + 1), u - float(point));
}

Vec3 Tweens::shakePoint(const Slot& s, int point) const {
    if (point <= 0 || point >= s.count) return Vec3(0.0f); // starts and ends on the original scale
    const Vec3 base(s.to);
    const uint64_t key = s.seed ^ (uint64_t(point) * 0x9e3779b97f4a7c15ull);
    const Vec3 jitter(signedUnit(mix64(key)), signedUnit(mix64(key + 1)), signedUnit(mix64(key + 2)));
    // Odd points lie along the main direction and even ones opposite, which makes the back and
    // forth. Randomness sets the weight of the jitter: 0 gives a straight line, 90 adds it in
    // full, 180 doubles it.
    Vec3 direction = (point % 2 == 1 ? base : -base) + jitter * (s.extra.w / 90.0f);
    const float length = glm::length(direction);
    // Jitter can cancel the direction almost completely; the main direction then replaces a
    // division by nearly zero.
    direction = length > 1e-4f ? direction / length : base;
    // With fading, point 5 of 10 has half the strength.
    const float amplitude = s.fadeOut ? 1.0f - float(point) / float(s.count) : 1.0f;
    return Vec3(s.extra) * direction * amplitude;
}

// ---- Sequences --------------------------------------------------------------------------------

void Tweens::seekSequence(uint32_t index, float previous, float elapsed) {
    Slot& s = slot(index);
    const uint32_t generation = s.generation;
    if (elapsed + kEndSlack < s.delay && !s.started) return;
    const bool starting = !s.started;
    s.started = true;
    const float d = s.duration;
    // The first step walks from 0 even if the frame ran well past the delay, so items near the
    // start are not missed.
    const float a = starting ? 0.0f : std::max(previous - s.delay, 0.0f);
    const float b = std::max(elapsed - s.delay, 0.0f);
    const bool yoyo = s.loopType == Loop::Yoyo;
    auto position = [&](float local, int& loop) {
        if (d <= 0.0f) {
            loop = 0;
            return 0.0f;
        }
        loop = int(std::floor(local / d + kEndSlack * 0.1f));
        // At the very end the last loop is kept, with a place at its far end: two loops of 2
        // seconds at 4 give loop 1, place 2, or place 0 with Yoyo.
        if (s.loops >= 0) loop = std::min(loop, std::max(s.loops, 1) - 1);
        const float inLoop = std::clamp(local - float(loop) * d, 0.0f, d);
        return yoyo && loop % 2 == 1 ? d - inLoop : inLoop;
    };
    int loopA, loopB;
    const float posA = position(a, loopA);
    const float posB = position(b, loopB);
    // While this is set no items can be added, because growing the vector would move the items and
    // the callback being run.
    s.seeking = true;
    if (loopB <= loopA || d <= 0.0f) {
        walkTimeline(index, posA, posB, starting);
    } else {
        // Finish the loop in progress, then start each new one from its beginning.
        walkTimeline(index, posA, yoyo && loopA % 2 == 1 ? 0.0f : d, starting);
        for (int loop = loopA + 1; loop <= loopB && live(index, generation); ++loop) {
            const bool backwards = yoyo && loop % 2 == 1;
            const float start = backwards ? d : 0.0f;
            const float end = loop < loopB ? (backwards ? 0.0f : d) : posB;
            // A Restart loop jumps to its start, so callbacks placed exactly there must be
            // included. A Yoyo loop turns round at a point the previous walk has just reached, and
            // including it would run them twice.
            walkTimeline(index, start, end, !yoyo);
        }
    }
    s.seeking = false;
    if (live(index, generation) && s.onUpdate) s.onUpdate();
}

void Tweens::walkTimeline(uint32_t index, float from, float to, bool includeFrom) {
    Slot& s = slot(index);
    const uint32_t generation = s.generation;
    // Tweens not reached yet go back to their start first, latest first, so that on a property
    // several tweens share, the earliest start value and then the tweens under way have the last word.
    for (size_t n = s.items.size(); n-- > 0;) {
        const Item& item = s.items[n];
        if (item.callback || to >= item.at) continue;
        // Children that never started, or already stand at 0, have nothing to undo.
        if (Slot* child = live(item.index, item.generation); child && child->started && child->elapsed > 0.0f)
            seekChild(item, 0.0f);
        // Any child or callback may kill the sequence, so it is checked after each step before
        // touching the next item.
        if (!live(index, generation)) return;
    }
    for (size_t n = 0; n < s.items.size(); ++n) {
        Item& item = s.items[n];
        if (item.callback) {
            // The step's end counts and its start does not, so adjoining steps run a callback
            // once: one at 1.0 fires in the step from 0.9 to 1.0 but not from 1.0 to 1.1. Walking
            // backwards keeps the same rule.
            bool crossed;
            if (from < to)
                crossed = (item.at > from || (includeFrom && item.at == from)) && item.at <= to;
            else if (from > to)
                crossed = item.at < from && item.at >= to;
            else
                crossed = includeFrom && item.at == from;
            if (crossed) item.callback();
        } else if (to >= item.at) {
            // The time may lie beyond the child's end; seekChild() clamps it, which brings a child
            // skipped over in a long step to its end state.
            seekChild(item, to - item.at);
        }
        if (!live(index, generation)) return;
    }
}

// Moves one child to its own time. A child that reaches its end stays active, unlike a top-level
// tween, so the next loop or a backward run can play it again.
void Tweens::seekChild(const Item& item, float local) {
    Slot* child = live(item.index, item.generation);
    if (!child) return;
    if (!targetAlive(*child)) {
        die(*child);
        return;
    }
    const float total = totalSeconds(*child);
    const float childTime = std::clamp(local, 0.0f, total);
    // A finished child is therefore not drawn again on later steps, and does not overwrite a later
    // tween on the same property.
    if (child->started && child->elapsed == childTime) return; // where it already is
    seek(item.index, childTime);
    if (!live(item.index, item.generation)) return;
    // Leaving the end re-arms the completion, so the child's callbacks run once per arrival at its
    // end and not on every step spent there.
    if (childTime + kEndSlack < total) {
        child->doneInParent = false;
    } else if (!child->doneInParent) {
        child->doneInParent = true;
        if (child->call) child->call();
        if (live(item.index, item.generation) && child->onComplete) child->onComplete();
    }
}

void Tweens::sequenceInsert(uint32_t sequence, uint32_t generation, float at, Tween child, bool isJoin) {
    Slot* s = live(sequence, generation);
    if (!s) return;
    // Indices mean something only within the Tweens that made them, so a handle from another one
    // is refused like an ended one.
    Slot* c = child.owner_ == this ? live(child.index_, child.generation_) : nullptr;
    if (!c || c->parent != kNone || c->started || child.index_ == sequence) {
        Log::error("A tween can join a sequence only once, before it has started");
        return;
    }
    // Climbs from the receiving sequence through its parents. If A already holds B, adding A to B
    // meets A on the way up and is refused; otherwise seeking and releasing would recurse without
    // end.
    for (uint32_t up = sequence; up != kNone; up = slot(up).parent)
        if (up == child.index_) {
            Log::error("A sequence cannot contain itself");
            return;
        }
    if (s->seeking) {
        Log::error("A sequence cannot grow while it is running its own callbacks");
        return;
    }
    // Joining uses the start of the tween placed last. Appending 1 s and joining 2 s puts both at
    // the same start, and the sequence grows to the longer one, so the next append follows after 2
    // s.
    if (isJoin) at = s->lastStart;
    if (at < 0.0f) at = s->duration;
    c->parent = sequence;
    sweepDue_ = true; // it leaves the list of tweens running on their own
    s->items.push_back(Item{at, child.index_, child.generation_, {}});
    s->lastStart = at;
    s->duration = std::max(s->duration, at + totalSeconds(*c));
}

void Tweens::sequenceShift(uint32_t sequence, uint32_t generation, float seconds) {
    Slot* s = live(sequence, generation);
    if (!s) return;
    // Once started, children have already been placed by the old times, so a shift would make the
    // timeline jump.
    if (s->seeking || s->started) {
        Log::error("A sequence can be moved later only before it has started");
        return;
    }
    for (Item& item : s->items)
        item.at += seconds;
    // The last start moves along, so a later join() still lines up with the same tween.
    s->lastStart += seconds;
    s->duration += seconds;
}

void Tweens::sequenceCallback(uint32_t sequence, uint32_t generation, float at,
                              std::function<void()> callback) {
    Slot* s = live(sequence, generation);
    // An empty callback is dropped, because a filled callback is what marks an item as a callback
    // and not a child.
    if (!s || !callback) return;
    if (s->seeking) {
        Log::error("A sequence cannot grow while it is running its own callbacks");
        return;
    }
    if (at < 0.0f) at = s->duration;
    // The last start is left alone, so join() after a callback still refers to the latest tween.
    s->items.push_back(Item{at, kNone, 0, std::move(callback)});
    s->duration = std::max(s->duration, at);
}

// ---- Releasing --------------------------------------------------------------------------------

void Tweens::release(uint32_t index) {
    Slot& s = slot(index);
    if (s.state == State::Free) return;
    // Children may still be active when their sequence is released; dying here turns their handles
    // inactive before the slots are reused.
    if (s.state == State::Active) die(s);
    // Frees the whole tree below a sequence, as its children are no longer in the active list. The
    // parent test makes sure only slots still owned by this sequence are freed.
    for (const Item& item : s.items)
        if (item.index != kNone && slot(item.index).parent == index) release(item.index);
    // Clearing keeps the vector's capacity for reuse. Emptying the callbacks as well lets go of
    // whatever they captured now, not when the slot is next used.
    s.items.clear();
    s.getColor = nullptr;
    s.setColor = nullptr;
    s.onValue = nullptr;
    s.call = nullptr;
    s.onComplete = nullptr;
    s.onUpdate = nullptr;
    s.transform = nullptr;
    s.state = State::Free;
    free_.push_back(index);
}

// Packs the active list in place and keeps its order, so tweens go on updating in the order they
// were started. It must not run inside the pass, which walks the list by position and may be
// within a callback stored in a dead slot.
void Tweens::sweep() {
    if (!sweepDue_) return;
    sweepDue_ = false;
    size_t out = 0;
    for (size_t n = 0; n < active_.size(); ++n) {
        const uint32_t i = active_[n];
        Slot& s = slot(i);
        if (s.parent != kNone || s.state == State::Free) continue; // a sequence's, or already released
        if (s.state == State::Active)
            active_[out++] = i;
        else
            release(i);
    }
    active_.resize(out);
}
