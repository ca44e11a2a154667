/*
 * Rebuilds a grid of sockets under this component's transform: the old tiles go first, then
 * template copies are placed and recorded in tiles.
 */
#include "board/GridGenerator.h"

#include <string>

#include "platform/core/Log.h"

namespace rg {

void GridGenerator::CreateGrid() {
    // Immediate, so that the new sockets never share their names with the old ones.
    for (Ref<GameObject>& tile : tiles)
        if (GameObject* g = tile.get()) Object::DestroyImmediate(g);
    tiles.clear();

    // A zero or negative size leaves an empty grid, and stopping here keeps negative counts out of
    // the unsigned casts below.
    if (xTiles <= 0 || yTiles <= 0) return;
    GameObject* tpl = socketTemplate.get();
    if (!tpl) {
        Log::Error("GridGenerator on " + gameObject()->name + " has no socket template; no grid made.");
        return;
    }
    tiles.reserve(static_cast<std::size_t>(xTiles) * static_cast<std::size_t>(yTiles));
    for (int i = 0; i < xTiles; ++i) {
        for (int j = 0; j < yTiles; ++j) {
            GameObject* socket = GameObject::Instantiate(tpl, transform());
            Transform* t = socket->transform();
            t->SetLocalScale(tileScale);
            // Spacing multiplies the tile size: with tileScale.x 2 and xSpace 1.5, column 3 sits
            // at x = 2 * 3 * 1.5 = 9.
            t->SetLocalPosition(
                {tileScale.x * static_cast<float>(i) * xSpace, tileScale.y * static_cast<float>(j) * ySpace, 0});
            socket->name = "X:" + std::to_string(i) + " Y:" + std::to_string(j);
            tiles.push_back(socket);
        }
    }
}

}  // namespace rg
