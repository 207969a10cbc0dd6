// Writes the large tileset bench/convert_vs_cp.sh converts.

#include "document/kp_writer.h"
#include "large_document.h"

#include <iostream>

// Writes a generated document to the one path given, exiting with 2 on wrong usage and 1 on a
// failed write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_large_kp OUT.kp\n";
        return 2;
    }
    // The random seed is constant, so reruns of one build produce the same tiles and references.
    kp::KpDocument doc = kpbench::largeDocument();
    const kp::Status s = kp::writeKpFile(argv[1], doc);
    if (!s.ok()) {
        std::cerr << "make_large_kp: " << argv[1] << ": " << s.error() << '\n';
        return 1;
    }
    return 0;
}
