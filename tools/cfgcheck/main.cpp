// cfgcheck <allCfgDb.json> [--stage DIR]... [--strict-assets]
// Checks the configuration's cross-references; with --stage, also that its asset keys name staged files
// (DIR holds "Assets/...") and that the stage templates the rows name can carry a run. A column whose assets
// are partly staged fails the run; columns with none staged yet fail it only with --strict-assets.
#include <cstdio>
#include <string>
#include <vector>

#include "framework/data/CfgCheck.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: cfgcheck <allCfgDb.json> [--stage DIR]... [--strict-assets]\n");
        return 2;
    }
    std::vector<std::string> stages;
    bool strict = false;
    for (int i = 2; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--stage" && i + 1 < argc) {
            stages.push_back(argv[++i]);
        } else if (a == "--strict-assets") {
            strict = true;
        } else {
            std::fprintf(stderr, "cfgcheck: unknown argument %s\n", a.c_str());
            return 2;
        }
    }
    CfgCheck::AssetExists assets;
    CfgCheck::AssetText texts;
    if (!stages.empty()) {
        assets = CfgCheck::stagedAssets(stages);
        texts = CfgCheck::stagedText(stages);
    }
    CfgCheck::Report r = CfgCheck::checkFile(argv[1], assets, texts);
    for (const auto& e : r.errors) std::printf("error: %s\n", e.c_str());
    for (const auto& m : r.missingAssets) std::printf("missing asset: %s\n", m.c_str());
    for (const auto& m : r.partialAssets)
        std::printf("error: missing asset of a column whose content exists: %s\n", m.c_str());
    std::printf("cfgcheck: %zu errors, %zu of %d asset keys missing\n", r.errors.size(),
                r.missingAssets.size(), r.assetKeys);
    return r.ok() && r.partialAssets.empty() && (!strict || r.missingAssets.empty()) ? 0 : 1;
}
