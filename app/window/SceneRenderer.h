#pragma once

#include <string>
#include <vector>

#include "app/window/GlProgram.h"
#include "app/window/MeshCache.h"
#include "app/window/OffscreenBuffer.h"
#include "app/window/PlayfieldColumn.h"
#include "app/window/StillRenderers.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"

namespace rg {

class Camera;
class MeshRenderer;

// Draws the 3D part of a frame: the background gradient and every visible MeshRenderer of
// the loaded scenes, lit by one soft directional light and a sky/ground ambient, with the soft
// shadows that their materials ask for. Each mesh is
// built as finely as its size on the screen needs; spheres are cast per pixel on a cube
// around them (with a perspective camera). Opaque renderers that share a mesh are drawn
// together, one instanced draw per mesh with their transforms and colours in an instance
// buffer; see-through ones one by one, far ones first. Where asked, the opaque renderers that
// keep still are drawn once into a still layer off the screen (OffscreenBuffer), which each
// frame copies onto the screen before the others and the gradient are drawn (StillRenderers
// says which and when): the picture is the same, and a software renderer is spared most of
// its triangles.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // With stillLayer, the renderers that keep still are drawn through the still layer.
    bool Init(bool stillLayer, std::string& error);
    // Clears the drawable and draws the meshes as the camera (if any) sees them, over a calm
    // vertical gradient made from the background colour, top lighter, over the whole
    // drawable: the camera is fitted to the playfield, and the sides of a wider window show
    // the world beside it (the level's backdrop) at the same scale. The gradient goes in after
    // the opaque meshes, only where they left the depth buffer clear, so that its pixels under
    // them are never shaded.
    void Draw(const Camera* camera, Color background, PlayfieldColumn::Area playfield, int drawableWidth,
              int drawableHeight);
    // The same picture drawn without the still layer, leaving the layer and what it knows of
    // the renderers as they were: what the layer's picture is checked against.
    void DrawPlain(const Camera* camera, Color background, PlayfieldColumn::Area playfield, int drawableWidth,
                   int drawableHeight);

    // Renderers drawn in the last frame, those of them the still layer showed, and the draw
    // calls they took; the times the still layer has been drawn.
    int lastDrawn() const { return _drawn; }
    int lastKept() const { return _kept; }
    int lastDrawCalls() const { return _drawCalls; }
    int layerDrawings() const { return _layerDrawings; }

private:
    // What the shaders read of one renderer: model matrix, normal matrix (three columns),
    // colour, emission with the unlit flag in w, for a sphere the eye in its own space, and the
    // gloss. A shadow's instance carries its outline in the emission (see the shadow shader).
    struct Instance {
        float model[16];
        float normal[9];
        float color[4];
        float emission[4];
        float eyeLocal[3];
        float gloss;
    };
    // What a renderer's picture depends on beside the view, compared byte for byte.
    struct Look {
        const MeshCache::Mesh* mesh = nullptr;
        bool sphere = false;
        bool mirrored = false;
        Instance instance{};
        bool operator==(const Look& other) const;
    };
    using Still = StillRenderers<Look>;
    struct Item {
        Look look;
        const MeshRenderer* key;
        float depth;
        // Seen through, it needs a pass for its far side first; a hollow pipe does not: its
        // inner wall shows the far side already.
        bool twoPass = true;
        const Still::Entry* still = nullptr;  // opaque ones
    };
    // A run of instances drawn with one call.
    struct Batch {
        const MeshCache::Mesh* mesh;
        bool sphere;
        bool mirrored;
        bool twoPass;
        std::size_t first, count;
        bool shadow;
    };
    // Gathers the renderers, decides on the still layer and fills the instance buffer; false
    // when there is nothing to draw.
    bool Collect(const Camera& camera, bool viewStill);
    // The opaque items by batch: those of one mesh together, the batches in the order of
    // their nearest item.
    void GroupOpaque();
    bool InLayer(const Item& item) const;
    // Batches for the opaque items in the still layer or for the others, meshes before spheres.
    void AddOpaqueBatches(bool layer);
    void MeshState();
    void DrawBatch(const Batch& batch);
    void DrawOpaque(std::size_t firstBatch, std::size_t lastBatch);
    void DrawBackground(Color base);

    GlProgram _mesh, _sphere, _background, _shadow;
    GlProgram* _using = nullptr;  // the program in use while the meshes are drawn
    GLuint _emptyVao = 0, _vao = 0, _instanceBuffer = 0;
    std::size_t _instanceCapacity = 0;
    MeshCache _cache;
    std::vector<Item> _opaque, _transparent;
    std::vector<Instance> _shadows;
    std::vector<Instance> _instances;
    std::vector<bool> _taken;
    std::vector<std::size_t> _grouped, _groupEnds;  // _opaque's indices by batch, and where each batch ends
    // The still layer's renderers in the order they are drawn in: this frame's, and when the
    // layer was drawn.
    std::vector<const MeshRenderer*> _layerOrder, _drawnOrder;
    std::vector<Batch> _batches;
    // The batches: the still layer's opaque ones (when it is drawn in this frame), the other
    // opaque ones, then the shadows and the see-through ones.
    std::size_t _layerBatches = 0, _opaqueBatches = 0;
    Still _still;
    Still::Layer _layer = Still::Layer::None;
    OffscreenBuffer _layerBuffer;
    // The layer takes 8 bytes a pixel: up to a million pixels (a portrait window), which keeps
    // the window's peak memory within its budget.
    static constexpr long kLayerPixels = 1 << 20;
    bool _layerWanted = false;  // asked for, and the screen takes it
    bool _plain = false;        // this drawing goes without the layer (DrawPlain)
    // The view (the camera's matrix and eye, the background, the size) of this frame and of
    // the last, and the frames it has held.
    std::vector<float> _view, _lastView;
    int _viewStill = 0;
    int _drawn = 0, _kept = 0, _drawCalls = 0, _layerDrawings = 0;
    int _drawableW = 1, _drawableH = 1;
};

}  // namespace rg
