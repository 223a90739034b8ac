#include "platform/nav/Navigation.h"
#include "platform/Log.h"
#include "platform/World.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSource.h"

#include <DetourNavMesh.h>
#include <gtest/gtest.h>

#include <cmath>

#include <memory>
#include <vector>

namespace {

// One frame lasts 1/30 s, so step(30) is a second of walking and step(15) half a second. The frame
// counts in the tests below rely on this rate.
World::Config fixed() {
    return World::Config{1.0f / 30.0f, 1};
}

// The position is the box's centre, not its foot: a floor 0.2 high placed at y = -0.1 has its top
// at 0. Kind and size are written after the component is added, so call this before the bake that
// should see the box.
NavMeshSource& addBox(World& world, const char* name, NavMeshSourceKind kind, Vec3 position, Vec3 size) {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(position);
    auto& source = o.addComponent<NavMeshSource>();
    source.kind = kind;
    source.size = size;
    return source;
}

// A 20 x 20 floor whose top is at y = 0, with a wall across the middle that leaves a gap at +x.
void buildRoom(World& world, bool wall = true) {
    addBox(world, "Floor", NavMeshSourceKind::Walkable, Vec3(0, -0.1f, 0), Vec3(20, 0.2f, 20));
    // Centre x = -2 and width 16 make the wall run from x = -10, flush with the floor's edge, to x
    // = 6. The only way across is the strip from 6 to 10. In z the wall covers -0.2 to 0.2.
    if (wall) addBox(world, "Wall", NavMeshSourceKind::Obstacle, Vec3(-2, 1, 0), Vec3(16, 2, 0.4f));
}

// The object is placed before the agent component is added, so the agent starts out at the given
// spot and not at the origin.
NavMeshAgent& addAgent(World& world, const char* name, Vec3 position) {
    GameObject& o = world.createObject(name);
    o.transform().setPosition(position);
    return o.addComponent<NavMeshAgent>();
}

// Steps until the agent has arrived the way game code asks for it, up to `seconds`.
bool runUntilArrived(World& world, NavMeshAgent& agent, float seconds) {
    // A step comes before the first check, so even an agent already at its goal gets one frame.
    // pathPending() is asked first: a path that is still to be worked out must not pass as an
    // arrival.
    for (float t = 0; t < seconds; t += world.time().fixedFrameTime) {
        world.step();
        if (!agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance) return true;
    }
    // Time ran out without an arrival. Callers wrap the result in EXPECT_TRUE, so a stuck agent
    // fails the test and does not hang it.
    return false;
}

// From (-4, -5) round the wall's end at (6, 0) and back to (-4, 5) is twice sqrt(100 + 25), about
// 22.4 units. The bound of 20 therefore tells the detour from a straight path through the wall.
TEST(Navigation, anAgentWalksAroundAnObstacleAndReportsArrival) {
    World world(fixed());
    buildRoom(world);
    ASSERT_TRUE(world.system<Navigation>().bake());
    NavMeshAgent& agent = addAgent(world, "Customer", Vec3(-4, 0, -5));
    agent.stoppingDistance = 0.3f;
    const Vec3 goal(-4, 0, 5);
    ASSERT_TRUE(agent.setDestination(goal));
    // No step has run yet: the path and its length are ready as soon as setDestination() returns.
    EXPECT_TRUE(agent.hasPath());
    EXPECT_FALSE(agent.pathPending());
    // The wall forces a detour round its end at x = 6: far longer than the straight 10 units.
    EXPECT_GT(agent.remainingDistance(), 20.0f);

    float closestToWall = 1e9f;
    bool arrived = false;
    // At most 600 frames, or 20 seconds. The loop is written out here because the distance to the
    // wall has to be sampled after each step, which runUntilArrived() does not do.
    for (int frame = 0; frame < 30 * 20 && !arrived; ++frame) {
        world.step();
        const Vec3 p = agent.transform().position();
        // Samples count only left of x = 5.5, where the wall stands. Nearer the gap the agent
        // rightly crosses z = 0, which would drive the minimum to zero.
        if (p.x < 5.5f) closestToWall = std::min(closestToWall, std::abs(p.z));
        arrived = !agent.pathPending() && agent.remainingDistance() <= agent.stoppingDistance;
    }
    ASSERT_TRUE(arrived);
    EXPECT_LT(glm::distance(agent.transform().position(), goal), 0.5f);
    // 0.2 is half the wall's depth of 0.4. The agent's centre has to keep another 0.25 from the
    // wall's face, 0.45 from its middle line in all.
    EXPECT_GT(closestToWall, 0.2f + 0.25f) << "walked through the wall";
    // Standing still afterwards: the arrival holds and the agent faces where it walked.
    world.step(30);
    EXPECT_LE(agent.remainingDistance(), agent.stoppingDistance);
    EXPECT_LT(glm::length(agent.velocity()), 0.3f);
}

TEST(Navigation, anAgentTurnsToItsWalkNoFasterThanItsAngularSpeed) {
    // Sent off behind itself, the agent turns at most angularSpeed a second, whichever way its
    // walk points, and then faces along it.
    const Vec3 goals[] = {{0, 0, -8}, {-6, 0, -6}, {6, 0, -6}, {-8, 0, 0.5f}};
    for (const Vec3& goal : goals) {
        World world(fixed());
        buildRoom(world, false);
        ASSERT_TRUE(world.system<Navigation>().bake());
        NavMeshAgent& agent = addAgent(world, "Customer", Vec3(0, 0, 2));
        agent.angularSpeed = 90.0f;
        agent.speed = 1.5f; // still walking once the half turn (two seconds) is done
        agent.transform().setRotation(math::identity()); // facing +z, away from every goal
        ASSERT_TRUE(agent.setDestination(goal));
        Quat previous = agent.transform().rotation();
        float largestTurn = 0.0f;
        for (int frame = 0; frame < 90; ++frame) {
            world.step();
            const Quat now = agent.transform().rotation();
            largestTurn = std::max(largestTurn, math::angle(previous, now));
            previous = now;
        }
        EXPECT_LE(largestTurn, 90.0f / 30.0f + 0.01f) << goal.x << ", " << goal.z;
        const Vec3 walk = agent.velocity();
        ASSERT_GT(glm::length(walk), 1.0f);
        const Vec3 facing = agent.transform().forward();
        EXPECT_GT(glm::dot(glm::normalize(Vec3(walk.x, 0, walk.z)), facing), 0.99f)
            << goal.x << ", " << goal.z;
    }
}

// bake() is not called here. The first setDestination() has to build the mesh itself, which is why
// isBaked() is asked only afterwards.
TEST(Navigation, aDestinationSetBeforeAnyBakeBakesLazilyAndArrives) {
    World world(fixed());
    buildRoom(world, false);
    NavMeshAgent& agent = addAgent(world, "Customer", Vec3(0, 0, 0));
    ASSERT_TRUE(agent.setDestination(Vec3(3, 0, 0)));
    EXPECT_TRUE(world.system<Navigation>().isBaked());
    EXPECT_TRUE(runUntilArrived(world, agent, 5.0f));
    EXPECT_LT(glm::distance(agent.transform().position(), Vec3(3, 0, 0)), 0.1f);
    // It turned to face +x, its walking direction.
    EXPECT_GT(agent.transform().forward().x, 0.9f);
}

// The agents start in two rows of four, 1.5 apart: i = 5 gives x = -4.5, z = -7.5. All are sent to
// one point that has room for one of them, so the rest must settle around it.
TEST(Navigation, eightAgentsSentToOnePointDoNotOverlap) {
    World world(fixed());
    buildRoom(world, false);
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 8; ++i) {
        NavMeshAgent& a =
            addAgent(world, "Customer", Vec3(-6.0f + float(i % 4) * 1.5f, 0, -6.0f - float(i / 4) * 1.5f));
        a.stoppingDistance = 0.5f;
        agents.push_back(&a);
    }
    for (NavMeshAgent* a : agents)
        ASSERT_TRUE(a->setDestination(Vec3(4, 0, 4)));
    // A fixed 20 seconds, not a wait for the first arrival, so that the whole crowd has come to
    // rest before the spacing is measured. The longest way, from (-6, -7.5) to (4, 4), is about 15
    // units.
    world.runFor(20.0f);
    // Twice 0.3 is the full spacing of two agents; the factor 0.8 tolerates a fifth of it as
    // overlap, leaving 0.48.
    const float minimum = 2.0f * 0.3f * 0.8f;
    for (size_t i = 0; i < agents.size(); ++i) {
        EXPECT_LT(glm::distance(agents[i]->transform().position(), Vec3(4, 0, 4)), 2.5f) << "agent " << i;
        // Those kept off the spot by the others count as arrived and stand still.
        EXPECT_FALSE(agents[i]->pathPending());
        EXPECT_LE(agents[i]->remainingDistance(), agents[i]->stoppingDistance) << "agent " << i;
        EXPECT_LT(glm::length(agents[i]->velocity()), 0.05f) << "agent " << i;
        // Starting at i + 1 compares each pair once, 28 pairs for eight agents, and never an agent
        // with itself.
        for (size_t j = i + 1; j < agents.size(); ++j) {
            Vec3 d = agents[i]->transform().position() - agents[j]->transform().position();
            // Spacing is judged on the ground plane, so a small height difference cannot hide an
            // overlap.
            d.y = 0;
            EXPECT_GT(glm::length(d), minimum) << "agents " << i << " and " << j;
        }
    }
}

// One agent serves all the cases, so each starts where the last accepted one ended. The target
// inside the wall is therefore approached from the far side, after the walk to the floor's edge.
TEST(Navigation, destinationsOffTheMeshAreClampedOrRefused) {
    World world(fixed());
    buildRoom(world);
    world.system<Navigation>().bake();
    NavMeshAgent& agent = addAgent(world, "Customer", Vec3(-4, 0, -5));
    agent.stoppingDistance = 0.2f;

    struct Case {
        const char* what;
        Vec3 target;
        bool accepted;
    };
    // The floor ends at z = 10, so 11.5 is 1.5 past it and still gets pulled back onto the mesh. A
    // point 500 units out is too far for that, and a NaN coordinate has no nearest point.
    const Case cases[] = {
        {"just past the floor's edge", Vec3(-4, 0, 11.5f), true},
        {"inside the wall", Vec3(-4, 1, 0), true},
        {"far away", Vec3(500, 0, 500), false},
        {"not a number", Vec3(std::nanf(""), 0, 0), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears the path of the case before. Without this, a leftover path could make hasPath()
        // true after a refusal.
        agent.resetPath();
        EXPECT_EQ(agent.setDestination(c.target), c.accepted);
        if (!c.accepted) {
            EXPECT_FALSE(agent.hasPath());
            continue;
        }
        // The clamped point lies on the mesh: within the floor and clear of the wall.
        const Vec3 d = agent.destination();
        // 10 is half the floor's length and 0.2 half the wall's depth, so the two bounds together
        // hold for the edge case and the wall case alike.
        EXPECT_LE(std::abs(d.z), 10.0f);
        EXPECT_GT(std::abs(d.z), 0.2f);
        EXPECT_TRUE(runUntilArrived(world, agent, 20.0f));
    }
}

// The floor ends at z = 5 and the island covers z = 6 to 10, which leaves a gap of one unit. The
// request succeeds, but destination() then reports a point on the agent's own side, so callers
// should read it back.
TEST(Navigation, anUnreachableDestinationIsClampedToTheReachableSide) {
    World world(fixed());
    addBox(world, "Floor", NavMeshSourceKind::Walkable, Vec3(0, -0.1f, 0), Vec3(10, 0.2f, 10));
    addBox(world, "Island", NavMeshSourceKind::Walkable, Vec3(0, -0.1f, 8), Vec3(4, 0.2f, 4));
    world.system<Navigation>().bake();
    NavMeshAgent& agent = addAgent(world, "Customer", Vec3(0, 0, 0));
    ASSERT_TRUE(agent.setDestination(Vec3(0, 0, 8)));
    EXPECT_LT(agent.destination().z, 5.0f);
    EXPECT_TRUE(runUntilArrived(world, agent, 10.0f));
    EXPECT_LT(agent.transform().position().z, 5.0f);
}

// An obstacle alone gives no surface to stand on. The position is compared exactly, since an agent
// off the mesh must not be moved at all, and warp() fails for the same reason.
TEST(Navigation, withNothingWalkableAgentsStandStillAndRefuse) {
    World world(fixed());
    addBox(world, "Crate", NavMeshSourceKind::Obstacle, Vec3(0, 0.5f, 0), Vec3(1, 1, 1));
    NavMeshAgent& agent = addAgent(world, "Customer", Vec3(3, 0, 0));
    EXPECT_FALSE(agent.setDestination(Vec3(4, 0, 0)));
    world.step(5);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_EQ(agent.transform().position(), Vec3(3, 0, 0));
    EXPECT_FALSE(agent.warp(Vec3(1, 0, 1)));
}

// A bad source is dropped and named in the log while the bake goes on with the others. One box has
// a NaN size, the other is finite but 1e30 away, so both limits are covered.
TEST(Navigation, aSourceWithBrokenGeometryIsLeftOutOfTheBake) {
    World world(fixed());
    buildRoom(world, false);
    addBox(world, "Broken", NavMeshSourceKind::Obstacle, Vec3(0, 0.5f, 0), Vec3(std::nanf(""), 1, 1));
    addBox(world, "Faraway", NavMeshSourceKind::Walkable, Vec3(1e30f, 0, 0), Vec3(1, 1, 1));
    ASSERT_TRUE(world.system<Navigation>().bake());
    EXPECT_TRUE(Log::contains(
        "Navigation bake: 'Broken' was left out: its geometry is not finite or lies too far out"));
    EXPECT_TRUE(Log::contains(
        "Navigation bake: 'Faraway' was left out: its geometry is not finite or lies too far out"));
    // The origin is where 'Broken' stands, so a hit there shows that it cut no hole into the
    // floor.
    Vec3 onMesh;
    EXPECT_TRUE(world.system<Navigation>().samplePosition(Vec3(0, 0, 0), onMesh));
}

// The counters tell a build from a reuse. The four bakes give build 1, hit 1, build 2, hit 2, so
// the cache has to keep the first layout while the second one is in use.
TEST(Navigation, rebakingTheSameLayoutHitsTheCache) {
    World world(fixed());
    buildRoom(world);
    Navigation& navigation = world.system<Navigation>();
    ASSERT_TRUE(navigation.bake());
    const uint64_t first = navigation.stats().layoutHash;
    EXPECT_EQ(navigation.stats().builds, 1);

    // The same layout built again (a scene reload) is not rebuilt.
    for (GameObject* root : world.roots())
        world.destroyImmediate(*root);
    // The objects are new but the geometry is equal, so the hash must depend on the layout and not
    // on which objects carry it.
    buildRoom(world);
    ASSERT_TRUE(navigation.bake());
    EXPECT_EQ(navigation.stats().builds, 1);
    EXPECT_EQ(navigation.stats().cacheHits, 1);
    EXPECT_EQ(navigation.stats().layoutHash, first);

    // A moved obstacle is a new layout; going back to the first one comes from the cache again.
    world.find("Wall")->transform().setPosition(Vec3(2, 1, 0));
    ASSERT_TRUE(navigation.bake());
    EXPECT_EQ(navigation.stats().builds, 2);
    EXPECT_NE(navigation.stats().layoutHash, first);
    world.find("Wall")->transform().setPosition(Vec3(-2, 1, 0));
    ASSERT_TRUE(navigation.bake());
    EXPECT_EQ(navigation.stats().builds, 2);
    EXPECT_EQ(navigation.stats().cacheHits, 2);
    EXPECT_GT(navigation.stats().polygons, 0);
}

// The crate covers x = 1.5 to 2.5 and z = -1.5 to 1.5, right across the straight line the agent is
// on. The goal is not set again: it outlives the bake and the path is planned anew.
TEST(Navigation, agentsKeepWalkingAcrossARebake) {
    World world(fixed());
    buildRoom(world, false);
    world.system<Navigation>().bake();
    NavMeshAgent& agent = addAgent(world, "Customer", Vec3(-5, 0, 0));
    ASSERT_TRUE(agent.setDestination(Vec3(5, 0, 0)));
    world.step(10);
    addBox(world, "Crate", NavMeshSourceKind::Obstacle, Vec3(2, 0.5f, 0), Vec3(1, 1, 3));
    world.system<Navigation>().bake();
    // Right after the bake the old path no longer counts and the new one waits for a step. Code
    // that tests for arrival has to check this first.
    EXPECT_TRUE(agent.pathPending());
    EXPECT_TRUE(runUntilArrived(world, agent, 10.0f));
    EXPECT_LT(glm::distance(agent.transform().position(), Vec3(5, 0, 0)), 0.2f);
}

// A stopped agent keeps its path, so clearing isStopped is enough to go on. It gets a second to
// slow down before its position is noted, and only then must it hold to within 0.001.
TEST(Navigation, stoppingHoldsTheAgentAndResumingContinues) {
    World world(fixed());
    buildRoom(world, false);
    NavMeshAgent& agent = addAgent(world, "Customer", Vec3(-5, 0, 0));
    ASSERT_TRUE(agent.setDestination(Vec3(5, 0, 0)));
    world.step(15);
    agent.isStopped = true;
    world.step(30);
    const Vec3 held = agent.transform().position();
    world.step(15);
    EXPECT_LT(glm::distance(agent.transform().position(), held), 1e-3f);
    EXPECT_GT(agent.remainingDistance(), 1.0f);
    agent.isStopped = false;
    EXPECT_TRUE(runUntilArrived(world, agent, 10.0f));
}

TEST(Navigation, theGameMovingAnAgentIsFollowedAndWarpTeleports) {
    World world(fixed());
    buildRoom(world, false);
    NavMeshAgent& agent = addAgent(world, "Customer", Vec3(-5, 0, 0));
    ASSERT_TRUE(agent.setDestination(Vec3(5, 0, 0)));
    world.step();
    // A snap by game code (the customer lining up on its spot) is where the walk continues from.
    agent.transform().setPosition(Vec3(4, 0, 3));
    world.step();
    // The 0.2 leaves room for the one frame of walking that follows the snap.
    EXPECT_LT(glm::distance(agent.transform().position(), Vec3(4, 0, 3)), 0.2f);
    EXPECT_TRUE(runUntilArrived(world, agent, 5.0f));

    // The point lies 0.5 above the floor and is brought down to the mesh. Unlike a write to the
    // transform, a warp also drops the current path.
    EXPECT_TRUE(agent.warp(Vec3(-3, 0.5f, -3)));
    EXPECT_FALSE(agent.hasPath());
    EXPECT_LT(glm::distance(agent.transform().position(), Vec3(-3, 0, -3)), 0.05f);
    world.step(10);
    EXPECT_LT(glm::distance(agent.transform().position(), Vec3(-3, 0, -3)), 0.05f);

    // Put off the mesh (into a car, say) it drops out and stays where it was put.
    ASSERT_TRUE(agent.setDestination(Vec3(5, 0, 5)));
    agent.transform().setPosition(Vec3(40, 2, 40));
    world.step(10);
    EXPECT_FALSE(agent.isOnNavMesh());
    EXPECT_FALSE(agent.hasPath());
    EXPECT_EQ(agent.transform().position(), Vec3(40, 2, 40));
    // Putting the agent back on the floor lets it rejoin with the next step, but its old path
    // stays gone, so a new destination is needed.
    agent.transform().setPosition(Vec3(0, 0, 0));
    world.step();
    EXPECT_TRUE(agent.isOnNavMesh());
    ASSERT_TRUE(agent.setDestination(Vec3(2, 0, 0)));
    EXPECT_TRUE(runUntilArrived(world, agent, 5.0f));
}

// A deactivated agent is no longer counted by the system. Once active again it accepts a
// destination in the same frame, with no step in between.
TEST(Navigation, aDisabledAgentRefusesAndAReEnabledOneWalksAgain) {
    World world(fixed());
    buildRoom(world, false);
    NavMeshAgent& agent = addAgent(world, "Customer", Vec3(0, 0, 0));
    world.step();
    agent.gameObject().setActive(false);
    EXPECT_FALSE(agent.setDestination(Vec3(3, 0, 0)));
    EXPECT_EQ(world.system<Navigation>().agentCount(), 0);
    agent.gameObject().setActive(true);
    ASSERT_TRUE(agent.setDestination(Vec3(3, 0, 0)));
    EXPECT_TRUE(runUntilArrived(world, agent, 5.0f));
}

TEST(Navigation, anInstantiatedAgentTakesTheSettingsButWalksOnItsOwn) {
    World world(fixed());
    buildRoom(world, false);
    NavMeshAgent& original = addAgent(world, "Customer", Vec3(-5, 0, 0));
    original.speed = 2.0f;
    original.crowdedArrivalRadius = 0.7f;
    ASSERT_TRUE(original.setDestination(Vec3(5, 0, 0)));
    world.step(5);

    GameObject& copyObject = world.instantiate(original.gameObject(), Vec3(-5, 0, 4), math::identity());
    NavMeshAgent& copy = *copyObject.getComponent<NavMeshAgent>();
    EXPECT_EQ(copy.speed, 2.0f);
    EXPECT_EQ(copy.crowdedArrivalRadius, 0.7f);
    EXPECT_FALSE(copy.hasPath());
    copy.gameObject().setActive(false);
    copy.resetPath(); // must not touch the original's walk
    copy.gameObject().setActive(true);
    EXPECT_TRUE(runUntilArrived(world, original, 10.0f));
    EXPECT_LT(glm::distance(copy.transform().position(), Vec3(-5, 0, 4)), 0.1f);
}

TEST(Navigation, aWalkableMeshIsBakedFromItsUpwardFaces) {
    World world(fixed());
    auto quad = std::make_shared<MeshData>();
    quad->positions = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    // Counter-clockwise seen from above in the game's space: its front faces up.
    quad->indices = {0, 1, 2, 0, 2, 3};
    GameObject& floor = world.createObject("Floor");
    floor.addComponent<NavMeshSource>().mesh = quad;
    Navigation& navigation = world.system<Navigation>();
    ASSERT_TRUE(navigation.bake());
    Vec3 onMesh;
    ASSERT_TRUE(navigation.samplePosition(Vec3(1, 1, 1), onMesh));
    EXPECT_NEAR(onMesh.y, 0.0f, 0.1f);
    std::vector<Vec3> corners;
    EXPECT_TRUE(navigation.calculatePath(Vec3(-3, 0, -3), Vec3(3, 0, 3), corners));
    // A straight walk: its corners (one where it passes a tile's corner) lie on the line.
    float walked = 0.0f;
    for (size_t i = 1; i < corners.size(); ++i)
        walked += glm::distance(corners[i - 1], corners[i]);
    EXPECT_NEAR(walked, glm::distance(corners.front(), corners.back()), 0.01f);
    EXPECT_NEAR(glm::distance(corners.front(), corners.back()), std::sqrt(72.0f), 0.05f);

    // Turned over, the same quad faces down: nothing to walk on.
    quad->indices = {0, 2, 1, 0, 3, 2};
    EXPECT_FALSE(navigation.bake());
    EXPECT_FALSE(navigation.isBaked());
}

// The outline of every tile of a mesh: its polygons' vertices as Detour holds them.
std::vector<std::vector<float>> tileOutlines(const Navigation& navigation) {
    std::vector<std::vector<float>> out;
    const dtNavMesh& mesh = *navigation.detourMesh();
    const int side = int(std::lround(std::sqrt(float(navigation.stats().tiles)))) + 8;
    for (int tz = 0; tz < side; ++tz)
        for (int tx = 0; tx < side; ++tx) {
            const dtMeshTile* tile = mesh.getTileAt(tx, tz, 0);
            if (!tile || !tile->header) continue;
            std::vector<float> outline{float(tx), float(tz), float(tile->header->polyCount)};
            for (int p = 0; p < tile->header->polyCount; ++p)
                for (int v = 0; v < tile->polys[p].vertCount; ++v) {
                    const float* at = &tile->verts[tile->polys[p].verts[v] * 3];
                    outline.insert(outline.end(), at, at + 3);
                }
            out.push_back(std::move(outline));
        }
    return out;
}

TEST(Navigation, aRebuiltAreaBuildsOnlyTheTilesItTouchesAndMatchesAFullBake) {
    // Where a 0.4 m crate stands, in tiles from the corner of tile (2, 2): inside one tile, across
    // the edge between two, over the corner of four.
    struct Case {
        const char* where;
        float x, z;
        int tiles;
    };
    const Case cases[] = {{"inside a tile", 0.5f, 0.5f, 1},
                          {"across an edge", 1.0f, 0.5f, 2},
                          {"over a corner", 1.0f, 1.0f, 4}};
    for (const Case& c : cases) {
        World world(fixed());
        buildRoom(world);
        Navigation& navigation = world.system<Navigation>();
        navigation.settings.tileCells = 32; // 3.2 m tiles: 7 x 7 over the room
        ASSERT_TRUE(navigation.bake());
        ASSERT_EQ(navigation.stats().tiles, 49);
        EXPECT_EQ(navigation.stats().lastTilesBuilt, navigation.stats().tiles);
        const float tile = navigation.stats().tileSize;
        const Vec3 at = navigation.stats().tileOrigin + Vec3((2.0f + c.x) * tile, 0.0f, (2.0f + c.z) * tile);
        NavMeshSource& crate =
            addBox(world, "Crate", NavMeshSourceKind::Obstacle, Vec3(at.x, 0.5f, at.z), Vec3(0.4f, 1, 0.4f));
        Vec3 min, max;
        crate.worldBounds(min, max);
        EXPECT_NEAR(max.x - min.x, 0.4f, 1e-4f);
        const int polygonsBefore = navigation.stats().polygons;
        ASSERT_TRUE(navigation.rebuildArea(min, max));
        EXPECT_EQ(navigation.stats().lastTilesBuilt, c.tiles) << c.where;
        EXPECT_NE(navigation.stats().polygons, polygonsBefore) << c.where;
        Vec3 onMesh;
        ASSERT_TRUE(navigation.samplePosition(Vec3(at.x, 0, at.z), onMesh));
        EXPECT_GT(glm::distance(Vec3(at.x, 0, at.z), Vec3(onMesh.x, 0, onMesh.z)), 0.4f)
            << c.where << ": the crate's place is carved out";

        // The same room baked whole from the start has the same tiles.
        World fresh(fixed());
        buildRoom(fresh);
        addBox(fresh, "Crate", NavMeshSourceKind::Obstacle, Vec3(at.x, 0.5f, at.z), Vec3(0.4f, 1, 0.4f));
        fresh.system<Navigation>().settings.tileCells = 32;
        ASSERT_TRUE(fresh.system<Navigation>().bake());
        EXPECT_EQ(fresh.system<Navigation>().stats().layoutHash, navigation.stats().layoutHash);
        EXPECT_EQ(tileOutlines(fresh.system<Navigation>()), tileOutlines(navigation)) << c.where;

        // Taken away again, the area is as before; nothing changed is nothing rebuilt.
        crate.setEnabled(false);
        ASSERT_TRUE(navigation.rebuildArea(min, max));
        EXPECT_EQ(navigation.stats().polygons, polygonsBefore) << c.where;
        ASSERT_TRUE(navigation.rebuildArea(min, max));
        EXPECT_EQ(navigation.stats().lastTilesBuilt, 0);
    }
}

TEST(Navigation, agentsWalkOnAcrossTileEdgesWhileTheAreaAheadIsRebuilt) {
    World world(fixed());
    Log::clear();
    buildRoom(world, false);
    Navigation& navigation = world.system<Navigation>();
    ASSERT_TRUE(navigation.bake());
    NavMeshAgent& walker = addAgent(world, "Customer", Vec3(-8, 0, -8));
    NavMeshAgent& waiting = addAgent(world, "Waiting", Vec3(2, 0, 0.3f));
    ASSERT_TRUE(walker.setDestination(Vec3(8, 0, 8))); // across several tiles
    world.step(10);
    ASSERT_FALSE(walker.pathPending());
    // A wall set down across the way, right beside the one waiting: only its tiles are rebuilt.
    NavMeshSource& wall =
        addBox(world, "Wall", NavMeshSourceKind::Obstacle, Vec3(2, 1, 0), Vec3(16, 2, 0.4f));
    Vec3 min, max;
    wall.worldBounds(min, max);
    ASSERT_TRUE(navigation.rebuildArea(min, max));
    EXPECT_LT(navigation.stats().lastTilesBuilt, navigation.stats().tiles);
    EXPECT_TRUE(walker.pathPending()) << "its walk crossed a rebuilt tile";
    EXPECT_TRUE(runUntilArrived(world, walker, 20.0f));
    EXPECT_LT(glm::distance(walker.transform().position(), Vec3(8, 0, 8)), 0.2f);
    EXPECT_TRUE(waiting.isOnNavMesh());
    EXPECT_GT(std::abs(waiting.transform().position().z), 0.4f) << "put back beside the wall, not in it";
    for (const LogLine& line : Log::lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.text;
}

TEST(Navigation, anAreaToRebuildBeyondTheTilesOrBeforeAnyBakeBakesInFull) {
    World world(fixed());
    buildRoom(world, false);
    Navigation& navigation = world.system<Navigation>();
    EXPECT_TRUE(navigation.rebuildArea(Vec3(-1), Vec3(1))); // no mesh yet
    EXPECT_TRUE(navigation.isBaked());
    const int tiles = navigation.stats().tiles;
    EXPECT_EQ(navigation.stats().lastTilesBuilt, tiles);
    // More floor beyond the edge: the grid grows.
    NavMeshSource& more =
        addBox(world, "Annex", NavMeshSourceKind::Walkable, Vec3(15, -0.1f, 0), Vec3(10, 0.2f, 6));
    Vec3 min, max;
    more.worldBounds(min, max);
    ASSERT_TRUE(navigation.rebuildArea(min, max));
    EXPECT_GT(navigation.stats().tiles, tiles);
    Vec3 onMesh;
    EXPECT_TRUE(navigation.samplePosition(Vec3(18, 0, 0), onMesh));
    EXPECT_NEAR(onMesh.x, 18.0f, 0.1f);
    Log::clear();
    EXPECT_TRUE(navigation.rebuildArea(Vec3(NAN), Vec3(1)));
    EXPECT_FALSE(Log::lines().empty()) << "an area that is not finite is refused with an error";
}

} // namespace
