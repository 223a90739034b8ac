#include "platform/Routine.h"

#include "platform/Component.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"

void Routine::promise_type::unhandled_exception() {
    Log::error("A timed routine ended with an exception");
}

void RoutineAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    RoutineTask* task = h.promise().task.get();
    if (!task) return; // a routine resumed by hand outside a scheduler: never resumes again
    const Time& t = task->scheduler->time();
    task->leaf = h;
    task->wait.kind = kind;
    // Recorded for every kind, so a wait of 0 seconds begun in frame 10 is due in frame 11 at the
    // earliest.
    task->wait.afterFrame = t.frameCount;
    task->wait.condition = std::move(condition);
    switch (kind) {
    case RoutineWait::Kind::Scaled:
        task->wait.untilTime = t.time + seconds;
        break;
    case RoutineWait::Kind::Realtime:
        task->wait.untilTime = t.realtimeSinceStartup + seconds;
        break;
    default:
        task->wait.untilTime = 0.0;
        break;
    }
}

RoutineScheduler::~RoutineScheduler() {
    for (Entry& e : entries_)
        if (e.root) e.root.destroy();
}

RoutineHandle RoutineScheduler::start(Component& owner, Routine routine) {
    Routine::Handle root = routine.release();
    if (!root) return {};
    auto task = std::make_shared<RoutineTask>();
    task->scheduler = this;
    task->leaf = root;
    root.promise().task = task;
    const uint64_t id = ++lastId_;
    // Added before the first resume, so a stop made from the routine's own body finds its entry.
    entries_.push_back({id, owner.handle(), root, task, false});
    resumeEntry(entries_.size() - 1);
    collect();
    return {id};
}

void RoutineScheduler::stop(RoutineHandle handle) {
    for (Entry& e : entries_)
        if (e.id == handle.id) e.stopped = true;
    collect();
}

void RoutineScheduler::stopAllOf(const Component& owner) {
    bool any = false;
    for (Entry& e : entries_)
        if (e.owner == owner.handle()) {
            e.stopped = true;
            any = true;
        }
    if (any) collect();
}

bool RoutineScheduler::isRunning(RoutineHandle handle) const {
    for (const Entry& e : entries_)
        if (e.id == handle.id) return !e.stopped && !e.task->finished;
    return false;
}

size_t RoutineScheduler::runningCount() const {
    size_t n = 0;
    for (const Entry& e : entries_)
        n += !e.stopped && !e.task->finished;
    return n;
}

size_t RoutineScheduler::runningCountOf(const Component& owner) const {
    size_t n = 0;
    for (const Entry& e : entries_)
        n += !e.stopped && !e.task->finished && Object::resolve(e.owner) == &owner;
    return n;
}

bool RoutineScheduler::ownerLive(const Entry& e) const {
    auto* owner = static_cast<Component*>(Object::resolve(e.owner));
    return owner && owner->gameObject().activeInHierarchy();
}

void RoutineScheduler::resumeEntry(size_t index) {
    // Copied because the resumed code may start routines, and growing entries_ would invalidate a
    // reference. The index stays good, since collect() erases nothing while resuming_ is above 0.
    std::shared_ptr<RoutineTask> task = entries_[index].task;
    std::coroutine_handle<> leaf = task->leaf;
    task->wait.kind = RoutineWait::Kind::None;
    task->wait.condition = nullptr;
    ++resuming_;
    leaf.resume();
    --resuming_;
    if (task->finished && index < entries_.size()) entries_[index].stopped = true;
}

void RoutineScheduler::resumeDue() {
    // Routines started during the pass land beyond this count; start() has already run them to
    // their first wait.
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.stopped || e.task->finished) continue;
        if (!ownerLive(e)) {
            // Deactivation ends the routine for good: reactivating the owner later does not bring
            // it back.
            e.stopped = true;
            continue;
        }
        const RoutineWait& w = e.task->wait;
        const bool laterFrame = time_.frameCount > w.afterFrame;
        bool due = false;
        switch (w.kind) {
        case RoutineWait::Kind::None:
            due = true;
            break;
        case RoutineWait::Kind::Scaled:
            // The tolerance absorbs rounding in the clock: with untilTime 1.5, a time of
            // 1.4999999999 is due.
            due = laterFrame && time_.time + 1e-9 >= w.untilTime;
            break;
        case RoutineWait::Kind::Realtime:
            due = laterFrame && time_.realtimeSinceStartup + 1e-9 >= w.untilTime;
            break;
        case RoutineWait::Kind::NextFrame:
            due = laterFrame;
            break;
        case RoutineWait::Kind::EndOfFrame:
            due = false;
            break;
        case RoutineWait::Kind::Until:
            due = laterFrame && (!w.condition || w.condition());
            break;
        }
        if (due) resumeEntry(i);
    }
    collect();
}

// afterFrame is not consulted here, so a wait begun earlier in the frame ends in that same frame.
// A loop that awaits endOfFrame() again runs once per call, as each index is visited once.
void RoutineScheduler::resumeEndOfFrame() {
    const size_t count = entries_.size();
    for (size_t i = 0; i < count && i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (e.stopped || e.task->finished || e.task->wait.kind != RoutineWait::Kind::EndOfFrame) continue;
        if (!ownerLive(e)) {
            e.stopped = true;
            continue;
        }
        resumeEntry(i);
    }
    collect();
}

void RoutineScheduler::collect() {
    // Erasing during a resume could destroy the frame being executed and shift the indices the
    // passes hold. The outermost caller collects after the count returns to 0.
    if (resuming_ > 0) return;
    std::vector<Routine::Handle> doomed;
    std::erase_if(entries_, [&](Entry& e) {
        if (!e.stopped && !e.task->finished) return false;
        doomed.push_back(e.root);
        return true;
    });
    // Destroying a frame runs destructors of its locals, which may stop other routines.
    for (Routine::Handle h : doomed)
        h.destroy();
}
