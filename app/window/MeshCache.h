#pragma once

#include <array>
#include <cstddef>
#include <unordered_map>

#include "app/window/GlApi.h"
#include "app/window/MeshBuilder.h"
#include "platform/render/MeshShape.h"

namespace rg {

// The GPU copies of procedural meshes, one per distinct MeshShape and detail, made on first
// use: a vertex buffer (positions and normals interleaved, as MeshData::Vertex) and an index
// buffer. Binding them to a vertex array is the drawer's part.
class MeshCache {
public:
    struct Mesh {
        GLuint vbo = 0, ebo = 0;
        GLsizei indexCount = 0;
        bool doubleSided = false;
    };

    MeshCache() = default;
    ~MeshCache();
    MeshCache(const MeshCache&) = delete;
    MeshCache& operator=(const MeshCache&) = delete;

    const Mesh& Get(const MeshShape& shape, MeshDetail detail);
    std::size_t size() const { return _meshes.size(); }

private:
    using Key = std::array<float, 16>;
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    static Key KeyOf(const MeshShape& shape, MeshDetail detail);
    std::unordered_map<Key, Mesh, KeyHash> _meshes;
    GLuint _uploadVao = 0;
};

}  // namespace rg
