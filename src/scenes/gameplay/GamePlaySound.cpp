// The levels scene's music and the sounds of its buttons and results.
#include "core/SoundController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipBank.h"
#include "scenes/FlowUi.h"
#include "scenes/gameplay/GamePlayAreas.h"

using namespace flowui;

void buildGamePlaySound(GamePlayContext& ctx) {
    World& world = ctx.world;
    ClipBank& clips = world.system<ClipBank>();
    runMusic(world);
    GameObject& soundsObject = world.createObject("Sounds");
    SoundController& sounds = soundsObject.addComponent<SoundController>();
    auto source = [&](const char* name, const char* clip) {
        AudioSource& s = world.createObject(name, &soundsObject.transform()).addComponent<AudioSource>();
        s.clip = clips.get(clip);
        return Ref<AudioSource>(s);
    };
    sounds.normalBtnSound = source("Button", "click");
    sounds.levelCompleteSound = source("LevelComplete", "chime");
    sounds.levelFailedSound = source("LevelFailed", "drop");
}
