/*
 * Shifts UI nodes from their design position towards the screen edges and wraps common node,
 * loader and scene object calls with null checks. The Widget methods feed signed offsets into
 * place(), which measures from the position stored on the node by initOriginPos().
 */
#include "framework/core/ObjExtentions.h"

#include "engine/res/Texture.h"
#include "engine/ui/Component.h"
#include "engine/ui/Graph.h"
#include "engine/ui/Root.h"
#include "framework/assets/ResLoader.h"
#include "framework/core/Tools3D.h"

using engine::ui::Node;

// Half the extra width goes to each side: a root 640 wide gives (640 - 576) * 0.5 = 32. A root
// narrower than the design gives a negative offset, which pulls nodes inwards.
float ObjExtentions::uiOffsetX() { return (engine::ui::Root::instance().width() - DESIGN_WIDTH) * 0.5f; }

float ObjExtentions::uiOffsetY() {
    // The cap limits the offset to (1152 - 1024) * 0.5 = 64, however tall the root is.
    return (std::min(engine::ui::Root::instance().height(), MAX_ANCHOR_HEIGHT) - DESIGN_HEIGHT) * 0.5f;
}

void ObjExtentions::initOriginPos(Node* node) {
    // Captured once per node, so anchoring again after a resize starts from the design position
    // and offsets don't add up.
    if (!node || node->hasOriginPos) return;
    node->originX = node->x();
    node->originY = node->y();
    node->hasOriginPos = true;
}

void ObjExtentions::place(Node* node, float dx, float dy, bool bDisableH, bool bDisableV) {
    if (!node) return;
    initOriginPos(node);
    // A disabled axis keeps the node's current coordinate, not its stored origin, so WidgetLeft
    // and WidgetTop can be applied in turn.
    float x = bDisableH ? node->x() : node->originX + dx;
    float y = bDisableV ? node->y() : node->originY + dy;
    node->setXY(x, y);
}

void ObjExtentions::WidgetLeftTop(Node* n, bool h, bool v) { place(n, -uiOffsetX(), -uiOffsetY(), h, v); }
void ObjExtentions::WidgetRightTop(Node* n, bool h, bool v) { place(n, uiOffsetX(), -uiOffsetY(), h, v); }
void ObjExtentions::WidgetLeftBottom(Node* n, bool h, bool v) { place(n, -uiOffsetX(), uiOffsetY(), h, v); }
void ObjExtentions::WidgetRightBottom(Node* n, bool h, bool v) { place(n, uiOffsetX(), uiOffsetY(), h, v); }

glm::vec2 ObjExtentions::GetGlobalPosition(const Node* node) {
    return node ? node->localToRoot({0, 0}) : glm::vec2(0);
}

engine::SceneObject* ObjExtentions::GetTransform(const Node* node) {
    // dynamic_cast gives null for a null node as well as for one that is not a Graph.
    auto* graph = dynamic_cast<const engine::ui::Graph*>(node);
    return graph ? graph->nativeSceneObject() : nullptr;
}

engine::SceneObject* ObjExtentions::GetTransform(const engine::Component* component) {
    return component ? component->object() : nullptr;
}

// The caller must keep the result: dropping the returned unique_ptr destroys the node.
std::unique_ptr<Node> ObjExtentions::RemoveSelf(Node* node) {
    if (!node || !node->parent()) return nullptr;
    return node->parent()->removeChild(node);
}

void ObjExtentions::loadFromAA(engine::ui::Loader* loader, const std::string& url) {
    if (!loader || url.empty()) return;
    engine::WeakRef<engine::ui::Loader> ref(loader);
    ResLoader::loadRes<engine::Texture>(
        url,
        [ref, url](std::shared_ptr<engine::Texture> tex) {
            engine::ui::Loader* l = ref.get();
            // The loader may have been destroyed or disposed while the texture was loading, and a
            // failed load brings a null texture.
            if (!tex || !l || l->isDisposed()) return;
            auto ui = std::make_shared<engine::ui::UITexture>();
            ui->key = url;
            ui->width = tex->width();
            ui->height = tex->height();
            ui->native = tex;
            l->setTexture(ui);
        },
        loader);
}

void ObjExtentions::DestorySelfImm(engine::SceneObject* obj) {
    if (obj) obj->destroyImmediate();
}

void ObjExtentions::DestorySelf(engine::SceneObject* obj) {
    if (obj) obj->destroy();
}

engine::SceneObject* ObjExtentions::FindChild(engine::SceneObject* obj, std::string_view name) {
    if (!obj) return nullptr;
    for (int i = 0; i < obj->childCount(); ++i) {
        if (auto* hit = Tools3D::findChild(obj->child(i), name)) return hit;
    }
    return nullptr;
}
