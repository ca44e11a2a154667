#pragma once

#include <string>

namespace rg {

// A sound asset: its resource name and its length in seconds. The samples belong to the
// audio backend, which finds them by name.
struct AudioClip {
    std::string name;
    float length = 0;
};

}  // namespace rg
