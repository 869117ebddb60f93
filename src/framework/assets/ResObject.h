#pragma once
// One entry of ResLoader's cache: the bundle base name of the request and the loaded asset (null
// after a failure).
#include <string>

#include "engine/res/Asset.h"

struct ResObject {
    std::string assetBundleName;
    engine::AssetPtr obj;
    int referencedCount = 0;
};
