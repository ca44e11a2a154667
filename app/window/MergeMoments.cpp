#include "app/window/MergeMoments.h"

#include <algorithm>
#include <cmath>

#include "board/DragManager.h"
#include "board/ObjectManager.h"
#include "core/GameManager.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"

namespace rg {

namespace {

// Two merges of one shape cannot come closer than its punch; more than a few moments at once
// would only be a quick player's chain, of which the newest matter.
constexpr std::size_t kMostAtOnce = 4;

float Clamp01(double x) {
    return static_cast<float>(std::clamp(x, 0.0, 1.0));
}

// Where a moment's shape is: the middle and half the width of its tile, else its own position
// and a cell's half.
void Follow(MergeMoments::Moment& m) {
    const Transform* t = m.shape->transform();
    const Transform* tile = t->Find("Base");
    const MeshRenderer* r = tile ? tile->gameObject()->GetComponent<MeshRenderer>() : nullptr;
    if (!r) {
        m.centre = t->position();
        return;
    }
    m.centre = tile->position();
    m.halfSize = 0.5f * r->mesh.size.x * std::fabs(tile->lossyScale().x);
}

}  // namespace

MergeMoments::MergeMoments() {
    _token = DragManager::OnShapeMerge.Subscribe([this](int level) { OnMerge(level); });
}

MergeMoments::~MergeMoments() {
    DragManager::OnShapeMerge.Unsubscribe(_token);
}

void MergeMoments::OnMerge(int level) {
    // The board lists the new shape just before it tells of the merge.
    const GameManager* gm = GameManager::Existing();
    if (!gm || gm->objects.empty()) return;
    GameObject* shape = gm->objects.back().get();
    const ObjectManager* record = shape ? shape->GetComponent<ObjectManager>() : nullptr;
    if (!record || record->level != level) return;
    if (_moments.size() >= kMostAtOnce) _moments.erase(_moments.begin());
    Moment& m = _moments.emplace_back();
    m.shape = shape;
    m.level = level;
    m.started = Time::time();
    Follow(m);
}

void MergeMoments::Update(double now) {
    std::erase_if(_moments, [now](const Moment& m) { return !m.shape || now - m.started >= kSeconds; });
    for (Moment& m : _moments) Follow(m);
}

float MergeMoments::BurstSpread(double age) {
    const float x = Clamp01(age / 0.55);
    return 1 - (1 - x) * (1 - x) * (1 - x);
}

float MergeMoments::BurstStrength(double age) {
    return 1 - Clamp01((age - 0.15) / 0.6);
}

float MergeMoments::BadgeScale(double age) {
    // Out-back over a quarter of a second.
    const float x = Clamp01(age / 0.25) - 1;
    constexpr float s = 2.2f;
    return 1 + x * x * ((s + 1) * x + s);
}

float MergeMoments::BadgeAlpha(double age) {
    return Clamp01(age / 0.08) * (1 - Clamp01((age - 0.8) / (kSeconds - 0.8)));
}

}  // namespace rg
