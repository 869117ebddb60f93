#pragma once
// The child binder: each view, panel or widget lists its bound children in one table, found by
// prefix ("CC_" or "cc_") + field name anywhere in its layout (depth-first), typed (null when missing
// or of another type); buttons get their on_click_ handler, ScaleButton fields the press feedback.
//
//   void getExportNodeNames() override {
//       bindExports(*this, *this, "CC_", {exportField(&PanelX::title, "title"),
//                                         exportButton(&PanelX::buttonOk, "buttonOk",
//                                         &PanelX::on_click_buttonOk)});
//   }
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>

#include "engine/ui/Component.h"
#include "ui/base/ExportViewTool.h"
#include "ui/base/ScaleButton.h"

template <class Owner>
struct ExportNode {
    std::string name;
    std::function<void(Owner&, engine::ui::Node*)> apply;
};

template <class Owner, class T>
ExportNode<Owner> exportField(T* Owner::*member, std::string name) {
    return {std::move(name), [member](Owner& o, engine::ui::Node* n) { o.*member = dynamic_cast<T*>(n); }};
}

// A button field bound to its handler.
template <class Owner, class T>
ExportNode<Owner> exportButton(T* Owner::*member, std::string name, void (Owner::*handler)()) {
    return {std::move(name), [member, handler](Owner& o, engine::ui::Node* n) {
                T* b = dynamic_cast<T*>(n);
                o.*member = b;
                if (b && handler) ExportViewTool::bindClickFunc(b, [&o, handler] { (o.*handler)(); });
            }};
}

// A press-scale field: the found node gets the press feedback and the handler.
template <class Owner>
ExportNode<Owner> exportScale(ScaleButton* Owner::*member, std::string name, void (Owner::*handler)()) {
    return {std::move(name), [member, handler](Owner& o, engine::ui::Node* n) {
                o.*member = nullptr;
                if (!n) return;
                auto sb = std::make_shared<ScaleButton>();
                o.*member = sb->setGuiNode(n);
                if (handler) ExportViewTool::bindClickFunc(n, [&o, handler] { (o.*handler)(); });
            }};
}

template <class Owner>
void bindExports(Owner& owner, const engine::ui::Component& root, const std::string& prefix,
                 std::initializer_list<ExportNode<Owner>> nodes) {
    for (const auto& e : nodes) e.apply(owner, root.getChild(prefix + e.name));
}
