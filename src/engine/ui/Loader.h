#pragma once
// Shows a package item ("ui://pkg/item": an image, or a component made inside it), a texture, or an
// external image ("http..."), which a replaceable loader class fetches (see ObjectFactory).
#include <memory>
#include <string>

#include "engine/ui/Color.h"
#include "engine/ui/Component.h"
#include "engine/ui/UITexture.h"

namespace engine::ui {

enum class LoaderFill { None, Scale, ScaleFree, ScaleMatchWidth, ScaleMatchHeight };

class Loader : public Component {
  public:
    Loader();
    ~Loader() override;

    const std::string& url() const { return url_; }
    void setUrl(std::string url);
    // Loaders whose package item was missing try again (called when a package is added).
    static void retryMissing();
    // Shows a texture directly (the URL is cleared).
    void setTexture(std::shared_ptr<UITexture> tex);
    const std::shared_ptr<UITexture>& texture() const { return texture_; }
    // The package image file to draw, when the URL names an image item.
    const std::string& texturePath() const { return texturePath_; }
    // Corner radius of a picture-less image item ("radius"), scaled to the loader's size.
    float imageRadius() const;
    // The component made for a component item URL (a child of the loader), or null.
    Node* content() const { return content_.get(); }

    LoaderFill fill() const { return fill_; }
    void setFill(LoaderFill f) {
        fill_ = f;
        fitContent();
    }
    bool autoSize() const { return autoSize_; }
    void setAutoSize(bool a) { autoSize_ = a; }
    const Color& color() const { return color_; }
    void setColor(Color c) { color_ = c; }

    void dispose() override;
    bool setProperty(std::string_view key, const Json& value) override;
    Json getProperty(std::string_view key) const override;

  protected:
    void onSizeChanged() override { fitContent(); }
    // Called for a URL that is not a package URL; the default reports a failure. Implementations
    // call onExternalLoadSuccess or onExternalLoadFailed, possibly later (check url() then).
    virtual void loadExternal();
    // Called when the loader lets go of an external texture.
    virtual void freeExternal(const std::shared_ptr<UITexture>& tex) {}
    void onExternalLoadSuccess(std::shared_ptr<UITexture> tex);
    void onExternalLoadFailed();

  private:
    void clearContent();
    // A component item larger than the loader is scaled down by the fill mode to fit, and centred
    // in the loader (never enlarged; with fill None it stays as made, at the top-left).
    void fitContent();
    // Shows url_; false when its package item is not there (yet).
    bool resolve();
    std::string url_;
    std::string texturePath_;
    float imageRadius_ = 0;
    float imageScaleBase_ = 0;  // the item's smaller side, which imageRadius_ is relative to
    std::shared_ptr<UITexture> texture_;
    bool textureIsExternal_ = false;
    WeakRef<Node> content_;
    LoaderFill fill_ = LoaderFill::Scale;
    bool autoSize_ = false;
    Color color_{1, 1, 1, 1};
};

}  // namespace engine::ui
