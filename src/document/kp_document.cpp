#include "document/kp_document.h"

namespace kp {

void KpDocument::makeEmpty() {
    tiles.clear();
    terrains.clear();
    terrains.shrink_to_fit();
    loaded = false;
    modified = false;
    filePath.clear();
}

} // namespace kp
