/*
 * Checks that an object created right after an engine reset can be found by name.
 */
#include <gtest/gtest.h>

#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"

TEST(Smoke, CreatesAnObject) {
    rg::Engine::Get().Reset();
    rg::GameObject* g = rg::GameObject::Create("a");
    EXPECT_EQ(rg::GameObject::Find("a"), g);
}
