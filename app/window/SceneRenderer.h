#pragma once

#include <string>
#include <vector>

#include "app/window/GlProgram.h"
#include "app/window/MeshCache.h"
#include "platform/math/Color.h"
#include "platform/math/Matrix4x4.h"

namespace rg {

class Camera;
class MeshRenderer;

// Draws the 3D part of a frame: the background gradient and every visible MeshRenderer of
// the loaded scenes, lit by one soft directional light and a sky/ground ambient.
class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    bool Init(std::string& error);
    // A calm vertical gradient made from the background colour, top lighter.
    void DrawBackground(Color base, int width, int height);
    void DrawMeshes(const Camera& camera);

    // Renderers drawn in the last frame.
    int lastDrawn() const { return _drawn; }

private:
    struct Item {
        const MeshRenderer* renderer;
        Matrix4x4 model;
        float depth;
    };
    void DrawItem(const Item& item, bool backFacesFirst);

    GlProgram _mesh, _background;
    GLuint _emptyVao = 0;
    MeshCache _cache;
    std::vector<Item> _opaque, _transparent;
    int _drawn = 0;
    GLint _uModel = -1, _uNormal = -1, _uColor = -1, _uEmission = -1, _uUnlit = -1;
};

}  // namespace rg
