// layoutc <package folder> <output file>
// Compiles assets/Game/fgui/<pkg>/<pkg>.json into the package description "<pkg>_fui.bytes".
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/ui/LayoutCompiler.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: layoutc <package folder> <output file>\n");
        return 2;
    }
    // Everything is compiled in memory first, so a layout with errors ends here with exit code 1
    // and an existing output file stays as it was.
    auto result = engine::ui::LayoutCompiler::compileFolder(argv[1]);
    if (!result.ok) {
        for (auto& e : result.errors) std::fprintf(stderr, "layoutc: %s\n", e.c_str());
        return 1;
    }
    std::filesystem::path out(argv[2]);
    std::error_code ec;
    // The error code is not read here: if the folder could not be made, opening the temporary file
    // fails and the check after the write reports it.
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path(), ec);
    std::filesystem::path tmp = out;
    tmp += ".tmp";
    {
        // The bytes go to a side file next to the target, and the block closes the stream before
        // the rename puts it in place.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(result.bytes.data()),
                static_cast<std::streamsize>(result.bytes.size()));
        if (!f) {
            std::fprintf(stderr, "layoutc: cannot write %s\n", tmp.c_str());
            return 1;
        }
    }
    std::filesystem::rename(tmp, out, ec);
    if (ec) {
        std::fprintf(stderr, "layoutc: cannot write %s: %s\n", out.c_str(), ec.message().c_str());
        return 1;
    }
    return 0;
}
