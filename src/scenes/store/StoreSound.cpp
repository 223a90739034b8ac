// The store's music and sound effects.
#include "core/SoundController.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/ClipBank.h"
#include "scenes/FlowUi.h"
#include "scenes/store/StoreAreas.h"

// Starts the music, then fills the sound controller with one audio source per effect, each a child
// of the Sounds object with its clip taken from the world's clip bank by name.
void buildStoreSound(World& world) {
    ClipBank& clips = world.system<ClipBank>();
    flowui::runMusic(world);
    GameObject& o = world.createObject("Sounds");
    SoundController& sounds = o.addComponent<SoundController>();
    // Effects that share a clip still get separate sources: "click" serves both Button and
    // ShopPlusMinus, "coin" both ShopBuy and ShopAdd. Each can therefore be given another clip
    // without touching the other.
    auto source = [&](const char* name, const char* clip) {
        GameObject& child = world.createObject(name, &o.transform());
        AudioSource& s = child.addComponent<AudioSource>();
        s.clip = clips.get(clip);
        return Ref<AudioSource>(s);
    };
    sounds.normalBtnSound = source("Button", "click");
    sounds.pickSound = source("Pick", "pick");
    sounds.dropSound = source("Drop", "drop");
    sounds.itemPlacement = source("Placement", "place");
    sounds.scannerSound = source("Scanner", "scanner");
    sounds.cardMachineSound = source("CardMachine", "cardKey");
    sounds.onlineStoreOpen = source("ShopOpen", "chime");
    sounds.onlineStoreBuy = source("ShopBuy", "coin");
    sounds.onlineStoreClear = source("ShopClear", "cashDrawer");
    sounds.onlineStorePlusMinus = source("ShopPlusMinus", "click");
    sounds.onlineStoreAddToCart = source("ShopAdd", "coin");
}
