/*
 * Forwards the calls on a handle to the slot it names inside Tweens. A handle holds an owner, an
 * index and a generation, and each call asks live() again whether that slot still belongs to it,
 * so a default-made or ended handle falls through and setters still return the handle for
 * chaining. Sequence methods pass the same three on to Tweens, which owns the timeline.
 */
#include "platform/tween/Tween.h"

#include "platform/tween/Tweens.h"

#include <algorithm>

template <class Self> Self& TweenApi<Self>::setEase(Ease ease) {
    if (owner_)
        if (auto* s = owner_->live(index_, generation_)) s->ease = ease;
    return self();
}

template <class Self> Self& TweenApi<Self>::setLoops(int loops, Loop type) {
    if (owner_)
        if (auto* s = owner_->live(index_, generation_)) {
            // Any negative count becomes -1, the endless mark, and 0 becomes 1, so a tween has at
            // least one loop. A sequence measures a tween when it is added, so set loops and delay
            // before that.
            s->loops = loops < 0 ? -1 : std::max(loops, 1);
            s->loopType = type;
        }
    return self();
}

template <class Self> Self& TweenApi<Self>::setDelay(float seconds) {
    if (owner_)
        if (auto* s = owner_->live(index_, generation_)) s->delay = std::max(seconds, 0.0f);
    return self();
}

template <class Self> Self& TweenApi<Self>::setRealtime(bool realtime) {
    if (owner_)
        if (auto* s = owner_->live(index_, generation_)) s->realtime = realtime;
    return self();
}

template <class Self> Self& TweenApi<Self>::setLink(const Object& owner) {
    // Only the handle is stored, so the link does not keep the owner alive. It replaces an earlier
    // link.
    if (owner_)
        if (auto* s = owner_->live(index_, generation_)) s->link = owner.handle();
    return self();
}

template <class Self> Self& TweenApi<Self>::onComplete(std::function<void()> callback) {
    if (owner_)
        if (auto* s = owner_->live(index_, generation_)) s->onComplete = std::move(callback);
    return self();
}

template <class Self> Self& TweenApi<Self>::onUpdate(std::function<void()> callback) {
    if (owner_)
        if (auto* s = owner_->live(index_, generation_)) s->onUpdate = std::move(callback);
    return self();
}

template <class Self> bool TweenApi<Self>::isActive() const {
    return owner_ && owner_->live(index_, generation_) != nullptr;
}

template <class Self> bool TweenApi<Self>::isPlaying() const {
    if (!owner_) return false;
    const auto* s = owner_->live(index_, generation_);
    return s && !s->paused;
}

template <class Self> void TweenApi<Self>::pause() {
    // Only the pass over top-level tweens reads this flag; to hold a tween inside a sequence,
    // pause the sequence.
    if (owner_)
        if (auto* s = owner_->live(index_, generation_)) s->paused = true;
}

template <class Self> void TweenApi<Self>::play() {
    if (owner_)
        if (auto* s = owner_->live(index_, generation_)) s->paused = false;
}

template <class Self> void TweenApi<Self>::kill(bool complete) {
    if (owner_ && owner_->live(index_, generation_)) owner_->killSlot(index_, complete);
}

template <class Self> float TweenApi<Self>::elapsed() const {
    if (!owner_) return 0.0f;
    const auto* s = owner_->live(index_, generation_);
    return s ? s->elapsed : 0.0f;
}

// The template bodies live in this file, so both handle types are instantiated here to match the
// extern declarations in the header.
template class TweenApi<Tween>;
template class TweenApi<Sequence>;

Sequence& Sequence::append(Tween tween) {
    // A start time of -1 means the current end of the timeline. insert() and insertCallback()
    // clamp to 0 so that a negative time is not taken for that mark.
    if (owner_) owner_->sequenceInsert(index_, generation_, -1.0f, tween, false);
    return *this;
}

Sequence& Sequence::join(Tween tween) {
    if (owner_) owner_->sequenceInsert(index_, generation_, -1.0f, tween, true);
    return *this;
}

Sequence& Sequence::insert(float seconds, Tween tween) {
    if (owner_) owner_->sequenceInsert(index_, generation_, std::max(seconds, 0.0f), tween, false);
    return *this;
}

Sequence& Sequence::appendInterval(float seconds) {
    // Moving the end is enough to make a pause: after a 1 s tween and an interval of 0.5, the next
    // append starts at 1.5.
    if (owner_)
        if (auto* s = owner_->live(index_, generation_)) s->duration += std::max(seconds, 0.0f);
    return *this;
}

Sequence& Sequence::prependInterval(float seconds) {
    if (owner_) owner_->sequenceShift(index_, generation_, std::max(seconds, 0.0f));
    return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
    if (owner_) owner_->sequenceCallback(index_, generation_, -1.0f, std::move(callback));
    return *this;
}

Sequence& Sequence::insertCallback(float seconds, std::function<void()> callback) {
    if (owner_) owner_->sequenceCallback(index_, generation_, std::max(seconds, 0.0f), std::move(callback));
    return *this;
}

float Sequence::duration() const {
    if (!owner_) return 0.0f;
    const auto* s = owner_->live(index_, generation_);
    return s ? s->duration : 0.0f;
}
