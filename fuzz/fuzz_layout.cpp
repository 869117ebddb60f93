// The layout readers: the first byte picks the package bytes reader or the source compiler; a package
// that loads has every item built.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/LayoutCompiler.h"
#include "engine/ui/Package.h"

using namespace engine::ui;

static void buildAll(Package* pkg) {
    if (!pkg) return;
    std::string name = pkg->name();
    std::vector<std::string> items;
    for (const auto& it : pkg->items()) items.push_back(it.name);
    for (const auto& item : items) auto node = Package::createObject(name, item);
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setSink([](engine::LogLevel, const std::string&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    std::vector<uint8_t> bytes(data + 1, data + size);
    if (data[0] & 1) {
        std::string text(bytes.begin(), bytes.end());
        auto result = LayoutCompiler::compileSource(text, "fuzz.json", "fuzz");
        if (result.ok) buildAll(Package::addPackage(result.bytes));
    } else {
        buildAll(Package::addPackage(bytes));
    }
    Package::removeAllPackages();
    return 0;
}
