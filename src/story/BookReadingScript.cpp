#include "story/BookReadingScript.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/ui/Label.h"

void BookReadingScript::onEnable() {
    Label* label = gameObject().getComponent<Label>();
    if (!label) {
        Log::error("BookReadingScript '" + gameObject().name() + "' has no label to type into");
        return;
    }
    Story = label->text;
    startRoutine(PlayText());
}

void BookReadingScript::onDisable() {
    stopAllRoutines();
    // The label keeps its whole text while hidden: read back at the next showing, a half-typed
    // text would be all the player ever saw again.
    if (Label* label = gameObject().getComponent<Label>(); label && !Story.empty()) label->text = Story;
}

Routine BookReadingScript::PlayText() {
    co_await waitRealtime(waitTime1);
    if (Label* label = gameObject().getComponent<Label>()) label->text.clear();
    // Whole UTF-8 characters, so a half-typed text never ends in a broken byte sequence.
    for (size_t i = 0; i < Story.size();) {
        size_t next = i + 1;
        while (next < Story.size() && (static_cast<unsigned char>(Story[next]) & 0xC0) == 0x80)
            ++next;
        Label* label = gameObject().getComponent<Label>();
        if (!label) co_return;
        label->text.append(Story, i, next - i);
        i = next;
        co_await waitRealtime(waitTime2);
    }
}
