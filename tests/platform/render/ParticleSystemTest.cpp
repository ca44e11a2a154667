/*
 * Tests how a particle effect plays, stops and ends with its particles, and how a mesh renderer is
 * copied from a template. The particle tests share one effect with 1 s of emission and 0.5 s of
 * particle life, made by Make and advanced by Run in frames of 0.1 s. The times they wait follow
 * from those two numbers: emission is over after 1 s, and the last particle is gone by about 1.5
 * s.
 */
#include <gtest/gtest.h>

#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

namespace rg {
namespace {

class ParticleSystemTest : public ::testing::Test {
protected:
    void SetUp() override { Engine::Get().Reset(); }
    static void Run(float seconds) {
        // The margin of 1e-4 keeps rounding in t from adding a frame: Run(0.2f) makes 2 steps and
        // Run(1.4f) makes 14.
        for (float t = 0; t < seconds - 1e-4f; t += 0.1f) Engine::Get().Step(0.1f);
    }
    static ParticleSystem* Make(bool playOnAwake = true) {
        // In a batch, as a scene builder makes it: the fields are set before it wakes.
        Engine::Get().BeginBatch();
        GameObject* g = GameObject::Create("fx");
        auto* ps = g->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->duration = 1;
        ps->startLifetime = 0.5f;
        Engine::Get().EndBatch();
        return ps;
    }
};

TEST_F(ParticleSystemTest, OneShotPlaysOnCreationUntilTheLastParticleDies) {
    ParticleSystem* ps = Make();
    EXPECT_TRUE(ps->isPlaying());
    // 1.4 s lies between the end of emission at 1 s and the last death at about 1.5 s; the 0.2 s
    // that follow reach 1.6 s, past both.
    Run(1.4f);
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_FALSE(ps->isEmitting());  // past its duration, the last particles are dying
    Run(0.2f);
    EXPECT_FALSE(ps->isPlaying());
    // Played again, it starts over.
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_EQ(ps->time(), 0);
    // Playing on waking counted as the first time.
    EXPECT_EQ(ps->playCount(), 2);
}

TEST_F(ParticleSystemTest, StopLetsParticlesDieOrClearsThem) {
    ParticleSystem* ps = Make(false);
    EXPECT_FALSE(ps->isPlaying());
    ps->loop = true;
    ps->Play();
    Run(5);
    EXPECT_TRUE(ps->isPlaying());  // a loop plays until stopped
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    // 0.6 s outlasts the 0.5 s life of a particle born just before Stop.
    Run(0.6f);
    EXPECT_FALSE(ps->isPlaying());
    ps->Play();
    // With true the particles go at once, so playing ends within the call and no frame is needed.
    ps->Stop(true);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleSystemTest, StopActionDestroysTheEffect) {
    ParticleSystem* ps = Make();
    ps->stopAction = ParticleSystem::StopAction::Destroy;
    Run(2);
    // The component goes with its object, so ps must not be read here; the test asks by name
    // instead.
    EXPECT_EQ(GameObject::Find("fx"), nullptr);
}

TEST_F(ParticleSystemTest, RenderersCopyWithTheirMaterialAndHide) {
    GameObject* t = GameObject::CreateTemplate("ball");
    Material gold;
    gold.name = "gold";
    gold.color = {1, 0.8f, 0};
    gold.emissive = true;
    gold.emissionColor = {0.2f, 0.1f, 0};
    auto* mr = t->AddComponent<MeshRenderer>(MeshShape::Sphere(0.3f), gold);
    GameObject* a = GameObject::Instantiate(t);
    auto* copy = a->GetComponent<MeshRenderer>();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->material, gold);
    EXPECT_EQ(copy->mesh.kind, MeshKind::Sphere);
    EXPECT_FLOAT_EQ(copy->mesh.radius, 0.3f);
    copy->material.color = Color::black();
    EXPECT_EQ(mr->material.color, gold.color);  // a value: the template keeps its own
    EXPECT_TRUE(copy->isVisible());
    copy->SetEnabled(false);
    EXPECT_FALSE(copy->isVisible());
    EXPECT_FALSE(mr->isVisible());  // a template never runs
}

}  // namespace
}  // namespace rg
