#pragma once

#include <string>
#include <vector>

#include "app/window/GlProgram.h"
#include "app/window/MeshCache.h"
#include "app/window/PlayfieldColumn.h"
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
// buffer; see-through ones one by one, far ones first.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);
    // The meshes as the camera (if any) sees them, over a calm vertical gradient made from the
    // background colour, top lighter, over the whole drawable: the camera is fitted to the
    // playfield, and the sides of a wider window show the world beside it (the level's
    // backdrop) at the same scale. The gradient goes in after the opaque meshes, only where
    // they left the depth buffer clear, so that its pixels under them are never shaded.
    void Draw(const Camera* camera, Color background, PlayfieldColumn::Area playfield, int drawableWidth,
              int drawableHeight);

    // Renderers drawn in the last frame, and the draw calls they took.
    int lastDrawn() const { return _drawn; }
    int lastDrawCalls() const { return _drawCalls; }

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
    struct Item {
        const MeshCache::Mesh* mesh;
        bool sphere;
        bool mirrored;
        float depth;
        Instance instance;
        // Seen through, it needs a pass for its far side first; a hollow pipe does not: its
        // inner wall shows the far side already.
        bool twoPass = true;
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
    // Gathers the renderers and fills the instance buffer; false when there is nothing to draw.
    bool Collect(const Camera& camera);
    void DrawBatch(const Batch& batch);
    void DrawBackground(Color base);

    GlProgram _mesh, _sphere, _background, _shadow;
    GlProgram* _using = nullptr;  // the program in use while the meshes are drawn
    GLuint _emptyVao = 0, _vao = 0, _instanceBuffer = 0;
    std::size_t _instanceCapacity = 0;
    MeshCache _cache;
    std::vector<Item> _opaque, _transparent;
    std::vector<Instance> _shadows;
    std::vector<Instance> _instances;
    std::vector<Batch> _batches;
    std::size_t _opaqueBatches = 0;
    int _drawn = 0, _drawCalls = 0;
    int _drawableW = 1, _drawableH = 1;
};

}  // namespace rg
