// Tween.h — the handle a caller gets for a running tween or sequence, and the calls that shape it.
//
//   tweens.localMove(transform(), target, 0.25f).setEase(Ease::InOutSine).onComplete([this] { land(); });
//   Tween pulse = tweens.scale(transform(), 1.2f, 0.3f).setLoops(-1, Loop::Yoyo);
//   ...
//   pulse.kill(); // harmless when the tween has already ended
//
// A handle is small and may be kept: once the tween completes or is killed it reads as inactive and
// every call on it does nothing, so it never reaches a slot reused by a later tween. A handle must
// not outlive the world whose Tweens made it. Settings may change while the tween runs.
#pragma once
#include "platform/tween/Ease.h"

#include <cstdint>
#include <functional>

class Tweens;
class Object;

enum class Loop {
    Restart, // each loop starts over from the start value
    Yoyo,    // every second loop runs backwards
};

template <class Self> class TweenApi {
public:
    // Shape (default: out-quad ease, one loop, no delay, scaled time)
    Self& setEase(Ease ease);
    // Number of loops, -1 for endless; one loop is one `duration`.
    Self& setLoops(int loops, Loop type = Loop::Restart);
    // Seconds before the tween starts; its start values are read when the delay is over.
    Self& setDelay(float seconds);
    // Real time keeps running while timeScale is 0 (pause menus, notices); scaled time is the default.
    Self& setRealtime(bool realtime = true);
    // The tween dies silently (no callbacks) when `owner` is destroyed. Tweens on a transform or a
    // colour target are linked to it already; link float tweens and calls to the component using them.
    Self& setLink(const Object& owner);

    // Callbacks; each may start, kill or complete any tween, this one included.
    Self& onComplete(std::function<void()> callback); // once, after the last loop
    Self& onUpdate(std::function<void()> callback);   // every frame the tween has moved its target

    // Control
    bool isActive() const;  // neither completed nor killed
    bool isPlaying() const; // active and not paused
    void pause();
    void play();
    // Stops the tween; with `complete` it first jumps to its end state and runs onComplete.
    void kill(bool complete = false);
    void complete() { kill(true); }
    // Seconds the tween has run of its delay and loops.
    float elapsed() const;

protected:
    TweenApi() = default;
    TweenApi(Tweens* owner, uint32_t index, uint32_t generation)
        : owner_(owner), index_(index), generation_(generation) {}
    Self& self() { return static_cast<Self&>(*this); }

    friend class Tweens;
    Tweens* owner_ = nullptr;
    uint32_t index_ = 0;
    uint32_t generation_ = 0;
};

// A single tween.
class Tween : public TweenApi<Tween> {
public:
    Tween() = default;

private:
    friend class Tweens;
    template <class> friend class TweenApi;
    friend class Sequence;
    using TweenApi::TweenApi;
};

// Tweens and callbacks laid out on one timeline, which plays, loops and dies as one tween. A tween
// placed in a sequence no longer runs on its own; its delay and loops are kept inside the sequence.
class Sequence : public TweenApi<Sequence> {
public:
    Sequence() = default;
    operator Tween() const { return Tween(owner_, index_, generation_); }

    // Places `tween` after everything added so far.
    Sequence& append(Tween tween);
    // Places `tween` at the start of the latest appended tween, so both run together.
    Sequence& join(Tween tween);
    // Places `tween` at `seconds` from the start of the sequence.
    Sequence& insert(float seconds, Tween tween);
    // Adds a pause of `seconds` at the end, or at the start (moving everything added so far later).
    Sequence& appendInterval(float seconds);
    Sequence& prependInterval(float seconds);
    // Runs `callback` when the timeline passes the current end (or `seconds`).
    Sequence& appendCallback(std::function<void()> callback);
    Sequence& insertCallback(float seconds, std::function<void()> callback);
    // Seconds of one loop of the timeline.
    float duration() const;

private:
    friend class Tweens;
    using TweenApi::TweenApi;
};

extern template class TweenApi<Tween>;
extern template class TweenApi<Sequence>;
