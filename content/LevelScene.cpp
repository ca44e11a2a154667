/*
 * Builds one level's whole scene from the loaded data, from the camera and the board to the HUD,
 * the upgrades and the tutorial. Build runs top to bottom and its order carries the wiring, since
 * each section stores pointers to objects that earlier ones made; a component created before its
 * partner gets the reference later, as the hub's managers do once the HUD exists. Templates come
 * from ContentTemplates and HUD nodes from HudTree by role. A role without a node gives nullptr,
 * which is either stored as it is or skips that piece of wiring.
 */
#include "content/LevelScene.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "achievements/AchievementCupAnimation.h"
#include "achievements/AchievementManager.h"
#include "achievements/AchievementPanel.h"
#include "achievements/AchievementPanelItem.h"
#include "achievements/AchievementReciverAddBall.h"
#include "achievements/AchievementReciverCash.h"
#include "achievements/AchievementReciverLevel.h"
#include "achievements/AchievementReciverShape.h"
#include "audio/GameAssets.h"
#include "audio/Options.h"
#include "audio/RateUsPopup.h"
#include "balls/AddBall.h"
#include "balls/BallKill.h"
#include "balls/FinishPin.h"
#include "balls/PipeHole.h"
#include "balls/PipeManager.h"
#include "balls/StartPin.h"
#include "balls/TriangeleRoad.h"
#include "board/DragManager.h"
#include "board/GridGenerator.h"
#include "board/KeepShapeManager.h"
#include "board/MergeManager.h"
#include "board/ObjectManager.h"
#include "board/ObjectSpawn.h"
#include "content/BalloonButton.h"
#include "content/BoardDressing.h"
#include "content/ContentTemplates.h"
#include "content/GameData.h"
#include "content/HudFactory.h"
#include "content/LevelMapLocks.h"
#include "content/StackLayout.h"
#include "content/TemplateParts.h"
#include "content/UiInputGate.h"
#include "content/UpgradePanelTexts.h"
#include "core/GameManager.h"
#include "platform/ads/Ads.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectMask.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "screens/BackgroundManager.h"
#include "screens/CameraFit.h"
#include "screens/LevelMapManager.h"
#include "screens/PanelCloser.h"
#include "screens/Tutorial.h"
#include "screens/UIManager.h"
#include "upgrades/AdsUpgrade.h"
#include "upgrades/BallSpeedUpgrade.h"
#include "upgrades/BonusShapeSpawner.h"
#include "upgrades/GameSpeedReward.h"
#include "upgrades/Income.h"
#include "upgrades/InheritIncomeUpgrade.h"
#include "upgrades/IntAdsOpen.h"
#include "upgrades/NewAdsUpgrade.h"
#include "upgrades/OfflineProgressUpgrade.h"
#include "upgrades/RewardBalloon.h"
#include "upgrades/TapSpeed.h"

namespace rg {

namespace {

// Parents first and positions afterwards, so the position is a world one wherever the parent
// stands. Callers that want an offset from the parent set the local position once this has
// returned, as TutorialHand does.
GameObject* At(const std::string& name, Vector3 position, GameObject* parent = nullptr) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetPosition(position);
    return g;
}

// Puts a flat board point at a depth. z = 0 is the balls' plane, and larger values lie farther
// from the camera, which by default stands at z = -15.
Vector3 On(Vector2 p, float z = 0) {
    return {p.x, p.y, z};
}

GameObject* MeshAt(const std::string& name, Vector3 position, const MeshShape& mesh, const Material& m,
                   GameObject* parent = nullptr, Vector3 euler = {}) {
    GameObject* g = At(name, position, parent);
    // A zero euler is not applied, so a child then simply follows its parent's turn. It also means
    // that zero cannot be used to set a child of a turned object upright.
    if (euler != Vector3::zero()) g->transform()->SetEulerAngles(euler);
    g->AddComponent<MeshRenderer>(mesh, m);
    return g;
}

// The size is in the object's own units, which equal world units for the roads, holes and kill
// zones because nothing here scales them. As a trigger the box notices balls without blocking
// them.
BoxCollider* Trigger(GameObject* g, Vector3 size) {
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize(size);
    box->SetTrigger(true);
    return box;
}

// Each upgrade gets a table object of its own, held as const so that a component cannot alter
// prices through it. Entry i is the price of the step from level i.
std::shared_ptr<const UpgradeSO> Table(const std::vector<double>& prices) {
    return std::make_shared<UpgradeSO>(UpgradeSO{prices});
}

// The data holds doubles, while the two speed components are given floats. The braces choose
// vector's iterator-range constructor, which converts each element in order; an empty table stays
// empty.
std::vector<float> Floats(const std::vector<double>& v) {
    return {v.begin(), v.end()};
}

// For handlers that are more than one method call. A button the HUD does not provide is passed
// over, so the rest of the scene still gets wired.
template <class F>
void OnClick(Button* b, F f) {
    if (b) b->onClick.AddListener(std::move(f));
}

// A button that calls a method of a component, as long as the component lives.
template <class T>
void Bind(Button* b, T* target, void (T::*method)()) {
    // T is deduced from the target and from the method, and the two must agree: a pointer to a
    // method that a base class declares carries the base's type and will not match a derived
    // target.
    if (!b || !target) return;
    // The listener asks the Ref on each click, because a button can outlive the component it calls
    // and a raw pointer would then dangle.
    Ref<T> ref(target);
    b->onClick.AddListener([ref, method] {
        if (T* t = ref.get()) (t->*method)();
    });
}

// A row of a panel that this game variant does not show leaves no gap: the widgets below it
// move up by the row's own step (its distance to the nearest widget above it) and the panel
// shortens by as much.
void CloseUp(GameObject* row) {
    // The row itself must not be null. Without a parent, or with a RectTransform missing on either
    // of the two, there is no layout to close and nothing moves.
    GameObject* panel = row->ParentObject();
    auto* rowRect = row->GetComponent<RectTransform>();
    auto* panelRect = panel ? panel->GetComponent<RectTransform>() : nullptr;
    if (!rowRect || !panelRect) return;
    // For instance, with widgets at y = -100, -270 and -440, hiding the middle one puts the widget
    // at -440 into below and finds step = -100 + 270 = 170. The last widget then moves to -270 and
    // the panel loses 170 of height.
    const float y = rowRect->anchoredPosition().y;
    std::vector<RectTransform*> below;
    float step = 0;
    // Children that are already hidden are measured and moved like the others, which matters when
    // two rows are closed one after the other.
    for (int i = 0; i < panel->ChildCount(); ++i) {
        auto* r = panel->ChildObject(i)->GetComponent<RectTransform>();
        if (!r || r == rowRect) continue;
        const float ry = r->anchoredPosition().y;
        // Larger y is higher up. Widgets lower than the row are collected rather than moved at
        // once, since the step is not known until every sibling has been seen.
        if (ry < y)
            below.push_back(r);
        else if (step == 0 || ry - y < step)
            step = ry - y;
    }
    // With nothing above the row there is no distance to take, so the layout stays as it was.
    if (step <= 0) return;
    for (RectTransform* r : below) r->SetAnchoredPosition(r->anchoredPosition() + Vector2{0, step});
    panelRect->SetSizeDelta(panelRect->sizeDelta() - Vector2{0, step});
}

// The world-space hand of the tutorial: child 0 the hand (it turns to press), child 1 the
// touch circle. Its object stands behind the board (the tutorial puts it there); its parts
// are drawn in front.
GameObject* TutorialHand() {
    GameObject* hand = GameObject::Create("Tutorial hand");
    // Creation order fixes the child indices: this graphic is parented before the touch circle,
    // and swapping the two would swap what the tutorial finds at 0 and 1.
    GameObject* graphic = At("Hand", {}, hand);
    // Negative z brings the parts toward the camera. With the hand's object at z = 0.905, the
    // depth Build gives the tutorial targets, the graphic lies at 0.905 - 1.6 = -0.695 and the
    // circle at -0.645: both in front of the balls at 0, the circle just behind the hand.
    graphic->transform()->SetLocalPosition({0, 0, -1.6f});
    // A pointing hand: the index finger's tip is the object's origin, the palm below it with
    // three fingers curled in, the thumb along its side and a sleeve cuff at the wrist.
    const Material skin = TemplateParts::Mat({1, 0.86f, 0.72f, 1}, 0.2f);
    const Material sleeve = TemplateParts::Mat({0.3f, 0.55f, 0.95f, 1}, 0.1f);
    // MeshAt places in world terms, so it gets a dummy origin and the local position set
    // afterwards is what counts. The offsets are therefore relative to the graphic, and the parts
    // move and turn with it.
    auto part = [&](const char* name, MeshShape shape, const Material& material, Vector3 at, float turn = 0) {
        GameObject* g = MeshAt(name, {}, shape, material, graphic);
        g->transform()->SetLocalPosition(at);
        g->transform()->SetLocalEulerAngles({0, 0, turn});
    };
    // The sphere has the finger's radius and sits on the end of its cylinder, which reaches from
    // -0.27 + 0.21 = -0.06 down to -0.48, so the two meet in a rounded tip.
    part("Fingertip", MeshShape::Sphere(0.085f), skin, {0.12f, -0.06f, 0});
    part("Finger", MeshShape::Cylinder(0.085f, 0.42f), skin, {0.12f, -0.27f, 0});
    // Each knuckle steps 0.11 sideways and 0.015 down: x = 0.25, 0.36, 0.47 at y = -0.46, -0.475,
    // -0.49.
    for (int i = 0; i < 3; ++i)
        part("Knuckle", MeshShape::Sphere(0.08f), skin, {0.25f + 0.11f * i, -0.46f - 0.015f * i, -0.02f});
    part("Palm", MeshShape::Box({0.42f, 0.3f, 0.18f}), skin, {0.27f, -0.62f, 0});
    part("Thumb", MeshShape::Cylinder(0.075f, 0.3f), skin, {0.02f, -0.58f, -0.02f}, -40);
    part("Cuff", MeshShape::Box({0.46f, 0.12f, 0.2f}), sleeve, {0.27f, -0.82f, 0});
    GameObject* touch = At("Touch circle", {}, hand);
    touch->transform()->SetLocalPosition({0, 0, -1.55f});
    touch->AddComponent<MeshRenderer>(MeshShape::Cylinder(0.28f, 0.02f), TemplateParts::Mat({1, 1, 1, 0.5f}, 0.5f));
    // A cylinder stands along y, as the finger does; the quarter turn about x makes this thin disc
    // face the viewer.
    touch->transform()->SetLocalEulerAngles({90, 0, 0});
    // Hidden separately from the hand, so showing the hand does not yet show a touch.
    touch->SetActive(false);
    hand->SetActive(false);
    return hand;
}

}  // namespace

// Level numbers count from 1. A number outside the loaded levels makes at() throw
// std::out_of_range, 0 included, because 0 - 1 becomes a huge index. The data must also bring at
// least one pipe slot, one background and one shape, since front() is taken of each without a
// test.
void LevelScene::Build(const GameData& data, int levelNumber, ContentTemplates& templates) {
    const LevelData& level = data.levels.at(static_cast<std::size_t>(levelNumber - 1));
    const BoardData& board = level.board;
    // Shape templates depend on the board's measures, so they are requested with this level's cell
    // size, socket scale and socket depth; the ball templates are the same request for every
    // level.
    const ShapeFactory::Space space{board.cellSize, board.socketScale, board.socketDepth};
    const std::vector<GameObject*> shapes = templates.Shapes(space);
    const std::vector<GameObject*> balls = templates.Balls();
    templates.SoundCatalogue();

    // Camera first: the managers find it when they wake.
    GameObject* cameraObject = At("Main Camera", level.camera.position);
    cameraObject->tag = "MainCamera";
    cameraObject->transform()->SetEulerAngles(level.camera.euler);
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->backgroundColor = level.camera.backgroundColor;
    cameraObject->AddComponent<CamAspect>()->horizontalFOV = level.camera.horizontalFOV;

    // The hub. The input gate comes before the drag manager so that it runs first each frame.
    GameObject* hub = GameObject::Create("GameManager");
    // The components on the hub are filled in two goes. The HUD does not exist yet, so the
    // keep-shape panel and the interstitial button are set far below, after HudFactory::Build.
    auto* gm = hub->AddComponent<GameManager>();
    gm->nextLevelPrice = level.nextLevelPrice;
    gm->maxLevel = data.maxLevel;
    auto* merge = hub->AddComponent<MergeManager>();
    // Index i holds the shape of level i + 1. The spawner gets the same list, and the balloon's
    // pictures follow the same order.
    merge->objectTemplates.assign(shapes.begin(), shapes.end());
    auto* gate = hub->AddComponent<UiInputGate>();
    auto* drag = hub->AddComponent<DragManager>();
    gate->dragManager = drag;
    auto* keep = hub->AddComponent<KeepShapeManager>();
    keep->dragManager = drag;
    keep->cooldownTime = level.timers.keepShape;
    keep->shapeIcons = data.hud.shapeIcons;
    // drag and keep refer to each other, so this half of the link has to wait until keep exists.
    drag->keepShapeManager = keep;
    auto* interstitial = hub->AddComponent<IntAdsOpen>();
    interstitial->adsTime = level.timers.interstitialButton;
    // The effect takes nothing from the level, hence one key for all levels and a lambda without
    // captures. The socket's key further down carries the level number because its size and colour
    // come from the level's data.
    drag->vfx = templates.Cached("Merge effect", [] {
        GameObject* vfx = GameObject::CreateTemplate("Merge effect");
        // A golden burst that lingers, and a quick white ring flying out of it: the reward
        // moment of a merge, with the new shape's punch.
        auto* ps = vfx->AddComponent<ParticleSystem>();
        ps->startColor = {1, 0.86f, 0.35f, 1};
        ps->burstCount = 64;
        ps->startSpeed = 3.2f;
        ps->startSize = 0.17f;
        ps->startLifetime = 0.95f;
        ps->duration = 0.1f;
        ps->gravity = 0.3f;
        GameObject* ringObject = GameObject::CreateTemplate("Ring");
        ringObject->transform()->SetParent(vfx->transform(), false);
        // At its start speed the ring covers 6 * 0.3 = 1.8 units in its short life, while the
        // golden burst has covered 3.2 * 0.3 = 0.96 in the same time; that difference is what
        // makes it fly ahead.
        auto* ring = ringObject->AddComponent<ParticleSystem>();
        ring->startColor = {1, 1, 1, 1};
        ring->burstCount = 40;
        ring->startSpeed = 6;
        ring->startSize = 0.1f;
        ring->startLifetime = 0.3f;
        ring->duration = 0.05f;
        ring->randomSeed = 2;
        return vfx;
    });

    // The board: the grid of sockets, laid out by the grid generator, in a tray that the
    // board's dressing draws below.
    const float width = board.columns * board.cellSize;
    const float height = board.rows * board.cellSize;
    // The origin is the centre of socket X:0 Y:0, not the board's corner, so the middle lies half
    // of (count - 1) cells away. A board of 6 by 7 cells of size 1 has its centre at origin +
    // (2.5, 3), while width and height are the full 6 and 7.
    const Vector2 centre =
        board.origin + Vector2{(board.columns - 1) * board.cellSize / 2, (board.rows - 1) * board.cellSize / 2};
    GameObject* grid = At("Board", On(board.origin, board.socketDepth));
    auto* generator = grid->AddComponent<GridGenerator>();
    {
        generator->socketTemplate = templates.Cached("Socket " + std::to_string(levelNumber), [&board, &level] {
            GameObject* socket = GameObject::CreateTemplate("Socket");
            socket->tag = "Socket";
            // The grid shrinks each socket by socketScale, so sizes meant in world units are
            // multiplied by the inverse first. With a scale of 0.25, k is 4: the box is 4 by 4 by
            // 0.4 in the template and 1 by 1 by 0.1 on the board.
            const float k = 1 / board.socketScale;
            auto* box = socket->AddComponent<BoxCollider>();
            // The box covers the full cell, so neighbouring sockets leave no gap between them for
            // a drop to fall into; the visible tray takes 0.94 of the cell and shows the seams.
            box->SetSize(Vector3{board.cellSize, board.cellSize, 0.1f} * k);
            // A slot sunk into the board: a bevelled rim round a floor that darkens at its edges.
            socket->AddComponent<MeshRenderer>(
                MeshShape::Tray(Vector3{0.94f, 0.94f, 0.12f} * (board.cellSize * k), 0.14f * board.cellSize * k,
                                0.07f * board.cellSize * k, 0.07f * board.cellSize * k),
                TemplateParts::Mat(level.socketColor));
            return socket;
        });
        generator->xTiles = board.columns;
        generator->yTiles = board.rows;
        generator->tileScale = Vector3::one() * board.socketScale;
        // The spacing too is counted in the socket's scaled units: 1 / 0.25 = 4, and 4 * 0.25
        // gives back a cell of 1.
        generator->xSpace = generator->ySpace = board.cellSize / board.socketScale;
        // Runs after the template, counts, scale and spacing are set and before the tiles are read
        // just below.
        generator->CreateGrid();
    }
    std::vector<GameObject*> order;
    // The tiles are stored column by column: with 7 rows, X:2 Y:3 is tile 2 * 7 + 3 = 17. at()
    // throws past the last tile, but a row equal to the row count would land in the next column
    // (X:0 Y:7 is tile 7, which is X:1 Y:0), so rows must stay below board.rows.
    for (const CellData& c : board.socketOrder)
        order.push_back(generator->tiles.at(static_cast<std::size_t>(c.column * board.rows + c.row)).get());

    // Fixed turns between the rows and the lanes in the gaps between them: a road in a piece
    // of its own, lined up on its anchor (the board's dressing draws a bumper round each turn).
    const auto roadPiece = [&](const std::string& name, const TurnData& t) {
        // Anchor, piece and road all stand at the same world point, so the road has no offset from
        // the piece whose ObjectManager carries the level and the value.
        GameObject* anchor = At(name, On(t.at));
        GameObject* piece = At("Turn piece", On(t.at), anchor);
        auto* record = piece->AddComponent<ObjectManager>();
        record->level = t.level;
        record->value = t.value;
        GameObject* road = At("Road", On(t.at), piece);
        // The box is 0.4 deep and centred on z = 0, so it reaches 0.2 to either side of the balls'
        // plane.
        Trigger(road, {t.size.x, t.size.y, 0.4f});
        auto* tr = road->AddComponent<TriangeleRoad>();
        tr->_ballDirection = t.ballDirection;
        tr->_Direction = t.direction;
        tr->_DirectionRot = t.directionRot;
        tr->_reverseDirection = t.reverseDirection;
        tr->_reverseDirectionRot = t.reverseDirectionRot;
    };
    for (std::size_t i = 0; i < level.turns.size(); ++i) roadPiece("Turn " + std::to_string(i + 1), level.turns[i]);
    for (std::size_t i = 0; i < level.lanes.size(); ++i) roadPiece("Lane " + std::to_string(i + 1), level.lanes[i]);

    // Board flaps.
    for (std::size_t i = 0; i < level.flaps.size(); ++i) {
        const FlapData& f = level.flaps[i];
        GameObject* flap = At(f.exit ? "Exit flap" : "Entry flap", On(f.at));
        // This frame must describe the same place and turn as the flap's transform, because the
        // trigger's world size is converted through it. The 90 degrees about z swap the flap's x
        // and y; with a mismatch the thin side would no longer lie along the row.
        const AxisFrame placed = AxisFrame::Euler(On(f.at), {0, 180, 90});
        flap->transform()->SetLocalEulerAngles({0, 180, 90});
        // Thin along the row and sized in the world: a trigger long along the travel would
        // still hold a slow ball when the flap is back and pay it a second time.
        TemplateParts::Box({flap, placed}, On(f.at), {0.1f * board.cellSize, 0.6f * board.cellSize, 0.4f}, true);
        // A paddle turning on a hub.
        Material leaf =
            TemplateParts::Mat(f.exit ? Color{0.35f, 0.95f, 0.55f, 1} : Color{1, 0.78f, 0.25f, 1}, 0.12f, 0.6f);
        leaf.shadow = 0.12f;
        MeshAt("Leaf", On(f.at), MeshShape::Box({0.1f, 0.44f, 0.2f}), leaf, flap);
        // The hub's turn is a world one, so its axis points at the viewer although the flap under
        // it is turned. The leaf passes no turn and follows the flap.
        MeshAt("Hub", On(f.at, -0.02f), MeshShape::Cylinder(0.08f, 0.26f),
               TemplateParts::Mat({0.85f, 0.88f, 0.95f, 1}, 0, 0.8f), flap, {90, 0, 0});
        // The collider and the paddle are the same for both kinds; which pin component is added
        // decides how the flap pays.
        if (f.exit) {
            flap->AddComponent<FinishPin>()->pinVal = f.value;
        } else {
            flap->AddComponent<StartPin>()->pinVal = f.value;
        }
    }

    // The return pipe: its slots, its corners and the holes that lead into it.
    GameObject* pipeObject = At("Pipe", On(level.pipe.slots.front()));
    // The pipe's object stands at slot 0, its exit. Slots and corners are placed in world terms,
    // so this choice does not shift them.
    auto* pipe = pipeObject->AddComponent<PipeManager>();
    pipe->_triggerTime = level.pipe.triggerTime;
    // Keeps the order of the data, so that index 0 in ballSlots stays the exit.
    for (std::size_t i = 0; i < level.pipe.slots.size(); ++i)
        pipe->ballSlots.emplace_back(At("Slot " + std::to_string(i), On(level.pipe.slots[i]), pipeObject));
    // The corners get a parent of their own because GameManager's PipeList receives that object,
    // not the pipe.
    GameObject* corners = At("Pipe corners", {}, pipeObject);
    for (int i = 0; i < 4; ++i)
        pipe->_pipeCorners[static_cast<std::size_t>(i)] =
            At("Corner " + std::to_string(i), On(level.pipe.corners[static_cast<std::size_t>(i)]), corners);
    gm->PipeList.emplace_back(corners);
    BoardDressing::Build(level, pipeObject);
    for (std::size_t i = 0; i < level.holes.size(); ++i) {
        const HoleData& h = level.holes[i];
        GameObject* hole = At("Hole " + std::to_string(i + 1), On(h.at));
        Trigger(hole, {h.size.x, h.size.y, 1});
        hole->AddComponent<PipeHole>()->_holeType = h.type;
        // A drain: a dark well under a rim.
        const float narrow = std::min(h.size.x, h.size.y);
        MeshAt("Mouth", On(h.at, 0.35f), MeshShape::Tray({h.size.x, h.size.y, 0.3f}, narrow * 0.45f, 0.05f, 0.25f),
               TemplateParts::Mat({0.1f, 0.12f, 0.2f, 1}), hole);
    }
    for (std::size_t i = 0; i < level.killZones.size(); ++i) {
        const ZoneData& z = level.killZones[i];
        GameObject* zone = At("Kill zone " + std::to_string(i + 1), On(z.at));
        Trigger(zone, {z.size.x, z.size.y, 1});
        zone->AddComponent<BallKill>();
    }
    // One object is handed to both GameManager and AddBall, so moving it moves the start for the
    // two alike.
    GameObject* spawnPoint = At("Ball spawn point", On(level.spawnPoint));
    gm->ballSpawn = spawnPoint;

    // Background.
    GameObject* backgroundObject =
        MeshAt("Background", On(centre, 8), MeshShape::Quad(60, 60), TemplateParts::Mat(level.backgrounds.front()));
    // Unlit shows the level's colour as it stands in the data, without shading from the scene's
    // light. The same flag is set on each material below, or the look would change along with the
    // colour.
    backgroundObject->GetComponent<MeshRenderer>()->material.unlit = true;
    auto* background = backgroundObject->AddComponent<BackgroundManager>();
    background->background = backgroundObject;
    // The list starts with the colour the quad already shows, so it holds the complete sequence
    // and entry 0 is the opening background.
    for (const Color& c : level.backgrounds) {
        Material m = TemplateParts::Mat(c);
        m.unlit = true;
        background->backgroundTextures.push_back(m);
    }
    // With cells of size 1 the board's left edge is at origin.x - 0.5 and its right edge at
    // origin.x + width - 0.5, so both effects stand one unit outside it; z = -0.5 puts them in
    // front of the balls.
    background->vfxTargetLeft = At("Effect left", On(board.origin + Vector2{-1.5f, height / 2}, -0.5f));
    background->vfxTargetRight = At("Effect right", On(board.origin + Vector2{width + 0.5f, height / 2}, -0.5f));
    background->vfxRightAndLeft = templates.Cached("Background effect", [] {
        GameObject* vfx = GameObject::CreateTemplate("Background effect");
        auto* ps = vfx->AddComponent<ParticleSystem>();
        ps->startColor = {0.7f, 0.9f, 1, 1};
        ps->burstCount = 40;
        ps->startSpeed = 3;
        ps->duration = 0.2f;
        return vfx;
    });

    // Music.
    GameObject* musicObject = GameObject::Create("Music");
    auto* music = musicObject->AddComponent<AudioSource>();
    // Without a music name the source stays but has no clip, so Options still receives a valid
    // source to switch.
    music->clip = data.sounds.music.empty() ? nullptr : AudioClips::Load(data.sounds.music);
    music->loop = true;
    music->SetVolume(data.sounds.musicVolume);

    // The HUD and its panels.
    HudTree hud = HudFactory::Build(data.hud, data.maxLevel);
    auto* ui = hud.canvas->AddComponent<UIManager>();
    if (Text* title = hud.TextOf("levelTitle")) title->SetText(level.name);

    // Per-level upgrades on one object with their shared offer timer.
    GameObject* upgrades = GameObject::Create("Upgrades");
    auto* spawn = upgrades->AddComponent<ObjectSpawn>();
    spawn->upgradeDB = Table(level.prices.shape);
    spawn->backgroundManager = background;
    spawn->dragManager = drag;
    // Shapes fill the sockets in this order, not in grid order. The tutorial is given the same
    // list further down, and the two must match for its target entries to point at the right
    // sockets.
    spawn->sockets.assign(order.begin(), order.end());
    spawn->objectTemplate = shapes.front();
    spawn->objectTemplates.assign(shapes.begin(), shapes.end());
    auto* addBall = upgrades->AddComponent<AddBall>();
    addBall->upgradeDB = Table(level.prices.ball);
    addBall->_ballTemplates.assign(balls.begin(), balls.end());
    addBall->_spawnPoint = spawnPoint;
    addBall->adsBallCountText = hud.TextOf("ballFreeCount");
    auto* income = upgrades->AddComponent<Income>();
    income->upgradeDB = Table(level.prices.income);
    income->extragoldValue = level.effects.income;
    auto* offers = upgrades->AddComponent<AdsUpgrade>();
    offers->adsTime = level.timers.freeOffers;
    // The offers start hidden and are handed to AdsUpgrade together with their shared time. A role
    // the HUD lacks is left out of the list, so the list holds no null entries.
    for (const char* role : {"shapeFree", "ballFree", "incomeFree"}) {
        if (GameObject* g = hud.Node(role)) {
            offers->freeUpgradeButtons.emplace_back(g);
            g->SetActive(false);
        }
    }

    // Upgrades kept across levels, with their offer timer and the two boosts.
    GameObject* inherited = GameObject::Create("Inherited upgrades");
    auto* inheritIncome = inherited->AddComponent<InheritIncomeUpgrade>();
    inheritIncome->upgradeDB = Table(level.prices.inheritIncome);
    inheritIncome->extragoldValue = level.effects.inheritIncome;
    inheritIncome->rewardedIncomeButton = hud.ButtonOf("x2IncomeButton");
    auto* offline = inherited->AddComponent<OfflineProgressUpgrade>();
    offline->upgradeDB = Table(level.prices.offline);
    offline->progressVal = level.effects.offline;
    offline->offlinePanel = hud.Node("offlinePanel");
    offline->goldText = hud.TextOf("offlineGold");
    auto* ballSpeed = inherited->AddComponent<BallSpeedUpgrade>();
    ballSpeed->upgradeDB = Table(level.prices.ballSpeed);
    ballSpeed->ballSpeedValues = Floats(level.effects.ballSpeed);
    // AddBall was made before the inherited upgrades, so it can be given its speed source no
    // earlier than here.
    addBall->ballSpeed = ballSpeed;
    auto* tapSpeed = inherited->AddComponent<TapSpeed>();
    tapSpeed->upgradeDB = Table(level.prices.tapSpeed);
    tapSpeed->speedValues = Floats(level.effects.tapSpeed);
    auto* speedBoost = inherited->AddComponent<GameSpeedReward>();
    speedBoost->ballSpeedUpgrade = ballSpeed;
    speedBoost->rewardedSpeedButton = hud.ButtonOf("x2SpeedButton");
    inherited->AddComponent<NewAdsUpgrade>()->adsTime = level.timers.inheritedOffers;

    // The HUD's references.
    ui->_objSpawn = spawn;
    ui->_addBall = addBall;
    ui->_inc = income;
    // From here on a missing role stores a null reference rather than stopping the build.
    ui->_baseCashText = hud.TextOf("goldText");
    ui->_nextLevelText = hud.TextOf("nextLevelPrice");
    ui->_incomeCashText = hud.TextOf("incomePrice");
    ui->_addObjectCashText = hud.TextOf("shapePrice");
    ui->_spawnBallCashText = hud.TextOf("ballPrice");
    ui->_incomeButton = hud.ButtonOf("incomeButton");
    ui->_spawnObjectButton = hud.ButtonOf("shapeButton");
    ui->_spawnBallButton = hud.ButtonOf("ballButton");
    ui->_nextLevelButton = hud.ButtonOf("nextLevelButton");
    ui->mapPanel = hud.Node("mapPanel");
    ui->achievementPanel = hud.Node("achievementPanel");
    ui->gameplayPanel = hud.Node("gameplayPanel");
    ui->upgradePanel = hud.Node("upgradePanel");
    // These three are the nodes that AdsUpgrade also holds, so both components act on the same
    // buttons.
    ui->freeUpgradeIncomeButtons = hud.Node("incomeFree");
    ui->freeUpgradeShapeButtons = hud.Node("shapeFree");
    ui->freeUpgradeBallButtons = hud.Node("ballFree");
    ui->inheritIncomeUpgrade = inheritIncome;
    ui->offlineProgressUpgrade = offline;
    ui->ballSpeedUpgrade = ballSpeed;
    ui->IncomefreeButton = hud.ButtonOf("inheritIncomeFree");
    ui->IncomefreeIcon = hud.Node("inheritIncomeFreeIcon");
    ui->IncomecooldownIcon = hud.Node("inheritIncomeCooldownIcon");
    ui->OfflinefreeButton = hud.ButtonOf("offlineFree");
    ui->OfflinefreeIcon = hud.Node("offlineFreeIcon");
    ui->OfflinecooldownIcon = hud.Node("offlineCooldownIcon");
    ui->BallSpeedfreeButton = hud.ButtonOf("ballSpeedFree");
    ui->BallSpeedfreeIcon = hud.Node("ballSpeedFreeIcon");
    ui->BallSpeedcooldownIcon = hud.Node("ballSpeedCooldownIcon");
    ui->x2IncomeButton = hud.ButtonOf("x2IncomeButton");
    ui->x2SpeedButton = hud.ButtonOf("x2SpeedButton");
    // Only the game variant that has an upgrade shows its row.
    // The variant rows, the lower one first, so that each closes up over what is shown below it.
    const std::pair<const char*, GameVersion> variantRows[] = {{"tapSpeedRow", GameVersion::Version3},
                                                               {"ballSpeedRow", GameVersion::Version2}};
    // Say ball speed is at -440, tap speed at -610, and neither is shown. Tap speed first measures
    // 170 to the ball speed row, then ball speed measures to the row above it, and the panel loses
    // both steps. The other way round, tap speed would have moved up to -440, level with the
    // hidden ball speed row, which is measured too and would give a distance of 0.
    for (const auto& [role, version] : variantRows) {
        GameObject* row = hud.Node(role);
        if (!row) continue;
        row->SetActive(GameManager::gameVersion == version);
        if (!row->activeSelf()) CloseUp(row);
    }
    // This button is hidden without closing up, so its place stays empty in the other variants.
    if (GameObject* x2 = hud.Node("x2SpeedButton"))
        x2->SetActive(GameManager::gameVersion == GameVersion::Version2 ||
                      GameManager::gameVersion == GameVersion::Version3);
    if (GameObject* sheet = hud.Node("upgradePanel")) {
        auto* texts = sheet->AddComponent<UpgradePanelTexts>();
        using Effect = UpgradePanelTexts::Effect;
        // A row joins an upgrade with its button, its price and detail texts, its effect table and
        // the unit the effect is shown in. The table must be the one given to the same upgrade
        // above, or the panel would announce values that the upgrade does not apply. Rows are
        // added for hidden variants as well.
        texts->rows.push_back({inheritIncome, hud.ButtonOf("inheritIncomeButton"), hud.TextOf("inheritIncomePrice"),
                               hud.TextOf("inheritIncomeDetail"), level.effects.inheritIncome, Effect::Percent});
        texts->rows.push_back({offline, hud.ButtonOf("offlineButton"), hud.TextOf("offlinePrice"),
                               hud.TextOf("offlineDetail"), level.effects.offline, Effect::GoldPerHour});
        texts->rows.push_back({ballSpeed, hud.ButtonOf("ballSpeedButton"), hud.TextOf("ballSpeedPrice"),
                               hud.TextOf("ballSpeedDetail"), level.effects.ballSpeed, Effect::Speed});
        texts->rows.push_back({tapSpeed, hud.ButtonOf("tapSpeedButton"), hud.TextOf("tapSpeedPrice"),
                               hud.TextOf("tapSpeedDetail"), level.effects.tapSpeed, Effect::Speed});
    }

    // Buttons.
    Bind(hud.ButtonOf("shapeButton"), spawn, &ObjectSpawn::SpawnClick);
    Bind(hud.ButtonOf("shapeFree"), spawn, &ObjectSpawn::ADSUpgrade);
    Bind(hud.ButtonOf("ballButton"), addBall, &AddBall::BallSpawn);
    Bind(hud.ButtonOf("ballFree"), addBall, &AddBall::ADSUpgrade);
    Bind(hud.ButtonOf("incomeButton"), static_cast<Income*>(income), &Income::Upgrade);
    Bind(hud.ButtonOf("incomeFree"), income, &Income::ADSUpgrade);
    Bind(hud.ButtonOf("nextLevelButton"), gm, &GameManager::NextLevel);
    Bind(hud.ButtonOf("previousLevelButton"), gm, &GameManager::PreviousLevel);
    Bind(hud.ButtonOf("mapButton"), ui, &UIManager::OpenMapPanel);
    Bind(hud.ButtonOf("achievementsButton"), ui, &UIManager::OpenAchievementPanel);
    Bind(hud.ButtonOf("mapCloseButton"), ui, &UIManager::OpenGameplayPanel);
    Bind(hud.ButtonOf("achievementCloseButton"), ui, &UIManager::OpenGameplayPanel);
    Bind(hud.ButtonOf("upgradesButton"), ui, &UIManager::OpenUpgradePanel);
    Bind(hud.ButtonOf("upgradeCloseButton"), ui, &UIManager::CloseUpgradePanel);
    Bind(hud.ButtonOf("inheritIncomeButton"), static_cast<InheritIncomeUpgrade*>(inheritIncome),
         &InheritIncomeUpgrade::Upgrade);
    Bind(hud.ButtonOf("inheritIncomeFree"), static_cast<InheritIncomeUpgrade*>(inheritIncome),
         &InheritIncomeUpgrade::AdsUpgrade);
    Bind(hud.ButtonOf("x2IncomeButton"), inheritIncome, &InheritIncomeUpgrade::RewardedIncomeClick);
    Bind(hud.ButtonOf("offlineButton"), static_cast<OfflineProgressUpgrade*>(offline),
         &OfflineProgressUpgrade::Upgrade);
    Bind(hud.ButtonOf("offlineFree"), static_cast<OfflineProgressUpgrade*>(offline),
         &OfflineProgressUpgrade::AdsUpgrade);
    Bind(hud.ButtonOf("offlineCollectButton"), offline, &OfflineProgressUpgrade::Collect);
    {
        // Doubling the prize is paid for with a rewarded advertisement.
        Ref<OfflineProgressUpgrade> off = offline;
        // The inner callback holds a Ref because the advertisement may report back after the
        // upgrade is gone with its level. Both tests are needed: an advertisement that was not
        // earned leaves the prize waiting, and a lost upgrade has nothing to collect.
        OnClick(hud.ButtonOf("offlineDoubleButton"), [off] {
            Ads::Get().ShowRewarded([off](bool earned) {
                if (earned && off) off->AdsCollect();
            });
        });
    }
    Bind(hud.ButtonOf("ballSpeedButton"), static_cast<BallSpeedUpgrade*>(ballSpeed), &BallSpeedUpgrade::Upgrade);
    Bind(hud.ButtonOf("ballSpeedFree"), static_cast<BallSpeedUpgrade*>(ballSpeed), &BallSpeedUpgrade::AdsUpgrade);
    Bind(hud.ButtonOf("tapSpeedButton"), static_cast<TapSpeed*>(tapSpeed), &TapSpeed::Upgrade);
    Bind(hud.ButtonOf("x2SpeedButton"), speedBoost, &GameSpeedReward::RewardSpeedClick);
    Bind(hud.ButtonOf("interstitialButton"), interstitial, &IntAdsOpen::IntAdsButton);
    // The component was created with the hub, before the HUD. The button starts hidden and the
    // component holds it to show it later.
    interstitial->intAdsButton = hud.Node("interstitialButton");
    if (GameObject* b = hud.Node("interstitialButton")) b->SetActive(false);
    keep->keepShapePanel = hud.Node("keepShapePanel");
    keep->keepShapeImage = hud.ImageOf("keepShapeImage");
    Bind(hud.ButtonOf("keepShapeKeepButton"), keep, &KeepShapeManager::KeepShape);
    Bind(hud.ButtonOf("keepShapeCloseButton"), keep, &KeepShapeManager::ClosePanel);

    // Options and the rate prompt live on objects of their own, which run while the panels
    // are hidden.
    GameObject* settings = GameObject::Create("Settings");
    auto* options = settings->AddComponent<Options>();
    options->optionPanel = hud.Node("optionsPanel");
    options->soundToggle = hud.ImageOf("soundToggle");
    options->soundHandle = hud.RectOf("soundHandle");
    options->musicToggle = hud.ImageOf("musicToggle");
    options->musicHandle = hud.RectOf("musicHandle");
    options->vibrationToggle = hud.ImageOf("vibrationToggle");
    options->vibrationHandle = hud.RectOf("vibrationHandle");
    options->musicSource = music;
    // The "on" colour is read from the sound switch as the HUD data painted it, so it has to be
    // taken before Options recolours anything. This one colour serves all three switches.
    if (Image* on = hud.ImageOf("soundToggle")) options->togleBaseColor = on->color();
    // Off reads at a glance: a dark track under the white knob, against the bright on colour.
    options->togleOffColor = {0.16f, 0.18f, 0.26f, 1};
    Bind(hud.ButtonOf("optionsButton"), options, &Options::OpenOptions);
    Bind(hud.ButtonOf("optionsCloseButton"), options, &Options::CloseOptions);
    Bind(hud.ButtonOf("soundToggle"), options, &Options::ChangeSound);
    Bind(hud.ButtonOf("musicToggle"), options, &Options::ChangeMusic);
    Bind(hud.ButtonOf("vibrationToggle"), options, &Options::ChangeVibration);
    auto* rate = settings->AddComponent<RateUsPopup>();
    rate->rateUsPanel = hud.Node("ratePanel");
    rate->cooldownTime = level.timers.ratePrompt;
    Bind(hud.ButtonOf("rateButton"), rate, &RateUsPopup::RateUs);
    Bind(hud.ButtonOf("rateLaterButton"), rate, &RateUsPopup::Later);

    // The back key closes the panel on top through its own close button.
    auto* closer = settings->AddComponent<PanelCloser>();
    // The first entry spells out std::pair so that the type of the whole list can be deduced. A
    // panel the HUD lacks is left out; a panel without a close button is listed with a null one,
    // since the test of the name's first character guards the lookup.
    for (auto [panel, close] : {std::pair{"optionsPanel", "optionsCloseButton"},
                                {"mapPanel", "mapCloseButton"},
                                {"achievementPanel", "achievementCloseButton"},
                                {"upgradePanel", "upgradeCloseButton"},
                                {"ratePanel", "rateLaterButton"},
                                {"keepShapePanel", "keepShapeCloseButton"},
                                {"offlinePanel", ""}})
        if (GameObject* g = hud.Node(panel)) closer->panels.push_back({g, *close ? hud.ButtonOf(close) : nullptr});

    // The level map.
    GameObject* mapObject = GameObject::Create("Level map");
    auto* map = mapObject->AddComponent<LevelMapManager>();
    // The map opens the levels the player has unlocked; the scene opens only the first, which
    // every player has (no level is stored as unlocked before the first purchase).
    auto* locks = mapObject->AddComponent<LevelMapLocks>();
    // Indexing the map with a missing role creates an empty list, so the loop then does nothing.
    // The nodes come in level order, and entry i of levelBtns and of the lock rows is level i + 1.
    for (GameObject* b : hud.roles["levelButton"]) {
        auto* button = b->GetComponent<Button>();
        // The list is empty on the first pass alone, so level 1 becomes interactable and the
        // others do not. This line must therefore stay ahead of the emplace_back. A node without a
        // Button is still added, as null, to keep later indices in step.
        if (button) button->SetInteractable(map->levelBtns.empty());
        map->levelBtns.emplace_back(button);
        // Children are found by name, and one that is absent gives nullptr, which LevelMapLocks
        // skips.
        auto child = [b](const char* name) {
            Transform* t = b->transform()->Find(name);
            return t ? t->gameObject() : nullptr;
        };
        Text* label = b->GetComponentInChildren<Text>(true);
        // The label's text is taken now, while it is still the plain name. LevelMapLocks rebuilds
        // the label from this copy on each refresh, so a price never piles up on an earlier one.
        locks->rows.push_back(
            {button, child("Lock"), {child("StarLeft"), child("StarRight")}, label, label ? label->text() : ""});
    }
    Bind(hud.ButtonOf("mapPlayButton"), map, &LevelMapManager::StartLevel);

    // Achievements: the manager and its listeners, the panel with its row template, the markers.
    GameObject* achievements = GameObject::Create("Achievements");
    auto* manager = achievements->AddComponent<AchievementManager>();
    for (int i = 0; i < AchievementManager::kIconCount; ++i) {
        const auto& icons = data.hud.shapeIcons;
        // The first 14 entries use the shape icons, repeating the last one when there are too few:
        // with 10 icons, i = 12 takes icon 9. The empty case is tested first because size() - 1
        // would wrap round. Entries 14 to 22 are "ball", the rest "coin".
        if (i < 14)
            manager->achievementIcons.push_back(icons.empty() ? "circle"
                                                              : icons[std::min<std::size_t>(i, icons.size() - 1)]);
        else
            manager->achievementIcons.push_back(i < 23 ? "ball" : "coin");
    }
    // Index i ties marker i to its two pictures and its cup, so the nodes of these roles must
    // appear in the HUD data in the same order. A missing marker skips its cup too.
    for (std::size_t i = 0; i < 2; ++i) {
        GameObject* marker = hud.Node("achievementMarker", i);
        if (!marker) continue;
        auto* cup = marker->AddComponent<AchievementCupAnimation>();
        cup->menuInfo = hud.Node("achievementMenuInfo", i);
        cup->cupInfo = hud.Node("achievementCupInfo", i);
        manager->achievementCupAnimations.emplace_back(cup);
        if (GameObject* c = hud.Node("achievementCup", i)) manager->achievementCups.emplace_back(c);
    }
    if (GameObject* panelObject = hud.Node("achievementPanel")) {
        auto* panel = panelObject->AddComponent<AchievementPanel>();
        panel->contentContainer = hud.Node("achievementContent");
        if (GameObject* content = hud.Node("achievementContent")) {
            auto* stack = content->AddComponent<StackLayout>();
            stack->step = data.hud.achievementRowStep;
            // Half a step puts the first row's middle half a row below the top: a step of -170
            // starts the rows at y = -85, then -255, -425 and so on.
            stack->first = {0, data.hud.achievementRowStep.y / 2};
            // Looked up inside the content's branch because scrolling needs a rectangle to move.
            // The mask cuts off rows that reach past the window.
            if (GameObject* viewport = hud.Node("achievementViewport")) {
                viewport->AddComponent<RectMask>();
                auto* scroll = viewport->AddComponent<ScrollRect>();
                scroll->content = content->GetComponent<RectTransform>();
                panel->scrollRect = scroll;
            }
        }
        if (GameObject* row = hud.Node("achievementRow")) {
            auto* item = row->AddComponent<AchievementPanelItem>();
            // The four lists are indexed together, 0 for the look before the reward and 1 for the
            // look after it. Missing nodes are added as null so that the lists keep the same
            // length.
            for (std::size_t i = 0; i < 2; ++i) {
                item->achievementPanels.emplace_back(hud.Node("achievementLook", i));
                item->titleTexts.emplace_back(hud.TextOf("achievementTitle", i));
                item->achievementIcons.emplace_back(hud.ImageOf("achievementIcon", i));
                item->goldEarnedTexts.emplace_back(hud.TextOf("achievementReward", i));
            }
            item->claimButton = hud.ButtonOf("achievementClaim");
            item->btnBgs = {"button", "panel"};
            // The panel keeps the component on the template row, not the row object, so its copies
            // start with the references set above.
            panel->panelItemTemplate = item;
        }
        manager->achievementPanel = panel;
    }
    achievements->AddComponent<AchievementReciverShape>();
    achievements->AddComponent<AchievementReciverAddBall>();
    achievements->AddComponent<AchievementReciverCash>();
    achievements->AddComponent<AchievementReciverLevel>();

    // The bonus balloon: a copy of the template with one hidden picture per shape level.
    if (GameObject* spawner = hud.Node("balloonSpawner")) {
        auto* balloons = spawner->AddComponent<BonusShapeSpawner>();
        balloons->objectSpawn = spawn;
        balloons->cooldownTime = level.timers.balloon;
        if (GameObject* balloon = hud.Node("balloon")) {
            // The balloon is itself a template, so what is added to it must be made with
            // CreateTemplate too; Create would put the pictures into the scene.
            GameObject* pictures = GameObject::CreateTemplate("Pictures");
            pictures->AddComponent<RectTransform>()->Stretch();
            pictures->transform()->SetParent(balloon->transform(), false);
            // As the first child the pictures have a fixed index, whatever children the HUD data
            // gave the balloon.
            pictures->transform()->SetSiblingIndex(0);
            // Child i belongs to shape level i + 1, so none may be skipped. All are hidden, and
            // one has to be switched on in the copy.
            for (std::size_t i = 0; i < shapes.size(); ++i) {
                GameObject* p = GameObject::CreateTemplate("Shape " + std::to_string(i + 1));
                p->transform()->SetParent(pictures->transform(), false);
                auto* r = p->AddComponent<RectTransform>();
                r->SetSizeDelta({110, 110});
                auto* image = p->AddComponent<Image>();
                // Levels beyond the icon list fall back to a circle, which the shape's own colour
                // still tells apart. The colour is read by the same index, so the shape data needs
                // an entry for each template.
                image->sprite = i < data.hud.shapeIcons.size() ? data.hud.shapeIcons[i] : "circle";
                image->SetColor(data.shapes.shapes[i].color);
                // Taps have to reach the balloon's button and not stop at the picture over it.
                image->raycastTarget = false;
                p->SetActive(false);
            }
            balloon->AddComponent<RewardBalloon>();
            balloon->AddComponent<BalloonButton>();
            balloons->shapeBalloonTemplate = balloon;
        }
    }

    // The tutorial: its on-screen pointer is its own object's two children.
    if (GameObject* pointer = hud.Node("tutorialPointer")) {
        auto* tutorial = pointer->AddComponent<Tutorial>();
        tutorial->pipeManager = pipe;
        // The hand lives in the world, apart from the on-screen pointer, and is created hidden.
        // Build keeps no other reference to it.
        tutorial->_hand = TutorialHand();
        tutorial->spawnButton = hud.ButtonOf("shapeButton");
        tutorial->sockets.assign(order.begin(), order.end());
        // A board of 6 by 7 has entries 0 to 41, so entry 41 is just the last one. On a smaller
        // board a target past the end is left out, and targetTransforms is then shorter than two.
        for (int target : {Tutorial::kFirstTarget, Tutorial::kSecondTarget}) {
            if (target >= static_cast<int>(order.size())) continue;
            Vector3 at = order[static_cast<std::size_t>(target)]->transform()->position();
            // The target takes the socket's x and y but a fixed depth behind the balls' plane,
            // which the forward offsets in TutorialHand make up for.
            at.z = 0.905f;
            tutorial->targetTransforms.emplace_back(At("Tutorial target", at)->transform());
        }
        tutorial->TutorialBanner = hud.Node("tutorialBanner");
        tutorial->TutorialNumber = hud.TextOf("tutorialNumber");
        tutorial->TutorialSequance = hud.TextOf("tutorialInstruction");
    }

    // Panels that cover the board keep the drag input off it while they are shown.
    for (const char* role : {"mapPanel", "achievementPanel", "upgradePanel", "optionsPanel", "ratePanel",
                             "offlinePanel", "keepShapePanel"})
        if (GameObject* g = hud.Node(role)) gate->coveringPanels.emplace_back(g);
}

}  // namespace rg
