#include "platform/camera/Camera.h"
#include "platform/ui/RectTransform.h"
#include "tests/platform/ui/UiFixture.h"

namespace rg {
namespace {

using RectTransformTest = testing::UiFixture;

void ExpectRect(Rect r, Rect want, float eps = 1e-3f) {
    EXPECT_NEAR(r.x, want.x, eps);
    EXPECT_NEAR(r.y, want.y, eps);
    EXPECT_NEAR(r.width, want.width, eps);
    EXPECT_NEAR(r.height, want.height, eps);
}

TEST_F(RectTransformTest, CanvasScaleBlendsWidthAndHeight) {
    struct Case {
        int w, h;
        float match, scale;
    };
    const Case cases[] = {
        {1080, 1920, 0.5f, 1},    {540, 960, 0.5f, 0.5f},    {2160, 3840, 0, 2},          {1080, 1080, 0, 1},
        {1080, 1080, 1, 0.5625f}, {1080, 1080, 0.5f, 0.75f}, {1440, 2560, 0.5f, 1.3333f}, {1080, 2400, 1, 1.25f},
    };
    for (const Case& c : cases) {
        Engine::Get().Reset();
        Screen::SetSize(c.w, c.h);
        Canvas* canvas = MakeCanvas();
        canvas->matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-3f) << c.w << "x" << c.h << " match " << c.match;
        // The canvas itself always covers the screen.
        ExpectRect(canvas->rectTransform()->GetScreenRect(), {0, 0, float(c.w), float(c.h)}, 0.05f);
    }
}

TEST_F(RectTransformTest, AnchorsPivotAndPositionPlaceAWidget) {
    Screen::SetSize(540, 960);  // half the reference: one canvas unit is half a pixel
    Canvas* canvas = MakeCanvas();
    GameObject* root = canvas->gameObject();

    // Top-right corner, pivot at its own top-right, 20 left and 30 down of the corner.
    RectTransform* corner = MakeRect(root, "corner", {1, 1}, {200, 100}, {-20, -30});
    corner->SetPivot({1, 1});
    ExpectRect(corner->GetScreenRect(), {430, 895, 100, 50});

    // Stretched along the bottom with 40-unit margins and a fixed height of 300.
    RectTransform* bar = MakeRect(root, "bar", {0, 0}, {-80, 300});
    bar->SetAnchors({0, 0}, {1, 0});
    bar->SetPivot({0.5f, 0});
    ExpectRect(bar->GetScreenRect(), {20, 0, 500, 150});
    ExpectRect(bar->rect(), {-500, 0, 1000, 300});

    // A child centred in the bar, moved up by 100 units.
    RectTransform* child = MakeRect(bar->gameObject(), "child", {0.5f, 0.5f}, {100, 100}, {0, 100});
    ExpectRect(child->GetScreenRect(), {245, 100, 50, 50});

    // The screen point of the child's pivot maps back to its local origin.
    Vector2 local = child->ScreenToLocalPoint(child->LocalToScreenPoint({10, -20}));
    EXPECT_NEAR(local.x, 10, 1e-4f);
    EXPECT_NEAR(local.y, -20, 1e-4f);
}

TEST_F(RectTransformTest, LocalScaleGrowsAWidgetAndItsChildrenAboutThePivot) {
    Canvas* canvas = MakeCanvas();
    RectTransform* box = MakeRect(canvas->gameObject(), "box", {0.5f, 0.5f}, {200, 100});
    RectTransform* inner = MakeRect(box->gameObject(), "inner", {1, 1}, {20, 20});
    box->transform()->SetLocalScale({2, 3, 1});
    ExpectRect(box->GetScreenRect(), {340, 810, 400, 300});
    // The inner square sat centred on the box's top-right corner; both scale with the box.
    ExpectRect(inner->GetScreenRect(), {720, 1080, 40, 60});
    // A negative scale mirrors but keeps the rectangle upright.
    box->transform()->SetLocalScale({-1, 1, 1});
    ExpectRect(inner->GetScreenRect(), {430, 1000, 20, 20});
}

TEST_F(RectTransformTest, LayoutFollowsAScreenOfAnotherShape) {
    Canvas* canvas = MakeCanvas();
    canvas->matchWidthOrHeight = 0;  // fit the width
    RectTransform* top = MakeRect(canvas->gameObject(), "top", {0.5f, 1}, {1080, 200});
    top->SetPivot({0.5f, 1});
    // A wide-screen phone: same width, more height. The top bar keeps hugging the top edge.
    Screen::SetSize(1080, 2400);
    ExpectRect(top->GetScreenRect(), {0, 2200, 1080, 200});
    // A tablet of twice the width: everything twice as large, still at the top.
    Screen::SetSize(2160, 2880);
    ExpectRect(top->GetScreenRect(), {0, 2480, 2160, 400});
}

TEST_F(RectTransformTest, AWorldCanvasStandsInTheScene) {
    GameObject* camObj = GameObject::Create("cam");
    camObj->tag = "MainCamera";
    camObj->transform()->SetPosition({0, 0, -10});
    camObj->AddComponent<Camera>();

    Canvas* canvas = MakeCanvas();
    canvas->renderMode = Canvas::RenderMode::WorldSpace;
    canvas->rectTransform()->SetSizeDelta({200, 100});
    canvas->transform()->SetPosition({1, 2, 0});
    canvas->transform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    RectTransform* label = MakeRect(canvas->gameObject(), "label", {0, 0}, {0, 0});
    label->Stretch();

    Vector3 c[4];
    label->GetWorldCorners(c);
    EXPECT_NEAR(c[0].x, 0, 1e-4f);
    EXPECT_NEAR(c[0].y, 1.5f, 1e-4f);
    EXPECT_NEAR(c[2].x, 2, 1e-4f);
    EXPECT_NEAR(c[2].y, 2.5f, 1e-4f);
    // Its screen rectangle is the projection; the centre lands where the camera puts (1, 2, 0).
    Vector3 centre = Camera::main()->WorldToScreenPoint({1, 2, 0});
    Rect r = label->GetScreenRect();
    EXPECT_NEAR(r.center().x, centre.x, 0.1f);
    EXPECT_NEAR(r.center().y, centre.y, 0.1f);
    EXPECT_GT(r.width, 0);
    // World canvases take no pointer hits.
    label->gameObject()->AddComponent<Image>();
    EXPECT_TRUE(EventSystem::RaycastAll(r.center()).empty());
}

TEST_F(RectTransformTest, GroupAlphaMultipliesDownTheTree) {
    Canvas* canvas = MakeCanvas();
    GameObject* panel = MakePanel(canvas->gameObject(), "panel");
    panel->AddComponent<CanvasGroup>()->SetAlpha(0.5f);
    GameObject* sub = MakePanel(panel, "sub");
    CanvasGroup* subGroup = sub->AddComponent<CanvasGroup>();
    subGroup->SetAlpha(0.5f);
    Image* img = MakeImage(sub, "img", {0.5f, 0.5f}, {10, 10});
    img->SetColor({1, 1, 1, 0.8f});
    EXPECT_FLOAT_EQ(img->EffectiveAlpha(), 0.2f);
    subGroup->ignoreParentGroups = true;
    EXPECT_FLOAT_EQ(img->EffectiveAlpha(), 0.4f);
    subGroup->SetEnabled(false);
    EXPECT_FLOAT_EQ(img->EffectiveAlpha(), 0.4f);
    subGroup->SetAlpha(7);
    EXPECT_FLOAT_EQ(subGroup->alpha(), 1);
}

TEST_F(RectTransformTest, FillAmountIsClamped) {
    Image* img = MakeImage(MakeCanvas()->gameObject(), "bar", {0.5f, 0.5f}, {10, 10});
    const std::pair<float, float> cases[] = {{0.25f, 0.25f}, {-1, 0}, {3, 1}, {std::nanf(""), 0}};
    for (auto [in, want] : cases) {
        img->SetFillAmount(in);
        EXPECT_FLOAT_EQ(img->fillAmount(), want) << in;
    }
}

}  // namespace
}  // namespace rg
