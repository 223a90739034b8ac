// The notebook on the counter and the page it opens: the store's rules in five lines.
#include "core/GameLayers.h"
#include "platform/GameObject.h"
#include "platform/World.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Props.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "scenes/FlowUi.h"
#include "scenes/store/StoreAreas.h"
#include "story/Notebook.h"

using namespace storescene;

void buildStoreNotebook(StoreContext& ctx, Transform& parent, Transform& uiRoot) {
    World& world = ctx.world;
    GameObject& book = props::block(world, "Notebook", {5.0f, 1.03f, 2.3f}, {0.24f, 0.04f, 0.32f},
                                    Color::fromHex(0xb0413e), &parent);
    book.transform().setLocalEulerAngles({0.0f, 12.0f, 0.0f});
    BoxCollider& collider = book.addComponent<BoxCollider>();
    collider.size = {1.2f, 3.0f, 1.2f}; // of the block's unit size: a little more than the book
    setLayerTree(book, GameLayers::Interactable);
    Notebook& notebook = book.addComponent<Notebook>();

    Image& page = flowui::infoCard(uiRoot, "NotebookPage", {620.0f, 400.0f}, {0.5f, 0.5f}, {0.0f, 20.0f},
                                   "The Storekeeper's Notebook",
                                   "Order boxes on the laptop; they wait on the orange mat outside.\n"
                                   "A box goes on a shelf that fits its goods. Bin the empty box.\n"
                                   "Set each shelf's price on its tag: a fifth on top sells well.\n"
                                   "Open the sign outside, then hold the counter and serve the queue.\n"
                                   "Give exact change, or type the card amount on the terminal.",
                                   true);
    captioned(page.transform(), "Close", "Close", {150.0f, 46.0f}, flowui::kBlue, {1.0f, 0.0f},
              {-16.0f, 14.0f})
        .onClick.bind(notebook, "Close");
    page.gameObject().setActive(false);
    notebook.page = page.gameObject();
}
