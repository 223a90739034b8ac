// --look-shots DIR: the set of window pictures the look of the game is judged by, written to DIR
// as NAME-QUALITY.png: the dealer, the street and its parked cars, the player's car, a shelf of
// each kind of goods at arm's length, a customer walking and one reaching into a shelf, a customer
// handing over cash or a card at the counter, and in the first level the lake, the truck (standing
// and tipping its body), the foreman and a walker of the town. The camera is put where each
// picture wants it; the game runs on a fixed frame time in between, with nothing drawn while it
// runs ahead to a moment (a customer at the counter).
#include "app/Run.h"

#include "flow/LevelSelection.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Registered.h"
#include "platform/World.h"
#include "platform/automation/AutomationDriver.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/physics/BoxCollider.h"
#include "platform/player/FirstPersonController.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList2D.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "scenes/store/StockedStore.h"
#include "scenes/store/StorePaths.h"
#include "stock/Shelf.h"
#include "store/Customer.h"
#include "store/CustomerFigure.h"
#include "store/StoreManger.h"
#include "story/StoreStage.h"
#include "vehicle/TipperBody.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

class LookShots {
public:
    LookShots(World& world, SceneManager& scenes, Window& window, std::filesystem::path dir,
              std::string quality)
        : world_(world), scenes_(scenes), window_(window), dir_(std::move(dir)), quality_(std::move(quality)),
          driver_(world, hooks(scenes, window)) {}

    bool load(const std::string& scene) {
        const Json answer = driver_.handleCommand({{"cmd", "load"}, {"scene", scene}});
        if (!answer.value("ok", false)) {
            std::fprintf(stderr, "storekeeper: look-shots: %s does not load: %s\n", scene.c_str(),
                         answer.dump().c_str());
            return false;
        }
        frames(10);
        return true;
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            window_.pumpEvents();
            world_.step();
            window_.present();
        }
    }

    // Runs the game without drawing until `ready` holds or `seconds` have passed; whether it held.
    bool runUntil(const std::function<bool()>& ready, float seconds) {
        std::vector<Camera*> off;
        for (Camera* c : world_.system<Renderer>().cameras())
            if (c->enabled()) off.push_back(c);
        for (Camera* c : off)
            c->setEnabled(false);
        bool held = false;
        for (float t = 0.0f; t < seconds && !(held = ready()) && !world_.quitRequested();
             t += world_.time().fixedFrameTime) {
            window_.pumpEvents();
            world_.step();
        }
        for (Camera* c : off)
            c->setEnabled(true);
        return held;
    }

    // The drawing camera at `eye`, looking at `target`; the player's walking is switched off so
    // it does not take the camera back.
    void shoot(const std::string& name, Vec3 eye, Vec3 target) {
        for (FirstPersonController* walker : world_.findAll<FirstPersonController>())
            walker->setEnabled(false);
        Camera* camera = world_.system<Renderer>().mainCamera();
        if (!camera) {
            std::fprintf(stderr, "storekeeper: look-shots: no camera for %s\n", name.c_str());
            return;
        }
        camera->transform().setPosition(eye);
        camera->transform().lookAt(target);
        frames(2);
        camera->transform().setPosition(eye);
        camera->transform().lookAt(target);
        window_.pumpEvents();
        world_.step();
        const std::string file = (dir_ / (name + "-" + quality_ + ".png")).string();
        if (!window_.writeScreenshot(file))
            std::fprintf(stderr, "storekeeper: look-shots: %s not written\n", file.c_str());
        window_.present();
        ++written_;
    }

    // A shot of an object from `offset` (in its own frame) at `lookHeight` over its origin.
    void shootObject(const std::string& name, const std::string& path, Vec3 offset, float lookHeight) {
        GameObject* o = world_.find(path);
        if (!o) {
            std::fprintf(stderr, "storekeeper: look-shots: no '%s' for %s\n", path.c_str(), name.c_str());
            return;
        }
        const Transform& t = o->transform();
        shoot(name, t.position() + t.rotation() * offset, t.position() + Vec3(0.0f, lookHeight, 0.0f));
    }

    int written() const { return written_; }

private:
    static AutomationDriver::Hooks hooks(SceneManager& scenes, Window& window) {
        AutomationDriver::Hooks h;
        h.scenes = &scenes;
        h.beforeFrame = [&window] { window.pumpEvents(); };
        h.afterFrame = [&window] { window.present(); };
        return h;
    }

    World& world_;
    SceneManager& scenes_;
    Window& window_;
    std::filesystem::path dir_;
    std::string quality_;
    AutomationDriver driver_;
    int written_ = 0;
};

Vec3 up(float y) {
    return {0.0f, y, 0.0f};
}

// A customer of the pool that `pick` accepts, or null.
Customer* customerWhere(World& world, const std::function<bool(const Customer&)>& pick) {
    for (Customer* c : world.findAll<Customer>())
        if (pick(*c)) return c;
    return nullptr;
}

void storeForSale(LookShots& shots) {
    if (!shots.load("Store")) return;
    shots.shootObject("dealer", storepath::kDealer, {0.5f, 1.65f, 1.9f}, 1.3f);
    shots.shootObject("parked-cars", "Outside/StreetProps/ParkedCar1", {-3.5f, 1.8f, 4.5f}, 0.6f);
    shots.shoot("street", {-16.0f, 1.7f, -4.5f}, {6.0f, 1.2f, -6.5f});
}

void workingStore(World& world, LookShots& shots) {
    skipToWorkingStore(world.system<Prefs>());
    if (!shots.load("Store")) return;
    shots.shootObject("car", "Outside/PlayerCar", {2.6f, 1.5f, 3.2f}, 0.7f);
    stockEveryShelf(world);
    shots.frames(2);
    for (Shelf* shelf : world.findAll<Shelf>()) {
        const Transform* stand = shelf->customerPosition.get();
        const BoxCollider* box = shelf->gameObject().getComponent<BoxCollider>();
        if (!stand) continue;
        const Vec3 centre =
            box ? shelf->transform().transformPoint(box->center) : shelf->transform().position();
        Vec3 back = stand->position() - centre;
        back.y = 0.0f;
        const Vec3 eye = stand->position() + glm::normalize(back) * 0.3f + up(1.55f);
        shots.shoot("shelf-" + shelf->gameObject().name(), eye, Vec3(centre.x, 1.0f, centre.z));
    }

    dynamic_cast<StoreManger&>(*Registered<StoreRegistry>::current()).OpenStore(true);
    const auto walking = [](const Customer& c) {
        const NavMeshAgent* a = c.navAgent.get();
        return a && glm::length(a->velocity()) > 1.0f && c.transform().position().z > 1.5f;
    };
    if (shots.runUntil([&] { return customerWhere(world, walking) != nullptr; }, 90.0f)) {
        const Customer& c = *customerWhere(world, walking);
        const Transform& t = c.transform();
        shots.shoot("customer-walking", t.position() + t.forward() * 2.4f + t.right() * 0.9f + up(1.45f),
                    t.position() + up(0.95f));
    }
    const auto reaching = [](const Customer& c) {
        return c.isItemPicked && !c.waitingInCheckOutQueue && !c.pickedItems.empty() && c.navAgent &&
               glm::length(c.navAgent->velocity()) < 0.05f;
    };
    if (shots.runUntil([&] { return customerWhere(world, reaching) != nullptr; }, 120.0f)) {
        const Customer& c = *customerWhere(world, reaching);
        shots.runUntil([] { return false; }, 0.45f); // into the reach
        const Transform& t = c.transform();
        shots.shoot("customer-reaching", t.position() + t.forward() * 0.1f - t.right() * 1.7f + up(1.5f),
                    t.position() + t.forward() * 0.35f + up(1.15f));
    }
    const auto atCounter = [](const Customer& c) { return c.reachedCounter && c.itemsPlaced; };
    if (shots.runUntil([&] { return customerWhere(world, atCounter) != nullptr; }, 240.0f)) {
        Customer& c = *customerWhere(world, atCounter);
        c.PayCash();
        shots.runUntil([] { return false; }, 1.0f);
        const Transform& t = c.transform();
        shots.shoot("counter", t.position() + t.forward() * 2.1f + t.right() * 0.8f + up(1.6f),
                    t.position() + t.forward() * 0.4f + up(1.1f));
    }
}

// A person of the level by name, or null.
const Transform* townPerson(World& world, const std::string& name) {
    for (CustomerFigure* figure : world.findAll<CustomerFigure>())
        if (figure->gameObject().name() == name && figure->gameObject().activeInHierarchy())
            return &figure->transform();
    return nullptr;
}

void firstLevel(World& world, LookShots& shots) {
    LevelSelection::SelectedLevel = 1;
    if (!shots.load("GamePlay")) return;
    shots.shootObject("truck", "Truck", {4.5f, 2.2f, 5.5f}, 1.2f);
    shots.shootObject("lake", "Town/Lake/Water", {-14.0f, 3.0f, -16.0f}, 0.0f);
    if (const Transform* foreman = townPerson(world, "Foreman"))
        shots.shoot("foreman",
                    foreman->position() + foreman->forward() * 2.2f + foreman->right() * 0.6f + up(1.6f),
                    foreman->position() + up(1.2f));
    shots.runUntil([] { return false; }, 2.0f); // the walkers under way
    if (const Transform* walker = townPerson(world, "Commuter"))
        shots.shoot("townsfolk",
                    walker->position() + walker->forward() * 3.8f + walker->right() * 0.5f + up(1.4f),
                    walker->position() + up(0.9f));
    // The body up and the bin lift raised, half way through the unload.
    if (TipperBody* tipper = world.findFirst<TipperBody>()) {
        tipper->Unload();
        shots.runUntil([] { return false; }, tipper->raiseSeconds + 0.2f);
        shots.shootObject("truck-tipping", "Truck", {7.0f, 3.2f, -5.5f}, 1.6f);
    }
}

} // namespace

int runLookShots(World& world, SceneManager& scenes, Window& window, const AppOptions& options) {
    std::error_code failed;
    std::filesystem::create_directories(options.lookShots, failed);
    if (failed) {
        std::fprintf(stderr, "storekeeper: look-shots: cannot make '%s': %s\n", options.lookShots.c_str(),
                     failed.message().c_str());
        return 2;
    }
    const std::string quality = world.system<Renderer>().quality == RenderQuality::High ? "high" : "low";
    // The pictures show the world, not the screen's controls and panels.
    world.system<UiOverlay>().painted = false;
    LookShots shots(world, scenes, window, options.lookShots, quality);
    storeForSale(shots);
    workingStore(world, shots);
    firstLevel(world, shots);
    std::printf("look-shots: %d pictures at %s quality in %s\n", shots.written(), quality.c_str(),
                options.lookShots.c_str());
    return shots.written() > 0 ? 0 : 1;
}
