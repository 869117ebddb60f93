#include "ui/base/KVGLoader.h"

#include "engine/core/Log.h"

void KVGLoader::LoadExternal() {
    std::string requested = url();
    if (requested.rfind("http", 0) != 0) return;  // not a web address: nothing to fetch
    // PENDING(res): KVWebRequest::GetImageRequest(url, cb, true) has not landed; the answer is checked
    // against the current url() and a live loader before it is shown.
    engine::Log::warn("KVGLoader: no web images yet: " + requested);
    onExternalLoadFailed();
}
