#include "kp_document.h"

namespace kp {

void KpDocument::makeEmpty() {
    tiles.clear();
    tiles.shrink_to_fit();
    terrains.clear();
    terrains.shrink_to_fit();
    loaded = false;
    modified = false;
    filePath.clear();
}

} // namespace kp
