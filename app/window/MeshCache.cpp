#include "app/window/MeshCache.h"

#include <cstring>

namespace rg {

std::size_t MeshCache::KeyHash::operator()(const Key& k) const {
    // 64-bit FNV-1a over the floats' bits (also where size_t has 32).
    std::uint64_t h = 1469598103934665603ull;
    for (float f : k) {
        std::uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        h = (h ^ bits) * 1099511628211ull;
    }
    return static_cast<std::size_t>(h);
}

MeshCache::Key MeshCache::KeyOf(const MeshShape& s, MeshDetail detail) {
    // Only the fields a kind reads, so that shapes that look the same share a mesh.
    Key k{};
    k[0] = static_cast<float>(s.kind);
    switch (s.kind) {
        case MeshKind::Box:
            k[1] = s.size.x;
            k[2] = s.size.y;
            k[3] = s.size.z;
            k[6] = static_cast<float>(detail.bevelSteps);
            break;
        case MeshKind::Quad:
            k[1] = s.size.x;
            k[2] = s.size.y;
            break;
        case MeshKind::Tray:
            k[1] = s.size.x;
            k[2] = s.size.y;
            k[3] = s.size.z;
            k[4] = s.radius;
            k[6] = static_cast<float>(detail.segments);
            k[7] = s.rim;
            k[8] = s.recess;
            break;
        case MeshKind::Cylinder:
            k[4] = s.radius;
            k[5] = s.height;
            k[6] = static_cast<float>(detail.segments);
            break;
        case MeshKind::Sphere:
            k[4] = s.radius;
            k[6] = static_cast<float>(detail.segments);
            break;
        case MeshKind::TriangularPrism:
            k[3] = s.size.z;
            for (int i = 0; i < 3; ++i) {
                k[7 + 2 * i] = s.corners[i].x;
                k[8 + 2 * i] = s.corners[i].y;
            }
            break;
        case MeshKind::PipeSegment:
            k[4] = s.radius;
            k[5] = s.bendAngle != 0 ? 0 : s.height;
            k[6] = static_cast<float>(detail.segments);
            k[13] = s.innerRadius;
            k[14] = s.bendAngle;
            k[15] = s.bendAngle != 0 ? s.bendRadius : 0;
            k[12] = s.bendAngle != 0 ? static_cast<float>(detail.sweepSegments) : 0;
            break;
    }
    return k;
}

MeshCache::~MeshCache() {
    if (!gl::DeleteBuffers) return;
    for (auto& [k, m] : _meshes) {
        gl::DeleteBuffers(1, &m.vbo);
        gl::DeleteBuffers(1, &m.ebo);
    }
    if (_uploadVao) gl::DeleteVertexArrays(1, &_uploadVao);
}

const MeshCache::Mesh& MeshCache::Get(const MeshShape& shape, MeshDetail detail) {
    Key key = KeyOf(shape, detail);
    if (auto it = _meshes.find(key); it != _meshes.end()) return it->second;
    MeshData data = MeshBuilder::Build(shape, detail);
    Mesh m;
    m.doubleSided = data.doubleSided;
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    gl::GenBuffers(1, &m.vbo);
    gl::BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl::BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshData::Vertex)),
                   data.vertices.data(), GL_STATIC_DRAW);
    // The indices through the element target (WebGL keeps a buffer to the kind of its first
    // binding), under a vertex array of the cache's own so that no drawing state changes;
    // whoever draws binds its own vertex array again.
    if (!_uploadVao) gl::GenVertexArrays(1, &_uploadVao);
    gl::BindVertexArray(_uploadVao);
    gl::GenBuffers(1, &m.ebo);
    gl::BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ebo);
    gl::BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                   data.indices.data(), GL_STATIC_DRAW);
    gl::BindVertexArray(0);
    return _meshes.emplace(key, m).first->second;
}

}  // namespace rg
