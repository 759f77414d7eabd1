// The retained display tree: named objects with children in order, an active flag, a rect and
// optional components. The rules write it through the setters below, which record what changed
// so a host can apply only that; writing an unchanged value records nothing.
//
// Coordinates: an object's world position is its parent's world position plus its local
// position (no rotation or scale). Its rect is centred on its world position.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/Color.h"
#include "platform/Math.h"

namespace conquest {

using ObjId = int32_t;
constexpr ObjId kNoObject = -1;
using SpriteId = int32_t;
constexpr SpriteId kNoSprite = -1;

// What a host must re-read of an object.
enum ChangeBit : uint32_t {
    ChangeCreated = 1u << 0,
    ChangeDestroyed = 1u << 1,
    ChangeActive = 1u << 2,
    ChangeChildren = 1u << 3,  // order or membership
    ChangeRect = 1u << 4,      // size or local position
    ChangeTint = 1u << 5,
    ChangeSprite = 1u << 6,
    ChangeFill = 1u << 7,
    ChangeText = 1u << 8,  // text or its colour
    ChangeValue = 1u << 9,  // slider, toggle or dropdown value
    ChangeOptions = 1u << 10,  // dropdown option list
    ChangePicture = 1u << 11,  // button picture
    ChangeLine = 1u << 12,     // polyline points, colours, widths
    ChangeInteractable = 1u << 13,  // button shown live or inert
};

using Handler = std::function<void()>;

struct ImageComp {
    Tint tint;
    SpriteId sprite = kNoSprite;
    float fill = 1;  // fill fraction of a filled image
};

struct ButtonComp {
    std::vector<Handler> onClick;
    SpriteId picture = kNoSprite;
    bool interactable = true;  // false while a press would do nothing: hosts draw it inert
};

struct TextComp {
    std::string text;
    Tint color;
};

struct SliderComp {
    float value = 0, minValue = 0, maxValue = 1;
};

struct ToggleComp {
    bool isOn = false;
};

struct DropdownComp {
    std::vector<std::string> options;
    int32_t value = 0;
};

struct PolylineComp {
    std::vector<Vec3> points;  // world points
    Tint startColor, endColor;
    float startWidth = 1, endWidth = 1;
};

class DisplayTree;

class DisplayObject {
public:
    const std::string& Name() const { return name_; }
    ObjId Id() const { return id_; }
    ObjId Parent() const { return parent_; }
    int ChildCount() const { return int(children_.size()); }
    ObjId Child(int index) const { return children_[size_t(index)]; }
    const std::vector<ObjId>& Children() const { return children_; }
    bool ActiveSelf() const { return active_; }
    bool ActiveInHierarchy() const;
    bool Alive() const { return alive_; }

    Vec2 Size() const { return size_; }
    Vec3 LocalPosition() const { return localPosition_; }
    Vec3 WorldPosition() const;
    // Bottom-left, top-left, top-right, bottom-right, at the object's depth.
    void WorldCorners(Vec3 out[4]) const;

    void SetActive(bool active);
    void SetSize(Vec2 size);
    void SetLocalPosition(Vec3 position);
    void SetWorldPosition(Vec3 position);

    // Components: read the public structs, write through the setters.
    std::unique_ptr<ImageComp> image;
    std::unique_ptr<ButtonComp> button;
    std::unique_ptr<TextComp> text;
    std::unique_ptr<SliderComp> slider;
    std::unique_ptr<ToggleComp> toggle;
    std::unique_ptr<DropdownComp> dropdown;
    std::unique_ptr<PolylineComp> polyline;

    void SetTint(Tint tint);
    void SetSprite(SpriteId sprite);
    void SetFill(float fill);
    void SetText(const std::string& text);
    void SetTextColor(Tint color);
    void SetSliderValue(float value);  // clamped to the slider's range
    void SetToggle(bool on);
    void SetDropdownValue(int32_t value);
    void SetDropdownOptions(const std::vector<std::string>& options);
    void SetPicture(SpriteId sprite);
    void SetInteractable(bool interactable);
    void SetLinePoints(const std::vector<Vec3>& points);
    void SetLinePointCount(int count);  // new points start at the origin
    void SetLinePoint(int index, Vec3 point);
    void SetLineStyle(Tint startColor, Tint endColor, float startWidth, float endWidth);

    // Pointer handlers of the interface toolkit.
    std::vector<Handler> onPointerEnter, onPointerExit, onPointerDown, onDeselect;

private:
    friend class DisplayTree;
    void Mark(uint32_t bits);

    DisplayTree* tree_ = nullptr;
    ObjId id_ = kNoObject;
    ObjId parent_ = kNoObject;
    std::string name_;
    std::vector<ObjId> children_;
    bool active_ = true;
    bool alive_ = true;
    Vec2 size_;
    Vec3 localPosition_;
};

struct Change {
    ObjId id;
    uint32_t bits;
};

class DisplayTree {
public:
    DisplayTree();
    DisplayTree(const DisplayTree&) = delete;
    DisplayTree& operator=(const DisplayTree&) = delete;

    // Creates an object under `parent` (kNoObject: a root) as its last child.
    ObjId Create(const std::string& name, ObjId parent);
    DisplayObject* Get(ObjId id) { return ValidId(id) ? objects_[size_t(id)].get() : nullptr; }
    const DisplayObject* Get(ObjId id) const { return ValidId(id) ? objects_[size_t(id)].get() : nullptr; }
    DisplayObject& operator[](ObjId id) { return *objects_[size_t(id)]; }
    const DisplayObject& operator[](ObjId id) const { return *objects_[size_t(id)]; }

    // "InputCanvas/EscapeMenu/QuitButton": the first root of that name, then child by child.
    ObjId Find(const std::string& path) const;
    ObjId FindChild(ObjId parent, const std::string& name) const;
    std::string PathOf(ObjId id) const;
    const std::vector<ObjId>& Roots() const { return roots_; }

    // Shows or hides the object, then each direct child in child order.
    void ShowWithChildren(ObjId id);
    void HideWithChildren(ObjId id);
    void SetFirstSibling(ObjId id);
    // Deep copy of `source` (handlers included) as the last child of `parent`, named
    // "<source name>(Clone)", placed at the world position given.
    ObjId Instantiate(ObjId source, ObjId parent, Vec3 worldPosition);
    void Destroy(ObjId id);

    // The toolkit's current selection; replacing it runs the old selection's onDeselect.
    ObjId Selected() const { return selected_; }
    void SetSelected(ObjId id);

    // Host side: a click reaches the handlers of an active button, one at a time. Returns false
    // (and runs nothing) when the object is no active button.
    bool Click(ObjId id);
    // Watches every click that reaches handlers: called with `before` true ahead of them and
    // false after them. For what observes the rules (sound effects), never for the rules.
    std::function<void(ObjId id, bool before)> clickObserver;
    void PointerEnter(ObjId id);
    void PointerExit(ObjId id);
    void PointerDown(ObjId id);

    // Host side: the objects changed since the last call, each once, in first-change order.
    void TakeChanges(std::vector<Change>& out);
    bool HasChanges() const { return !changed_.empty(); }
    // Moves with every recorded change, taken or not: a reader of its own (the map scene) skips
    // what an unchanged tree cannot have changed.
    uint64_t Revision() const { return revision_; }
    size_t ObjectCount() const { return objects_.size(); }

private:
    friend class DisplayObject;
    bool ValidId(ObjId id) const { return id >= 0 && size_t(id) < objects_.size() && objects_[size_t(id)]; }
    void Mark(ObjId id, uint32_t bits);
    ObjId CloneInto(ObjId source, ObjId parent, const std::string& name);
    static void RunHandlers(const std::vector<Handler>& handlers);

    std::vector<std::unique_ptr<DisplayObject>> objects_;  // index = ObjId; stable addresses
    std::vector<ObjId> roots_;
    std::vector<uint32_t> changeBits_;
    std::vector<ObjId> changed_;
    uint64_t revision_ = 0;
    ObjId selected_ = kNoObject;
};

}  // namespace conquest
