/*
 * Keeps a tree of display objects in one table indexed by id, with parents and children linked by
 * id rather than by pointer. Setters on an object compare the new value with the stored one and,
 * when it differs, report a change bit through Mark, which gathers the bits per object until
 * TakeChanges hands them over and resets them. Destroying an object only flags it and its subtree
 * as dead, so an old id still resolves and the queries and event calls test the flags. Clicks,
 * pointer events and selection changes end in RunHandlers, whose handlers may call back into the
 * tree.
 */
#include "platform/DisplayTree.h"

#include <algorithm>
#include <cassert>

namespace conquest {

// --- DisplayObject ---

bool DisplayObject::ActiveInHierarchy() const {
    // One inactive or dead object anywhere on the way to the root makes the answer false.
    // Descendants keep their own flags when an ancestor is hidden, so they reappear as they were
    // once it is shown again.
    const DisplayObject* o = this;
    while (o) {
        if (!o->active_ || !o->alive_) return false;
        o = tree_->Get(o->parent_);
    }
    return true;
}

// Computed afresh by summing local positions up to the root, so nothing cached goes stale when an
// ancestor moves. The move is recorded on the ancestor alone, not on the descendants it carries
// along.
Vec3 DisplayObject::WorldPosition() const {
    Vec3 p = localPosition_;
    for (const DisplayObject* o = tree_->Get(parent_); o; o = tree_->Get(o->parent_)) p = p + o->localPosition_;
    return p;
}

// A 4 x 2 rect centred on (10, 5) gives (8, 4), (8, 6), (12, 6), (12, 4).
void DisplayObject::WorldCorners(Vec3 out[4]) const {
    Vec3 c = WorldPosition();
    float hw = size_.x * 0.5f, hh = size_.y * 0.5f;
    out[0] = {c.x - hw, c.y - hh, c.z};
    out[1] = {c.x - hw, c.y + hh, c.z};
    out[2] = {c.x + hw, c.y + hh, c.z};
    out[3] = {c.x + hw, c.y - hh, c.z};
}

void DisplayObject::Mark(uint32_t bits) { tree_->Mark(id_, bits); }

void DisplayObject::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    Mark(ChangeActive);
}

void DisplayObject::SetSize(Vec2 size) {
    if (size_ == size) return;
    size_ = size;
    Mark(ChangeRect);
}

void DisplayObject::SetLocalPosition(Vec3 position) {
    if (localPosition_ == position) return;
    localPosition_ = position;
    Mark(ChangeRect);
}

// Stores the offset from the parent's current world position: with the parent at x = 10, a target
// of x = 25 becomes local x = 15. A later move of the parent therefore moves this object too.
void DisplayObject::SetWorldPosition(Vec3 position) {
    Vec3 parentWorld;
    if (const DisplayObject* p = tree_->Get(parent_)) parentWorld = p->WorldPosition();
    SetLocalPosition(position - parentWorld);
}

// The component must exist, as for the other component setters; the assert checks this only in
// builds that keep asserts. The comparison is the exact one, so even a difference too small for
// TintEquals is stored and recorded.
void DisplayObject::SetTint(Tint tint) {
    assert(image && "SetTint on an object without an image");
    if (image->tint == tint) return;
    image->tint = tint;
    Mark(ChangeTint);
}

void DisplayObject::SetSprite(SpriteId sprite) {
    assert(image && "SetSprite on an object without an image");
    if (image->sprite == sprite) return;
    image->sprite = sprite;
    Mark(ChangeSprite);
}

void DisplayObject::SetFill(float fill) {
    assert(image && "SetFill on an object without an image");
    if (image->fill == fill) return;
    image->fill = fill;
    Mark(ChangeFill);
}

void DisplayObject::SetText(const std::string& value) {
    assert(text && "SetText on an object without a text label");
    if (text->text == value) return;
    text->text = value;
    Mark(ChangeText);
}

void DisplayObject::SetTextColor(Tint color) {
    assert(text && "SetTextColor on an object without a text label");
    if (text->color == color) return;
    text->color = color;
    Mark(ChangeText);
}

void DisplayObject::SetSliderValue(float value) {
    assert(slider && "SetSliderValue on an object without a slider");
    // Clamped before the comparison, so repeated writes beyond the range record nothing more: in a
    // range of 0 to 1, 1.4 is stored as 1, and a following 1.7 also becomes 1 and returns early.
    value = std::min(std::max(value, slider->minValue), slider->maxValue);
    if (slider->value == value) return;
    slider->value = value;
    Mark(ChangeValue);
}

void DisplayObject::SetToggle(bool on) {
    assert(toggle && "SetToggle on an object without a toggle");
    if (toggle->isOn == on) return;
    toggle->isOn = on;
    Mark(ChangeValue);
}

void DisplayObject::SetDropdownValue(int32_t value) {
    assert(dropdown && "SetDropdownValue on an object without a dropdown");
    if (dropdown->value == value) return;
    dropdown->value = value;
    Mark(ChangeValue);
}

void DisplayObject::SetDropdownOptions(const std::vector<std::string>& options) {
    assert(dropdown && "SetDropdownOptions on an object without a dropdown");
    if (dropdown->options == options) return;
    dropdown->options = options;
    Mark(ChangeOptions);
}

void DisplayObject::SetPicture(SpriteId sprite) {
    assert(button && "SetPicture on an object without a button");
    if (button->picture == sprite) return;
    button->picture = sprite;
    Mark(ChangePicture);
}

void DisplayObject::SetInteractable(bool interactable) {
    assert(button && "SetInteractable on an object without a button");
    if (button->interactable == interactable) return;
    button->interactable = interactable;
    Mark(ChangeInteractable);
}

void DisplayObject::SetLinePoints(const std::vector<Vec3>& points) {
    assert(polyline && "SetLinePoints on an object without a polyline");
    // The sizes are compared first because this form of std::equal takes its length from the new
    // list and would read past the end of a shorter stored one.
    if (polyline->points.size() == points.size() &&
        std::equal(points.begin(), points.end(), polyline->points.begin(), [](Vec3 a, Vec3 b) { return a == b; }))
        return;
    polyline->points = points;
    Mark(ChangeLine);
}

void DisplayObject::SetLinePointCount(int count) {
    assert(polyline && "SetLinePointCount on an object without a polyline");
    // Without this, a negative count would turn into a huge size_t in the resize below. Growing or
    // shrinking keeps the points that remain.
    if (count < 0) count = 0;
    if (polyline->points.size() == size_t(count)) return;
    polyline->points.resize(size_t(count));
    Mark(ChangeLine);
}

void DisplayObject::SetLinePoint(int index, Vec3 point) {
    assert(polyline && index >= 0 && size_t(index) < polyline->points.size());
    if (polyline->points[size_t(index)] == point) return;
    polyline->points[size_t(index)] = point;
    Mark(ChangeLine);
}

void DisplayObject::SetLineStyle(Tint startColor, Tint endColor, float startWidth, float endWidth) {
    assert(polyline && "SetLineStyle on an object without a polyline");
    PolylineComp& l = *polyline;
    if (l.startColor == startColor && l.endColor == endColor && l.startWidth == startWidth && l.endWidth == endWidth)
        return;
    l.startColor = startColor;
    l.endColor = endColor;
    l.startWidth = startWidth;
    l.endWidth = endWidth;
    Mark(ChangeLine);
}

// --- DisplayTree ---

DisplayTree::DisplayTree() { objects_.reserve(4096); }

// The id is the object's index in the table, so the table only ever grows. A parent id that does
// not resolve makes the object a root.
ObjId DisplayTree::Create(const std::string& name, ObjId parent) {
    ObjId id = ObjId(objects_.size());
    auto o = std::make_unique<DisplayObject>();
    o->tree_ = this;
    o->id_ = id;
    o->name_ = name;
    o->parent_ = ValidId(parent) ? parent : kNoObject;
    objects_.push_back(std::move(o));
    // Mark indexes this array by id, so the slot must exist before the first Mark of the new
    // object.
    changeBits_.push_back(0);
    if (ValidId(parent)) {
        objects_[size_t(parent)]->children_.push_back(id);
        Mark(parent, ChangeChildren);
    } else {
        roots_.push_back(id);
    }
    Mark(id, ChangeCreated);
    return id;
}

// A parent that does not resolve, kNoObject included, means the roots are searched. Among siblings
// of the same name the first in child order wins.
ObjId DisplayTree::FindChild(ObjId parent, const std::string& name) const {
    const std::vector<ObjId>& list = ValidId(parent) ? objects_[size_t(parent)]->children_ : roots_;
    for (ObjId c : list)
        if (objects_[size_t(c)] && objects_[size_t(c)]->name_ == name) return c;
    return kNoObject;
}

ObjId DisplayTree::Find(const std::string& path) const {
    ObjId at = kNoObject;
    size_t start = 0;
    // For "A/B" the first round finds A among the roots, the second finds B under A, and start
    // then passes the end of the path. The early return matters: kNoObject carried into the next
    // round would restart the search at the roots.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        if (slash == std::string::npos) slash = path.size();
        at = FindChild(at, path.substr(start, slash - start));
        if (at == kNoObject) return kNoObject;
        start = slash + 1;
    }
    return at;
}

std::string DisplayTree::PathOf(ObjId id) const {
    std::string path;
    // Climbs from the object to its root, putting each name in front. An id that does not resolve
    // gives an empty string.
    for (const DisplayObject* o = Get(id); o; o = Get(o->parent_)) path = path.empty() ? o->name_ : o->name_ + "/" + path;
    return path;
}

void DisplayTree::ShowWithChildren(ObjId id) {
    DisplayObject* o = Get(id);
    if (!o) return;
    o->SetActive(true);
    for (ObjId c : o->children_) objects_[size_t(c)]->SetActive(true);
}

void DisplayTree::HideWithChildren(ObjId id) {
    DisplayObject* o = Get(id);
    if (!o) return;
    o->SetActive(false);
    for (ObjId c : o->children_) objects_[size_t(c)]->SetActive(false);
}

void DisplayTree::SetFirstSibling(ObjId id) {
    DisplayObject* o = Get(id);
    if (!o) return;
    std::vector<ObjId>& list = ValidId(o->parent_) ? objects_[size_t(o->parent_)]->children_ : roots_;
    auto it = std::find(list.begin(), list.end(), id);
    if (it == list.end() || it == list.begin()) return;
    // Moves the object to the front and shifts those before it by one, leaving the rest in order:
    // moving C in A B C D gives C A B D.
    std::rotate(list.begin(), it, it + 1);
    if (ValidId(o->parent_)) Mark(o->parent_, ChangeChildren);
}

// Recurses through the source's children in order. The references s and d survive the growth of
// the table, since it holds pointers and the objects themselves stay put. Copied handlers keep
// whatever they captured, so a handler bound to the source's id still acts on the source.
ObjId DisplayTree::CloneInto(ObjId source, ObjId parent, const std::string& name) {
    ObjId id = Create(name, parent);
    const DisplayObject& s = *objects_[size_t(source)];
    DisplayObject& d = *objects_[size_t(id)];
    // Written directly rather than through the setters: Create has already recorded the clone as
    // created.
    d.active_ = s.active_;
    d.size_ = s.size_;
    d.localPosition_ = s.localPosition_;
    if (s.image) d.image = std::make_unique<ImageComp>(*s.image);
    if (s.button) d.button = std::make_unique<ButtonComp>(*s.button);
    if (s.text) d.text = std::make_unique<TextComp>(*s.text);
    if (s.slider) d.slider = std::make_unique<SliderComp>(*s.slider);
    if (s.toggle) d.toggle = std::make_unique<ToggleComp>(*s.toggle);
    if (s.dropdown) d.dropdown = std::make_unique<DropdownComp>(*s.dropdown);
    if (s.polyline) d.polyline = std::make_unique<PolylineComp>(*s.polyline);
    d.onPointerEnter = s.onPointerEnter;
    d.onPointerExit = s.onPointerExit;
    d.onPointerDown = s.onPointerDown;
    d.onDeselect = s.onDeselect;
    std::vector<ObjId> kids = s.children_;  // copy: Create may grow objects_
    for (ObjId c : kids) CloneInto(c, id, objects_[size_t(c)]->name_);
    return id;
}

ObjId DisplayTree::Instantiate(ObjId source, ObjId parent, Vec3 worldPosition) {
    if (!ValidId(source)) return kNoObject;
    ObjId id = CloneInto(source, parent, objects_[size_t(source)]->name_ + "(Clone)");
    // Replaces the local position copied from the source, once the whole subtree exists; the
    // children follow through their own local offsets.
    objects_[size_t(id)]->SetWorldPosition(worldPosition);
    return id;
}

void DisplayTree::Destroy(ObjId id) {
    DisplayObject* o = Get(id);
    if (!o || !o->alive_) return;
    std::vector<ObjId>& list = ValidId(o->parent_) ? objects_[size_t(o->parent_)]->children_ : roots_;
    // Only the top object is unlinked. Objects below it keep their parent and child links, which
    // the walk below relies on.
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
    if (ValidId(o->parent_)) Mark(o->parent_, ChangeChildren);
    // The object and its subtree stay allocated (ids are never reused) but are dead.
    std::vector<ObjId> stack{id};
    while (!stack.empty()) {
        ObjId at = stack.back();
        stack.pop_back();
        DisplayObject& d = *objects_[size_t(at)];
        d.alive_ = false;
        // Clears the selection without running onDeselect, unlike SetSelected.
        if (selected_ == at) selected_ = kNoObject;
        Mark(at, ChangeDestroyed);
        for (ObjId c : d.children_) stack.push_back(c);
    }
}

void DisplayTree::SetSelected(ObjId id) {
    if (selected_ == id) return;
    ObjId old = selected_;
    // Set before the old object's handlers run, so they already see the new selection.
    selected_ = id;
    if (const DisplayObject* o = Get(old)) RunHandlers(o->onDeselect);
}

void DisplayTree::RunHandlers(const std::vector<Handler>& handlers) {
    std::vector<Handler> copy = handlers;  // a handler may register others
    for (const Handler& h : copy) h();
}

// A handler may destroy the button itself: the object stays allocated, so the pointer remains
// usable, and the remaining handlers still run along with the closing observer call.
bool DisplayTree::Click(ObjId id) {
    const DisplayObject* o = Get(id);
    if (!o || !o->button || !o->ActiveInHierarchy()) return false;
    if (clickObserver) clickObserver(id, true);
    RunHandlers(o->button->onClick);
    if (clickObserver) clickObserver(id, false);
    return true;
}

void DisplayTree::PointerEnter(ObjId id) {
    if (const DisplayObject* o = Get(id); o && o->ActiveInHierarchy()) RunHandlers(o->onPointerEnter);
}

// Asks only that the object is alive, not active, so one hidden while the pointer was over it can
// still undo what its enter handlers did.
void DisplayTree::PointerExit(ObjId id) {
    if (const DisplayObject* o = Get(id); o && o->alive_) RunHandlers(o->onPointerExit);
}

void DisplayTree::PointerDown(ObjId id) {
    if (const DisplayObject* o = Get(id); o && o->ActiveInHierarchy()) RunHandlers(o->onPointerDown);
}

void DisplayTree::Mark(ObjId id, uint32_t bits) {
    uint32_t& b = changeBits_[size_t(id)];
    ++revision_;
    // Zero bits mean the object is not yet in the list, which keeps each id there once. SetActive
    // followed by SetText leaves one entry with bits 4 | 256 = 260, at the place of the first
    // change.
    if (b == 0) changed_.push_back(id);
    b |= bits;
}

void DisplayTree::TakeChanges(std::vector<Change>& out) {
    out.clear();
    out.reserve(changed_.size());
    for (ObjId id : changed_) {
        out.push_back({id, changeBits_[size_t(id)]});
        // Must be reset together with the list: an id with bits left over would not be listed
        // again by Mark, and its later changes would never reach the host.
        changeBits_[size_t(id)] = 0;
    }
    changed_.clear();
}

}  // namespace conquest
