// The pieces every part of the interface content is built from: a named object at a place and
// size, and the same with a picture, a text or a button (a picture with its caption "Text").
#pragma once

#include <memory>
#include <string>

#include "platform/DisplayTree.h"

namespace conquest::build {

inline DisplayObject& Add(DisplayTree& tree, const std::string& name, ObjId parent, Vec3 position = {}, Vec2 size = {}) {
    DisplayObject& o = tree[tree.Create(name, parent)];
    o.SetLocalPosition(position);
    o.SetSize(size);
    return o;
}

inline DisplayObject& Image(DisplayTree& tree, const std::string& name, ObjId parent, Vec3 position, Vec2 size,
                            Tint tint = {}) {
    DisplayObject& o = Add(tree, name, parent, position, size);
    o.image = std::make_unique<ImageComp>();
    o.image->tint = tint;
    return o;
}

inline DisplayObject& Text(DisplayTree& tree, const std::string& name, ObjId parent, const std::string& text,
                           Vec3 position = {}, Vec2 size = {}) {
    DisplayObject& o = Add(tree, name, parent, position, size);
    o.text = std::make_unique<TextComp>();
    o.text->text = text;
    return o;
}

inline DisplayObject& Button(DisplayTree& tree, const std::string& name, ObjId parent, const std::string& caption,
                             Vec3 position, Vec2 size) {
    DisplayObject& o = Add(tree, name, parent, position, size);
    o.image = std::make_unique<ImageComp>();
    o.button = std::make_unique<ButtonComp>();
    Text(tree, "Text", o.Id(), caption, {}, size);
    return o;
}

}  // namespace conquest::build
