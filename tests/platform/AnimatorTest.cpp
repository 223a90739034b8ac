/*
 * Exercises Animator inside a World that runs on fixed frame times: named bool flags, hand and
 * look goals with their weights, the per-frame IK pass, and the bobbing of a Body child. Tests
 * change state, step the world and read the result back. HandReacher sits on the same object as
 * the Animator and writes its goals from inside onAnimatorIK, so a new target shows in the
 * Animator only after the next step.
 */
#include "platform/anim/Animator.h"
#include "platform/World.h"

#include <gtest/gtest.h>

namespace {

// The shape of the customers' hand controller: reaches for its targets while active, lets go when not.
class HandReacher : public Component {
public:
    bool ikActive = true;
    Ref<Transform> rightHandTarget;
    Ref<Transform> lookTarget;
    int passes = 0;
    int lastLayer = -1;
    // Only ikActive is listed as a field; the targets and the two counters are plain members that
    // the tests set and read directly.
    FIELDS(HandReacher, ikActive)

protected:
    void onAnimatorIK(int layer) override {
        ++passes;
        lastLayer = layer;
        // The result is used unchecked, so a HandReacher has to share its object with an Animator;
        // both tests that use it add the Animator first.
        Animator* animator = gameObject().getComponent<Animator>();
        // The inactive branch zeroes the weights and returns before the targets are looked at, so
        // the goal positions themselves are left as they were.
        if (!ikActive) {
            animator->setIKPositionWeight(AvatarIKGoal::RightHand, 0);
            animator->setIKRotationWeight(AvatarIKGoal::RightHand, 0);
            animator->setLookAtWeight(0);
            return;
        }
        // An empty target skips the block without touching the weights, so whatever an earlier
        // pass set stays in force.
        if (Transform* target = rightHandTarget.get()) {
            animator->setIKPositionWeight(AvatarIKGoal::RightHand, 1);
            animator->setIKRotationWeight(AvatarIKGoal::RightHand, 1);
            animator->setIKPosition(AvatarIKGoal::RightHand, target->position());
            animator->setIKRotation(AvatarIKGoal::RightHand, target->rotation());
        }
        if (Transform* target = lookTarget.get()) {
            animator->setLookAtWeight(1);
            animator->setLookAtPosition(target->position());
        }
    }
};

// One step is 0.1 s, so the ten steps of the bob test cover one second.
World::Config fixed() {
    return World::Config{0.1f, 1};
}

TEST(Animator, flagsReadBackAndUnknownOnesReadFalse) {
    World world(fixed());
    auto& animator = world.createObject("Customer").addComponent<Animator>();
    EXPECT_FALSE(animator.getBool("isWalking"));
    animator.setBool("isWalking", true);
    animator.setBool("isIdle", false);
    animator.setBool("isWalking", false);
    animator.setBool("isIdle", true);
    EXPECT_FALSE(animator.getBool("isWalking"));
    EXPECT_TRUE(animator.getBool("isIdle"));
    EXPECT_FALSE(animator.getBool("isRunning"));
    // Four writes to two names leave two entries, and the reads of names not yet set (isWalking at
    // the start, isRunning at the end) must not have added one.
    EXPECT_EQ(animator.flags.size(), 2u);
}

TEST(Animator, theIKPassLetsComponentsSetHandAndLookGoalsEachFrame) {
    World world(fixed());
    GameObject& customer = world.createObject("Customer");
    auto& animator = customer.addComponent<Animator>();
    auto& reacher = customer.addComponent<HandReacher>();
    GameObject& card = world.createObject("Card");
    card.transform().setPosition(Vec3(1, 1.2f, 0.5f));
    GameObject& player = world.createObject("Player");
    player.transform().setPosition(Vec3(0, 1.7f, 3));

    world.step();
    EXPECT_EQ(reacher.passes, 1);
    EXPECT_EQ(reacher.lastLayer, 0);
    EXPECT_EQ(animator.getIKPositionWeight(AvatarIKGoal::RightHand), 0.0f) << "no target, weights untouched";

    reacher.rightHandTarget = card.transform();
    reacher.lookTarget = player.transform();
    world.step();
    EXPECT_EQ(animator.getIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    EXPECT_EQ(animator.getIKPosition(AvatarIKGoal::RightHand), Vec3(1, 1.2f, 0.5f));
    // Goals are kept per hand: the reacher sets the right one only, so the left one keeps its
    // initial weight of zero.
    EXPECT_EQ(animator.getIKPositionWeight(AvatarIKGoal::LeftHand), 0.0f);
    EXPECT_EQ(animator.lookAtPosition(), Vec3(0, 1.7f, 3));
    EXPECT_EQ(animator.lookAtWeight(), 1.0f);

    // The target moves (a tween) and the goal follows the next pass.
    card.transform().setPosition(Vec3(1, 1.0f, 0.6f));
    world.step();
    EXPECT_EQ(animator.getIKPosition(AvatarIKGoal::RightHand), Vec3(1, 1.0f, 0.6f));

    // Cleared target: the goal keeps its last weights; inactive IK drops them.
    reacher.rightHandTarget = nullptr;
    world.step();
    EXPECT_EQ(animator.getIKPositionWeight(AvatarIKGoal::RightHand), 1.0f);
    // lookTarget is still set here, so the zero look weight below can come only from the inactive
    // branch.
    reacher.ikActive = false;
    world.step();
    EXPECT_EQ(animator.getIKPositionWeight(AvatarIKGoal::RightHand), 0.0f);
    EXPECT_EQ(animator.lookAtWeight(), 0.0f);
}

TEST(Animator, aDisabledAnimatorOrComponentGetsNoIKPass) {
    World world(fixed());
    GameObject& customer = world.createObject("Customer");
    auto& animator = customer.addComponent<Animator>();
    auto& reacher = customer.addComponent<HandReacher>();
    world.step();
    animator.setEnabled(false);
    // Three frames with the Animator off add no pass, so the count stays at the 1 from the first
    // step.
    world.step(3);
    EXPECT_EQ(reacher.passes, 1);
    animator.setEnabled(true);
    // Now the Animator is on and the receiver is off, so the two conditions are checked apart from
    // each other.
    reacher.setEnabled(false);
    world.step();
    EXPECT_EQ(reacher.passes, 1);
    reacher.setEnabled(true);
    world.step();
    EXPECT_EQ(reacher.passes, 2);
    // A pooled (inactive) customer is skipped; once back it is passed again.
    customer.setActive(false);
    world.step();
    customer.setActive(true);
    world.step();
    // Of the two frames since the count was 2, the one with the inactive customer adds nothing and
    // the one after its return adds one.
    EXPECT_EQ(reacher.passes, 3);
}

TEST(Animator, weightsAreClampedToZeroToOne) {
    World world(fixed());
    auto& animator = world.createObject("Customer").addComponent<Animator>();
    // Values beyond either end are stored as the nearest bound: 3.0 reads back as 1, -1.0 as 0 and
    // 1.5 as 1, compared exactly.
    animator.setIKPositionWeight(AvatarIKGoal::LeftHand, 3.0f);
    animator.setIKRotationWeight(AvatarIKGoal::LeftHand, -1.0f);
    animator.setLookAtWeight(1.5f);
    EXPECT_EQ(animator.getIKPositionWeight(AvatarIKGoal::LeftHand), 1.0f);
    EXPECT_EQ(animator.getIKRotationWeight(AvatarIKGoal::LeftHand), 0.0f);
    EXPECT_EQ(animator.lookAtWeight(), 1.0f);
}

TEST(Animator, theBodyBobsWhileWalkingAndRestsWhenIdle) {
    World world(fixed());
    GameObject& customer = world.createObject("Customer");
    // The Body is never handed to the Animator, which has to find it among the customer's children
    // by itself.
    GameObject& body = world.createObject("Body", &customer.transform());
    body.transform().setLocalPosition(Vec3(0, 1, 0));
    auto& animator = customer.addComponent<Animator>();
    animator.bobFrequency = 1.0f;
    animator.setBool("isWalking", true);
    float highest = 0.0f;
    for (int i = 0; i < 10; ++i) {
        world.step();
        // Heights are measured from the rest height of 1, so this is the largest rise seen. The
        // check below it also requires that the body never dips under its rest height.
        highest = std::max(highest, body.transform().localPosition().y - 1.0f);
        EXPECT_GE(body.transform().localPosition().y, 1.0f);
    }
    // The bob is sampled only every 0.1 s and a sample may miss the exact peak, hence the
    // tolerance of 0.005.
    EXPECT_NEAR(highest, animator.bobHeight, 0.005f);
    animator.setBool("isWalking", false);
    world.step();
    // One idle frame must bring back the exact rest position, not a value close to it, or repeated
    // walks could let the body drift.
    EXPECT_EQ(body.transform().localPosition(), Vec3(0, 1, 0));
}

} // namespace
