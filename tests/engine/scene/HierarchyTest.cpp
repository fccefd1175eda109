// The object tree: look-up by name (active objects only) and by path (inactive ones too), tags,
// children by index, moving objects between parents, and world positions through the parents.
#include "SceneTestSupport.h"

#include <glm/gtc/quaternion.hpp>
#include <random>

namespace engine::test {
namespace {

// Canvas > (HUD > (Coins, Gems), Shop [inactive] > Buy), and a second root "Coins".
class HierarchyTest : public SceneFixture {
protected:
    // Shop is switched off before Run, so Buy is inactive through its parent while its own flag
    // stays on. The root Coins comes after Canvas, which makes it the second match for that name.
    HierarchyTest() {
        canvas = Make("Canvas");
        hud = Make("HUD", canvas);
        coins = Make("Coins", hud);
        gems = Make("Gems", hud);
        shop = Make("Shop", canvas);
        buy = Make("Buy", shop);
        shop->SetActive(false);
        otherCoins = Make("Coins");
        Run();
    }

    // Plain pointers are enough here: these tests run no frames, and destroyed objects are freed
    // only at the end of one.
    Object *canvas, *hud, *coins, *gems, *shop, *buy, *otherCoins;
};

TEST_F(HierarchyTest, FindByNameSeesActiveObjectsOnly) {
    EXPECT_EQ(scene->Find("Coins"), coins) << "depth first from the first root";
    EXPECT_EQ(scene->Find("Shop"), nullptr);
    EXPECT_EQ(scene->Find("Buy"), nullptr) << "under an inactive parent";
    EXPECT_EQ(scene->Find("Nobody"), nullptr);
    hud->SetActive(false);
    // With HUD off, its Coins no longer counts and the search goes on to the second root.
    EXPECT_EQ(scene->Find("Coins"), otherCoins);
    scene->Destroy(otherCoins);
    // The destroyed root drops out of the search without a frame passing.
    EXPECT_EQ(scene->Find("Coins"), nullptr);
}

// A kept look-up answers as Find does while the object it found lives, shows and keeps its name,
// and looks again when it does not.
TEST_F(HierarchyTest, AKeptLookUpIsLookedForAgainOnceItsObjectGoesHidesOrIsRenamed) {
    EXPECT_EQ(scene->FindKept("Nobody"), nullptr);
    EXPECT_EQ(scene->FindKept("Coins"), coins);
    EXPECT_EQ(scene->FindKept("Coins"), coins);
    EXPECT_EQ(scene->FindKept("Gems"), gems) << "each name kept on its own";
    hud->SetActive(false);
    EXPECT_EQ(scene->FindKept("Coins"), otherCoins) << "hidden";
    EXPECT_EQ(scene->FindKept("Gems"), nullptr);
    hud->SetActive(true);
    otherCoins->SetName("Gold");
    EXPECT_EQ(scene->FindKept("Coins"), coins) << "renamed";
    scene->Destroy(coins);
    EXPECT_EQ(scene->FindKept("Coins"), nullptr) << "destroyed";
    EXPECT_EQ(scene->FindKept("Gold"), otherCoins);
    Make("Nobody");
    EXPECT_EQ(scene->FindKept("Nobody"), scene->Find("Nobody")) << "made since the last look";
    EXPECT_NE(scene->FindKept("Nobody"), nullptr);
}

// What a walk from the roots finds: the components of type T, depth first, on active objects
// only (or on all).
template <typename T>
void Walk(const std::vector<Object*>& objects, bool activeOnly, std::vector<T*>& found) {
    for (Object* o : objects) {
        if (activeOnly && (!o->ActiveSelf() || o->IsDestroyed())) {
            continue;
        }
        for (T* c : o->GetComponents<T>()) {
            found.push_back(c);
        }
        Walk(o->Children(), activeOnly, found);
    }
}

// A shape of its own for the test: two kinds of component to keep apart.
class Marker final : public ComponentOf<Marker> {};

// The scene's kept lists of components in walk order answer as a walk would, whatever is made,
// copied, moved, raised, hidden, destroyed and freed between the questions (a thousand random
// changes, each followed by the question).
TEST_F(HierarchyTest, KeptComponentListsAnswerAsAWalkWhateverChanges) {
    std::mt19937 random(7);
    std::vector<Object*> objects{canvas, hud, coins, gems, shop, buy, otherCoins};
    const auto pick = [&]() -> Object* {
        std::erase_if(objects, [&](Object* o) { return !scene->Resolve(o->Id()); });
        return objects.empty() ? nullptr : objects[random() % objects.size()];
    };
    for (int step = 0; step < 1000; ++step) {
        SCOPED_TRACE(step);
        Object* o = pick();
        switch (random() % 9) {
        case 0:
            objects.push_back(Make("New", random() % 2 && o ? o : nullptr));
            break;
        case 1:
            if (o) {
                o->AddComponent<Marker>();
            }
            break;
        case 2:
            if (o) {
                o->AddComponent<Recorder>();
            }
            break;
        case 3:
            if (o && objects.size() < 200) {
                Object* copy = scene->Instantiate(*o, random() % 2 ? nullptr : pick());
                objects.push_back(copy);
            }
            break;
        case 4:
            if (Object* to = pick(); o) {
                o->SetParent(random() % 3 ? to : nullptr);
            }
            break;
        case 5:
            if (o) {
                o->SetAsLastSibling();
            }
            break;
        case 6:
            if (o) {
                o->SetActive(!o->ActiveSelf());
            }
            break;
        case 7:
            if (o && objects.size() > 5) {
                scene->Destroy(o);
            }
            break;
        default:
            Frames(1); // frees what was destroyed
            break;
        }
        std::vector<Marker*> active;
        std::vector<Marker*> all;
        std::vector<Recorder*> recorders;
        Walk(scene->Roots(), true, active);
        Walk(scene->Roots(), false, all);
        Walk(scene->Roots(), true, recorders);
        ASSERT_EQ(scene->ActiveComponents<Marker>(), active);
        ASSERT_EQ(scene->AllComponents<Marker>(), all);
        ASSERT_EQ(scene->ActiveComponents<Recorder>(), recorders);
    }
}

TEST_F(HierarchyTest, FindPathSeesInactiveObjects) {
    EXPECT_EQ(scene->FindPath("Canvas/Shop/Buy"), buy);
    EXPECT_EQ(scene->FindPath("Canvas/Shop"), shop);
    EXPECT_EQ(scene->FindPath("Canvas"), canvas);
    // Object::Find takes a path relative to the object, so its own name is left out.
    EXPECT_EQ(canvas->Find("HUD/Gems"), gems);
    // Each step must name a direct child. Buy is a grandchild of Canvas, and below, Shop is not a
    // root, so neither path matches.
    EXPECT_EQ(scene->FindPath("Canvas/Buy"), nullptr);
    EXPECT_EQ(scene->FindPath("Canvas/HUD/Gems/More"), nullptr);
    EXPECT_EQ(scene->FindPath("Shop"), nullptr);
    EXPECT_EQ(buy->Path(), "Canvas/Shop/Buy");
    scene->Destroy(shop);
    EXPECT_EQ(scene->FindPath("Canvas/Shop/Buy"), nullptr);
}

TEST_F(HierarchyTest, FindPathTellsNamesakesApartByNumber) {
    Object* second = Make("Shop", canvas);
    Object* third = Make("Shop", canvas);
    EXPECT_EQ(scene->FindPath("Canvas/Shop"), shop);
    // The number counts siblings of the same name from 1: shop is 1, second is 2, third is 3.
    // Zero, a number past the last or a non-number finds nothing.
    EXPECT_EQ(scene->FindPath("Canvas/Shop#2"), second);
    EXPECT_EQ(scene->FindPath("Canvas/Shop#3"), third);
    EXPECT_EQ(scene->FindPath("Canvas/Shop#4"), nullptr);
    EXPECT_EQ(scene->FindPath("Canvas/Shop#0"), nullptr);
    EXPECT_EQ(scene->FindPath("Canvas/Shop#x"), nullptr);
    Object* literal = Make("Shop#2", canvas);
    EXPECT_EQ(scene->FindPath("Canvas/Shop#2"), literal) << "a name that really has a '#' comes first";
}

TEST_F(HierarchyTest, TagsFindActiveAndInactiveObjects) {
    buy->SetTag("Button");
    gems->SetTag("Button");
    // Results come in tree order, not tagging order: Gems under HUD precedes Buy under Shop
    // although Buy was tagged first.
    EXPECT_EQ(scene->FindWithTag("Button"), (std::vector<Object*>{gems, buy}));
    EXPECT_TRUE(coins->CompareTag("Untagged"));
}

TEST_F(HierarchyTest, ChildrenKeepTheirOrderAndMoveAsLastChild) {
    EXPECT_EQ(hud->Child(0), coins);
    EXPECT_EQ(hud->Child(1), gems);
    EXPECT_EQ(hud->Child(2), nullptr);
    EXPECT_EQ(gems->SiblingIndex(), 1u);
    coins->SetAsLastSibling();
    EXPECT_EQ(hud->Children(), (std::vector<Object*>{gems, coins}));
    otherCoins->SetAsLastSibling();
    // Roots are ordered like children, and moving the one that is already last changes nothing.
    EXPECT_EQ(scene->Roots(), (std::vector<Object*>{canvas, otherCoins}));
    coins->SetAsLastSibling();
    gems->SetAsLastSibling();
    EXPECT_EQ(hud->Children(), (std::vector<Object*>{coins, gems}));
    gems->SetParent(hud); // already there: stays last
    EXPECT_EQ(hud->Children(), (std::vector<Object*>{coins, gems}));

    coins->SetParent(shop);
    EXPECT_EQ(hud->Children(), (std::vector<Object*>{gems}));
    // A moved object is appended after the children already there, whatever its index was under
    // the old parent.
    EXPECT_EQ(shop->Children(), (std::vector<Object*>{buy, coins}));
    EXPECT_EQ(coins->Parent(), shop);
    EXPECT_EQ(scene->FindPath("Canvas/Shop/Coins"), coins);

    coins->SetParent(nullptr);
    // A null parent makes the object a root, again in last place, hence index 2 after two existing
    // roots.
    EXPECT_EQ(scene->Roots(), (std::vector<Object*>{canvas, otherCoins, coins}));
    EXPECT_EQ(coins->SiblingIndex(), 2u);

    // An object never goes under its own subtree.
    canvas->SetParent(gems);
    // Gems lies inside Canvas, so the move is refused and Canvas stays a root. Accepting it would
    // cut a loop off from the tree.
    EXPECT_EQ(canvas->Parent(), nullptr);
    canvas->SetParent(canvas);
    EXPECT_EQ(canvas->Parent(), nullptr);
    EXPECT_EQ(gems->ChildCount(), 0u);
}

TEST_F(HierarchyTest, WorldPositionGoesThroughEveryParent) {
    canvas->transform.position = {10.0f, 0.0f, 0.0f};
    hud->transform.rotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0.0f, 1.0f, 0.0f));
    hud->transform.scale = glm::vec3(2.0f);
    coins->transform.position = {1.0f, 0.0f, 0.0f};
    const glm::vec3 world = coins->WorldPosition();
    // The local (1, 0, 0) is scaled by 2 to (2, 0, 0), turned 90 degrees about y to (0, 0, -2),
    // then shifted by Canvas to (10, 0, -2).
    EXPECT_NEAR(world.x, 10.0f, 1e-5f);
    EXPECT_NEAR(world.z, -2.0f, 1e-5f);

    // Setting must undo the parents in reverse: minus Canvas gives (-6, 5, 6), turned back (-6, 5,
    // -6), halved (-3, 2.5, -3) as the local position.
    coins->SetWorldPosition({4.0f, 5.0f, 6.0f});
    const glm::vec3 back = coins->WorldPosition();
    EXPECT_NEAR(back.x, 4.0f, 1e-4f);
    EXPECT_NEAR(back.y, 5.0f, 1e-4f);
    EXPECT_NEAR(back.z, 6.0f, 1e-4f);
}

} // namespace
} // namespace engine::test
