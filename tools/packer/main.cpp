// packer <content folder> <stage folder>...: one bundle per staged asset plus the manifest bundle.
// An asset key found in several stage folders is taken from the first.
#include <iostream>

#include "engine/res/ContentPacker.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: packer <content folder> <stage folder>...\n";
        return 2;
    }
    std::map<std::string, std::string> assets;
    std::string error;
    for (int i = 2; i < argc; ++i) {
        std::map<std::string, std::string> found;
        if (!engine::ContentPacker::collect(argv[i], found, &error)) {
            std::cerr << "packer: " << error << "\n";
            return 1;
        }
        assets.insert(found.begin(), found.end());  // keeps the first folder's copy
    }
    int n = engine::ContentPacker::pack(assets, argv[1], &error);
    if (n < 0) {
        std::cerr << "packer: " << error << "\n";
        return 1;
    }
    std::cout << "packer: " << n << " bundles in " << argv[1] << "\n";
    return 0;
}
