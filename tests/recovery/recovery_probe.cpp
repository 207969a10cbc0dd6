// Another editor, as far as recovery copies go: keeps a copy of a changed tileset in a recovery
// folder, then either dies without cleaning up or runs until its standard input closes.
//   recovery_probe FOLDER KPFILE named|unnamed die|hold

#include "document/kp_reader.h"
#include "recovery/recovery_keeper.h"

#include <QCoreApplication>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 5)
        return 2;
    kp::KpDocument doc;
    if (!kp::readKpFile(argv[2], doc).ok())
        return 1;
    // A change of its own, so the copy differs from the file.
    doc.terrains.pop_back();
    doc.modified = true;
    if (std::strcmp(argv[3], "named") == 0)
        doc.filePath = argv[2];
    kp::RecoveryKeeper keeper(QString::fromLocal8Bit(argv[1]), [&doc] { return doc; });
    keeper.writeNow();
    keeper.waitForWorker();
    std::cout << "ready" << std::endl;
    if (std::strcmp(argv[4], "die") == 0)
        std::raise(SIGKILL);
    std::string line;
    std::getline(std::cin, line);
    return 0;
}
