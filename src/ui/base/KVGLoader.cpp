#include "ui/base/KVGLoader.h"

#include "engine/core/Log.h"
#include "engine/res/Texture.h"
#include "framework/assets/KVWebRequest.h"

void KVGLoader::LoadExternal() {
    std::string requested = url();
    if (requested.rfind("http", 0) != 0) return;  // not a web address: nothing to fetch
    KVWebRequest* web = KVWebRequest::Inst();
    if (!web) {
        engine::Log::warn("KVGLoader: no web request service for " + requested);
        onExternalLoadFailed();
        return;
    }
    engine::WeakRef<KVGLoader> self(this);
    web->GetImageRequest(
        requested,
        [self, requested](std::shared_ptr<engine::Texture> tex) {
            KVGLoader* l = self.get();
            // A disposed loader or one showing another URL by now drops the answer.
            if (!l || l->isDisposed() || l->url() != requested) return;
            if (!tex) return l->onExternalLoadFailed();
            // The engine texture stays in the web cache: the wrapper does not own it.
            auto ui = std::make_shared<engine::ui::UITexture>();
            ui->key = requested;
            ui->width = tex->width();
            ui->height = tex->height();
            ui->native = tex;
            l->onExternalLoadSuccess(ui);
        },
        true);
}
