/*
 * Builds the demo board entirely in code: camera, rules object, board, return pipe, shapes, balls
 * and HUD. Small helpers create the meshes and UI rectangles, and BuildHud stores the widgets in
 * DemoGame, which later writes to them. DemoGame also calls the Make functions during play, so
 * they work without Build's local state. CellPosition defines the grid that shapes, sockets and
 * starting balls share, and DemoGame::CellAt reverses it. The view looks along positive z, so a
 * smaller z is nearer the viewer.
 */
#include "app/window/demo/DemoScene.h"

#include <cmath>

#include "app/window/demo/DemoBall.h"
#include "app/window/demo/DemoFloatingText.h"
#include "app/window/demo/DemoGame.h"
#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioSource.h"
#include "platform/camera/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rg {

namespace {

// Height of the board's centre. Cells, ball limits, plate and pipe follow it, but the camera does
// not.
constexpr float kBoardY = 0.55f;
// Centre line of the upright pipe. It does not follow kColumns or kCell, so a wider board needs it
// moved by hand.
constexpr float kPipeX = 3.98f;

// Emission is a share of the material's own colour: 0.12 on {1, 0.45, 0.45} glows with {0.12,
// 0.054, 0.054}. At 0 the material stays non-emissive.
Material Mat(Color c, float emission = 0) {
    Material m;
    m.color = c;
    if (emission > 0) {
        m.emissive = true;
        m.emissionColor = {c.r * emission, c.g * emission, c.b * emission, 1};
    }
    return m;
}

// Alpha is kept, so darkening does not change transparency.
Color Darker(Color c, float k) {
    return {c.r * k, c.g * k, c.b * k, c.a};
}

GameObject* Mesh(GameObject* parent, const char* name, MeshShape shape, Material m, Vector3 localPos,
                 Vector3 euler = {}) {
    GameObject* g = GameObject::Create(name);
    // The position and angles are set after this, so they are relative to the parent; without a
    // parent they are world values.
    if (parent) g->transform()->SetParent(parent->transform(), false);
    g->transform()->SetLocalPosition(localPos);
    g->transform()->SetLocalEulerAngles(euler);
    g->AddComponent<MeshRenderer>(shape, std::move(m));
    return g;
}

GameObject* Pin(GameObject* parent, Vector3 localPos) {
    // The quarter turn about x lays the cylinder along z, so the pin points out of the board at
    // the viewer.
    return Mesh(parent, "Pin", MeshShape::Cylinder(0.065f, 0.5f), Mat({0.9f, 0.91f, 0.96f, 1}, 0.05f), localPos,
                {90, 0, 0});
}

// A UI rectangle under a parent.
GameObject* Ui(GameObject* parent, const char* name, Vector2 anchorMin, Vector2 anchorMax, Vector2 pivot, Vector2 pos,
               Vector2 size) {
    GameObject* g = GameObject::Create(name);
    if (parent) g->transform()->SetParent(parent->transform(), false);
    auto* rt = g->AddComponent<RectTransform>();
    rt->SetAnchors(anchorMin, anchorMax);
    rt->SetPivot(pivot);
    rt->SetAnchoredPosition(pos);
    // The size is added to the span between the anchors. With equal anchors it is the whole size;
    // the top bar spans the full width, so its -56 leaves a margin of 28 on either side.
    rt->SetSizeDelta(size);
    return g;
}

GameObject* Centered(GameObject* parent, const char* name, Vector2 pos, Vector2 size) {
    return Ui(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
}

// With zero offsets the rectangle covers its parent and follows its size.
GameObject* Stretched(GameObject* parent, const char* name) {
    return Ui(parent, name, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
}

Image* AddImage(GameObject* g, const char* sprite, Color c) {
    auto* img = g->AddComponent<Image>();
    img->sprite = sprite;
    img->SetColor(c);
    return img;
}

Text* AddText(GameObject* g, const std::string& s, int size, bool bold, Color c,
              TextAnchor anchor = TextAnchor::MiddleCenter) {
    auto* t = g->AddComponent<Text>();
    t->SetText(s);
    t->fontSize = size;
    t->bold = bold;
    t->SetColor(c);
    t->alignment = anchor;
    return t;
}

// R accepts actions with any return type, such as CloseTopPanel, whose bool is dropped on a click.
template <class R>
Button* AddButton(GameObject* g, Ref<DemoGame> game, R (DemoGame::*action)()) {
    auto* b = g->AddComponent<Button>();
    // The listener keeps a Ref, so a click after the game object is gone does nothing.
    b->onClick.AddListener([game, action] {
        if (DemoGame* d = game.get()) (d->*action)();
    });
    return b;
}

// A purchase button: title, icon and price.
Button* PurchaseButton(GameObject* canvas, float x, const char* title, const char* icon, Color color,
                       Ref<DemoGame> game, void (DemoGame::*action)(), Ref<Text>& priceText) {
    // x is the offset from the bottom centre. At a width of 330, the offsets -350, 0 and 350 leave
    // gaps of 20.
    GameObject* g = Ui(canvas, title, {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {x, 40}, {330, 236});
    AddImage(g, "button", color);
    Button* b = AddButton(g, game, action);
    AddText(Centered(g, "Title", {0, 72}, {310, 60}), title, 44, true, {1, 1, 1, 1});
    GameObject* ic = Centered(g, "Icon", {0, 6}, {64, 64});
    AddImage(ic, icon, {1, 1, 1, 0.92f});
    // Turned by 45 degrees, a 64 unit square would span about 90 from corner to corner; 52 keeps
    // it near 74.
    if (std::string(icon) == "diamond") {
        ic->GetComponent<RectTransform>()->SetSizeDelta({52, 52});
        ic->transform()->SetLocalEulerAngles({0, 0, 45});
    }
    // Writes straight into the game's own Ref. The label stays empty until the first Refresh fills
    // in the price.
    priceText = AddText(Centered(g, "Price", {0, -66}, {310, 70}), "", 54, true, {1.0f, 0.95f, 0.72f, 1});
    return b;
}

// Needs a live DemoGame, whose widget Refs it fills as it goes. Positions and sizes are in units
// of the 1080 by 1920 reference layout, and later siblings are meant to lie over earlier ones,
// which is why the bonus panel is built last.
void BuildHud(DemoGame* game) {
    Ref<DemoGame> ref(game);
    GameObject* canvasObj = GameObject::Create("HUD");
    auto* canvas = canvasObj->AddComponent<Canvas>();
    canvas->referenceResolution = {1080, 1920};
    canvas->matchWidthOrHeight = 0.5f;

    // The top bar: coin, gold, income and the bonus button.
    GameObject* bar = Ui(canvasObj, "Top bar", {0, 1}, {1, 1}, {0.5f, 1}, {0, -28}, {-56, 210});
    AddImage(bar, "panel", {0.06f, 0.08f, 0.17f, 0.78f});
    GameObject* coin = Ui(bar, "Coin", {0, 0.5f}, {0, 0.5f}, {0.5f, 0.5f}, {100, 8}, {124, 124});
    AddImage(coin, "coin", {1.0f, 0.76f, 0.18f, 1});
    AddText(Stretched(coin, "Sign"), "$", 78, true, {0.55f, 0.32f, 0.02f, 1});
    game->coin = coin->transform();
    game->goldText = AddText(Ui(bar, "Gold", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {186, 24}, {560, 110}), "", 96, true,
                             {1.0f, 0.84f, 0.28f, 1}, TextAnchor::MiddleLeft);
    game->incomeText = AddText(Ui(bar, "Income", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {190, -54}, {520, 56}), "", 40, false,
                               {0.72f, 0.82f, 1.0f, 1}, TextAnchor::MiddleLeft);
    GameObject* bonus = Ui(bar, "Bonus", {1, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-110, 0}, {150, 150});
    auto* ring = AddImage(bonus, "circle", {1, 1, 1, 0.9f});
    ring->type = Image::Type::Filled;
    ring->fillMethod = Image::FillMethod::Radial360;
    game->bonusRing = ring;
    // The ring reaches 11 units beyond the 128 wide face. Since it takes no raycasts, a press on
    // that rim does not open the bonus.
    ring->raycastTarget = false;
    GameObject* bonusFace = Centered(bonus, "Face", {0, 0}, {128, 128});
    AddImage(bonusFace, "circle", {0.93f, 0.36f, 0.52f, 1});
    game->bonusButton = AddButton(bonusFace, ref, &DemoGame::OpenBonus);
    AddText(Centered(bonusFace, "Star", {0, 14}, {120, 70}), "\u2605", 58, true, {1, 1, 1, 1});
    AddText(Centered(bonusFace, "Label", {0, -34}, {120, 40}), "Bonus", 26, true, {1, 1, 1, 1});

    // The next-level card above the buttons.
    GameObject* card = Ui(canvasObj, "Next level", {0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {0, 306}, {1024, 168});
    AddImage(card, "panel", {0.06f, 0.08f, 0.17f, 0.74f});
    game->levelText = AddText(Ui(card, "Level", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 40}, {560, 56}), "", 38, true,
                              {0.72f, 0.82f, 1.0f, 1}, TextAnchor::MiddleLeft);
    game->nextLevelText = AddText(Ui(card, "Price", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, -12}, {420, 60}), "", 50,
                                  true, {1.0f, 0.84f, 0.28f, 1}, TextAnchor::MiddleLeft);
    GameObject* track = Ui(card, "Progress", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, -58}, {640, 26});
    AddImage(track, "bar", {0, 0, 0, 0.45f});
    auto* fill = AddImage(Stretched(track, "Fill"), "bar", {0.36f, 0.88f, 0.54f, 1});
    // The bar is stretched over the whole track and cut to gold divided by the next level's price,
    // so its rectangle never needs resizing.
    fill->type = Image::Type::Filled;
    fill->fillMethod = Image::FillMethod::Horizontal;
    game->levelProgress = fill;
    GameObject* unlock = Ui(card, "Unlock", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-26, 0}, {260, 116});
    AddImage(unlock, "button", {1.0f, 0.72f, 0.2f, 1});
    game->unlockButton = AddButton(unlock, ref, &DemoGame::Unlock);
    AddText(Stretched(unlock, "Label"), "Unlock", 46, true, {0.32f, 0.17f, 0.02f, 1});

    // Three purchase buttons.
    game->ballButton = PurchaseButton(canvasObj, -350, "Add Ball", "circle", {0.28f, 0.7f, 0.42f, 1}, ref,
                                      &DemoGame::BuyBall, game->ballPriceText);
    game->shapeButton = PurchaseButton(canvasObj, 0, "Add Shape", "square", {0.27f, 0.52f, 0.92f, 1}, ref,
                                       &DemoGame::BuyShape, game->shapePriceText);
    game->mergeButton = PurchaseButton(canvasObj, 350, "Merge", "diamond", {0.62f, 0.4f, 0.86f, 1}, ref,
                                       &DemoGame::Merge, game->mergePriceText);

    // The bonus panel, over everything, hidden until the bonus button opens it.
    GameObject* panel = Stretched(canvasObj, "Bonus panel");
    // Covers the whole screen to dim the game, and is left open to raycasts so that presses do not
    // reach the buttons behind it.
    AddImage(panel, "", {0.01f, 0.02f, 0.06f, 0.6f});
    // OpenBonus fades the panel through this group; without it the panel would appear at once.
    panel->AddComponent<CanvasGroup>();
    GameObject* box = Centered(panel, "Box", {0, 60}, {860, 780});
    AddImage(box, "panel", {0.12f, 0.14f, 0.28f, 0.98f});
    AddText(Centered(box, "Title", {0, 280}, {800, 100}), "Daily bonus", 72, true, {1.0f, 0.84f, 0.28f, 1});
    AddText(Centered(box, "Star", {0, 120}, {200, 180}), "\u2605", 150, true, {1.0f, 0.78f, 0.25f, 1});
    AddText(Centered(box, "Offer", {0, -40}, {800, 130}), "Watch a short video\nand get $500 now", 44, false,
            {0.92f, 0.94f, 1, 1});
    GameObject* watch = Centered(box, "Watch", {0, -200}, {520, 120});
    AddImage(watch, "button", {0.28f, 0.7f, 0.42f, 1});
    AddButton(watch, ref, &DemoGame::WatchAd);
    AddText(Stretched(watch, "Label"), "\u25B6  Watch", 48, true, {1, 1, 1, 1});
    GameObject* later = Centered(box, "Later", {0, -322}, {300, 80});
    AddButton(later, ref, &DemoGame::CloseTopPanel);
    // Almost invisible, yet it gives the text-only button a surface that can take presses.
    AddImage(later, "", {1, 1, 1, 0.001f});
    AddText(Stretched(later, "Label"), "Later (Esc)", 36, false, {0.7f, 0.74f, 0.86f, 1});
    // Being inactive is the closed state that OpenBonus and CloseTopPanel test.
    panel->SetActive(false);
    game->bonusPanel = panel;
}

}  // namespace

// Cells count row by row from the upper left, with the grid centred on x 0 and kBoardY. In a grid
// six columns wide, column 0 would lie at -2.5 kCell. The division must stay in floating point, or
// an even column count would shift the grid by half a cell. The cell number is not checked.
Vector3 DemoScene::CellPosition(int cell) {
    int col = cell % kColumns, row = cell / kColumns;
    return {(col - (kColumns - 1) / 2.0f) * kCell, kBoardY + ((kRows - 1) / 2.0f - row) * kCell, 0};
}

// Gives 1, 3, 7 and 18 for levels 1 to 4, so a merged shape pays more per visit than its two parts
// together: 3 against 1 + 1, 7 against 3 + 3.
double DemoScene::ValueOf(int level) {
    return std::round(std::pow(2.6, level - 1));
}

Color DemoScene::ColorOf(int level) {
    static const Color palette[] = {{0.96f, 0.46f, 0.42f, 1}, {0.22f, 0.74f, 0.68f, 1}, {0.98f, 0.76f, 0.26f, 1},
                                    {0.62f, 0.46f, 0.92f, 1}, {0.32f, 0.62f, 0.98f, 1}, {0.95f, 0.45f, 0.7f, 1},
                                    {0.6f, 0.85f, 0.35f, 1},  {0.98f, 0.58f, 0.24f, 1}, {0.55f, 0.8f, 0.95f, 1}};
    // Nine colours repeat, so level 10 looks up entry 99 % 9 = 0, like level 1. Adding 90, a
    // multiple of 9, keeps the index from going negative for levels down to -89.
    return palette[(level - 1 + 90) % 9];
}

// The form repeats every 5 levels and the colour every 9, so level 6 has level 1's block in
// another colour. The caller must enter the result in the game's shapes and levels, or balls will
// roll over it without earning.
GameObject* DemoScene::MakeShape(int level, Vector3 position) {
    Color c = ColorOf(level);
    GameObject* shape = GameObject::Create("Shape " + std::to_string(level));
    shape->transform()->SetPosition(position);
    const float s = 0.92f, depth = 0.42f;
    switch ((level - 1) % 5) {
        case 0:
            Mesh(shape, "Block", MeshShape::Box({s, s, depth}), Mat(c), {});
            // The block's front lies at z -0.21 and the pin runs from -0.05 to -0.55, so 0.34 of
            // it sticks out.
            Pin(shape, {0, 0, -0.3f});
            break;
        case 1:
            // Spans z 0.09 to 0.21, which puts its back level with that of the 0.42 deep part in
            // front.
            Mesh(shape, "Plate", MeshShape::Box({s, s, 0.12f}), Mat(Darker(c, 0.6f)), {0, 0, 0.15f});
            Mesh(shape, "Ramp", MeshShape::TriangularPrism({-s / 2, -s / 2}, {s / 2, -s / 2}, {-s / 2, s / 2}, depth),
                 Mat(c), {});
            // The ramp fills the lower left half of the plate, so the pin moves down and left to
            // stand on it.
            Pin(shape, {-0.22f, -0.22f, -0.3f});
            break;
        case 2:
            Mesh(shape, "Plate", MeshShape::Box({s, s, 0.12f}), Mat(Darker(c, 0.6f)), {0, 0, 0.15f});
            Mesh(shape, "Bumper", MeshShape::Cylinder(0.42f, depth), Mat(c), {}, {90, 0, 0});
            Pin(shape, {0, 0, -0.3f});
            break;
        case 3:
            Mesh(shape, "Plate", MeshShape::Box({s, s, 0.14f}), Mat(Darker(c, 0.55f)), {0, 0, 0.12f});
            // The bend is centred on the plate's lower left corner with radius s / 2, so its ends
            // meet the middles of the bottom and left edges.
            Mesh(shape, "Track", MeshShape::PipeBend(0.17f, 0.1f, s / 2, 90), Mat(c), {-s / 2, -s / 2, -0.08f});
            Pin(shape, {0.22f, -0.22f, -0.25f});
            break;
        default:
            Mesh(shape, "Block", MeshShape::Box({s, s, depth}), Mat(c), {});
            // The three pins run from upper left to lower right, which leaves the badge's corner
            // free.
            for (float k : {-0.25f, 0.0f, 0.25f}) Pin(shape, {k, -k, -0.3f});
            break;
    }
    // The level label: a small badge in the upper right corner, facing the camera.
    GameObject* label = GameObject::Create("Level label");
    // As a child, the label follows the shape's scale tweens and goes away with it.
    label->transform()->SetParent(shape->transform(), false);
    label->transform()->SetLocalPosition({0.3f, 0.3f, -0.32f});
    // Turns the 64 unit canvas into a badge about 0.35 world units wide.
    label->transform()->SetLocalScale({0.0055f, 0.0055f, 0.0055f});
    auto* canvas = label->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    canvas->rectTransform()->SetSizeDelta({64, 64});
    AddImage(Stretched(label, "Badge"), "circle", {0.05f, 0.06f, 0.13f, 0.8f});
    AddText(Stretched(label, "Number"), std::to_string(level), 40, true, {1, 1, 1, 1});
    return shape;
}

// Does not raise ballCount; AddBall and Build do that themselves. The index only picks one of five
// colours, and wraps.
GameObject* DemoScene::MakeBall(Vector3 position, Vector3 velocity, int index, DemoGame* game) {
    static const Color colors[] = {{0.97f, 0.97f, 1.0f, 1},
                                   {1.0f, 0.8f, 0.3f, 1},
                                   {1.0f, 0.45f, 0.45f, 1},
                                   {0.45f, 0.9f, 1.0f, 1},
                                   {0.7f, 1.0f, 0.5f, 1}};
    Color c = colors[index % 5];
    GameObject* ball = Mesh(nullptr, "Ball", MeshShape::Sphere(0.2f), Mat(c, 0.12f), position);
    auto* b = ball->AddComponent<DemoBall>();
    b->velocity = velocity;
    // Limits apply to the ball's centre: the radius of 0.2 plus a gap of 0.05 inside the grid's
    // edge.
    float halfW = kColumns * kCell / 2 - 0.25f, halfH = kRows * kCell / 2 - 0.25f;
    b->minX = -halfW;
    b->maxX = halfW;
    b->minY = kBoardY - halfH;
    b->maxY = kBoardY + halfH;
    b->game = game;
    return ball;
}

void DemoScene::MakeFloatingText(const std::string& text, Vector3 position, Color color) {
    GameObject* g = GameObject::Create("Reward");
    g->transform()->SetPosition(position);
    // The 260 by 90 canvas becomes about 1.7 by 0.6 world units.
    g->transform()->SetLocalScale({0.0065f, 0.0065f, 0.0065f});
    auto* canvas = g->AddComponent<Canvas>();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    canvas->rectTransform()->SetSizeDelta({260, 90});
    // DemoFloatingText fades through this group; without it the text would stay opaque until it is
    // destroyed.
    g->AddComponent<CanvasGroup>();
    g->AddComponent<DemoFloatingText>();
    AddText(Stretched(g, "Text"), text, 64, true, color);
}

void DemoScene::MakeBurst(Vector3 position, Color color, int count, float speed) {
    // Bursts get different seeds, while the sequence of seeds is the same in each run.
    static std::uint32_t seed = 7;
    GameObject* g = GameObject::Create("Burst");
    g->transform()->SetPosition(position);
    auto* ps = g->AddComponent<ParticleSystem>();
    ps->startColor = color;
    ps->burstCount = count;
    ps->startLifetime = 0.8f;
    ps->startSpeed = speed;
    ps->startSize = 0.16f;
    ps->gravity = 0.25f;
    ps->duration = 0.1f;
    ps->randomSeed = seed++;
    // Nothing keeps a pointer to the burst, so it has to remove itself when it ends.
    ps->stopAction = ParticleSystem::StopAction::Destroy;
}

DemoGame* DemoScene::Build(const Options& options) {
    Engine& engine = Engine::Get();
    engine.EnsureActiveScene();
    // Must be matched by EndBatch below, so an early return in between would leave the batch open.
    engine.BeginBatch();

    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->tag = "MainCamera";
    // Looking slightly down at the board, so that the shapes show their tops and pins.
    const float pitch = -12, distance = 14.2f;
    // Stands 14.2 units back along the line of sight from (0, -0.2, 0), at about y -3.15 and z
    // -13.9. Position and angle share the same pitch, so changing it keeps the aim on that point.
    camObj->transform()->SetPosition(
        {0, -0.2f + distance * std::sin(pitch * 3.14159265f / 180), -distance * std::cos(pitch * 3.14159265f / 180)});
    camObj->transform()->SetEulerAngles({pitch, 0, 0});
    auto* cam = camObj->AddComponent<Camera>();
    cam->SetFieldOfView(60);
    cam->backgroundColor = {0.17f, 0.25f, 0.43f, 1};

    GameObject* rules = GameObject::Create("Demo");
    DemoGame* game = rules->AddComponent<DemoGame>();
    // Both lists get their full size before shapes are stored by index below; 0 marks a cell as
    // empty.
    game->shapes.assign(kColumns * kRows, nullptr);
    game->levels.assign(kColumns * kRows, 0);
    auto* sfx = rules->AddComponent<AudioSource>();
    sfx->playOnAwake = false;
    game->sfx = sfx;
    // Without a music clip no second source is made, and the effects still have their own.
    if (const AudioClip* music = AudioClips::Load("music")) {
        auto* source = rules->AddComponent<AudioSource>();
        source->clip = music;
        source->loop = true;
        source->SetVolume(0.3f);
    }

    // The board: a backing plate and one socket per cell.
    const float boardW = kColumns * kCell + 0.5f, boardH = kRows * kCell + 0.5f;
    Mesh(nullptr, "Board", MeshShape::Box({boardW, boardH, 0.3f}), Mat({0.11f, 0.14f, 0.25f, 1}), {0, kBoardY, 0.5f});
    for (int cell = 0; cell < kColumns * kRows; ++cell) {
        Vector3 p = CellPosition(cell);
        // Neighbouring sockets lie 0.12 apart. Their front at z 0.22 stays just behind the shapes'
        // backs at 0.21, and their back sinks 0.03 into the plate.
        Mesh(nullptr, "Socket", MeshShape::Box({kCell - 0.12f, kCell - 0.12f, 0.16f}), Mat({0.2f, 0.24f, 0.38f, 1}),
             {p.x, p.y, 0.3f});
    }

    // The glass return pipe up the right side, bending over the board's top.
    const float bottom = kBoardY - boardH / 2, top = kBoardY + boardH / 2;
    Material glass = Mat({0.65f, 0.85f, 1.0f, 0.32f}, 0.05f);
    Mesh(nullptr, "Pipe", MeshShape::Pipe(0.28f, 0.22f, top - bottom), glass, {kPipeX, (top + bottom) / 2, 0});
    // Placed by its centre of curvature, 0.55 left of the pipe, so the bend starts at the pipe's
    // upper end and finishes 0.55 higher, heading left.
    Mesh(nullptr, "Pipe bend", MeshShape::PipeBend(0.28f, 0.22f, 0.55f, 90), glass, {kPipeX - 0.55f, top, 0});
    // Lies on its side from the end of the bend. Its position is its middle, hence the further
    // 0.7, half of its 1.4 length.
    Mesh(nullptr, "Pipe top", MeshShape::Pipe(0.28f, 0.22f, 1.4f), glass, {kPipeX - 0.55f - 0.7f, top + 0.55f, 0},
         {0, 0, 90});
    GameObject* lift = Mesh(nullptr, "Ball in the pipe", MeshShape::Sphere(0.19f), Mat({1.0f, 0.8f, 0.3f, 1}, 0.15f),
                            {kPipeX, bottom + 1, 0});
    // Reuses the board's ball without setting its game, so it earns nothing and is not in
    // ballCount. Equal x limits and no sideways speed keep it on the pipe's centre line while it
    // travels up and down.
    auto* liftBall = lift->AddComponent<DemoBall>();
    liftBall->velocity = {0, 2.6f, 0};
    liftBall->minX = liftBall->maxX = kPipeX;
    liftBall->minY = bottom + 0.3f;
    liftBall->maxY = top - 0.1f;

    // Sparkles where the pipe lets the balls out.
    GameObject* sparkle = GameObject::Create("Sparkles");
    // The pipe's open end lies at kPipeX - 1.95, just beside this point.
    sparkle->transform()->SetPosition({kPipeX - 1.9f, top + 0.55f, -0.2f});
    auto* ps = sparkle->AddComponent<ParticleSystem>();
    ps->startColor = {1.0f, 0.86f, 0.4f, 0.9f};
    // No burst: the sparkles come from the steady rate alone and loop.
    ps->burstCount = 0;
    ps->emissionRate = 14;
    ps->loop = true;
    ps->startLifetime = 1.3f;
    ps->startSpeed = 0.7f;
    ps->startSize = 0.13f;
    ps->shapeRadius = 0.15f;

    // Shapes and balls.
    static const int few[][2] = {{8, 1},  {9, 2},  {14, 1}, {15, 3}, {16, 4}, {20, 2}, {21, 5},
                                 {22, 1}, {26, 3}, {27, 2}, {28, 6}, {33, 4}, {34, 1}};
    if (options.fullBoard) {
        for (int cell = 0; cell < kColumns * kRows; ++cell) {
            // Levels stay within 1 to 7. Cells 0, 1 and 2 get 1, 6 and 4, and neighbours in a row
            // always differ, since a step of 5 is never a multiple of 7.
            int lvl = 1 + (cell * 5 + (cell / kColumns) * 3) % 7;
            game->shapes[cell] = MakeShape(lvl, CellPosition(cell));
            game->levels[cell] = lvl;
        }
    } else {
        // The cell numbers go unchecked up to 34, so the grid must keep at least 35 cells.
        for (const auto& [cell, lvl] : few) {
            game->shapes[cell] = MakeShape(lvl, CellPosition(cell));
            game->levels[cell] = lvl;
        }
    }
    int balls = options.fullBoard ? 20 : 6;
    for (int i = 0; i < balls; ++i) {
        // Steps by the golden angle, about 137.5 degrees, so successive balls head in well
        // separated directions at the same speed.
        float a = 0.7f + i * 2.39996f;
        Vector3 start = CellPosition((i * 11) % (kColumns * kRows));
        // Brings the balls in front of the blocks: with radius 0.2 their backs are at z -0.25,
        // clear of the faces at -0.21.
        start.z = -0.45f;
        MakeBall(start, {2.4f * std::cos(a), 2.4f * std::sin(a), 0}, i, game);
        // Counted here so that the ball limit and AddBall's angles and colours carry on from the
        // starting balls.
        ++game->ballCount;
    }

    BuildHud(game);
    engine.EndBatch();
    return game;
}

}  // namespace rg
