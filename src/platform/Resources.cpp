/*
 * Registers sprites, marks them loaded on demand and releases those no living display object
 * refers to. A sprite's id is its index in the vector, which only grows, so ids stay valid.
 * Changes of the loaded state by Load and the release sweep are queued as events until the host
 * takes them.
 */
#include "platform/Resources.h"

namespace conquest {

SpriteId SpriteStore::Register(const std::string& path, int region, int detail, bool pinned) {
    // Registering a path again returns the first id and ignores the new region, detail and pin.
    if (SpriteId existing = Find(path); existing != kNoSprite) return existing;
    SpriteId id = SpriteId(sprites_.size());
    sprites_.push_back({path, region, detail, pinned, pinned});
    // A pinned sprite starts out loaded, and no event announces it.
    if (pinned) ++loadedCount_;
    byPath_.emplace(path, id);
    return id;
}

SpriteId SpriteStore::Find(const std::string& path) const {
    auto it = byPath_.find(path);
    return it == byPath_.end() ? kNoSprite : it->second;
}

SpriteId SpriteStore::Load(const std::string& path) {
    SpriteId id = Find(path);
    if (id == kNoSprite) return kNoSprite;
    Sprite& s = sprites_[size_t(id)];
    if (!s.loaded) {
        s.loaded = true;
        ++loadedCount_;
        events_.push_back({id, true});
    }
    return id;
}

void SpriteStore::UnloadUnusedAssets() {
    ++unloadCalls_;
    referenced_.assign(sprites_.size(), 0);
    for (size_t i = 0; i < tree_.ObjectCount(); ++i) {
        const DisplayObject* o = tree_.Get(ObjId(i));
        if (!o || !o->Alive()) continue;
        if (o->image && o->image->sprite >= 0 && size_t(o->image->sprite) < sprites_.size())
            referenced_[size_t(o->image->sprite)] = 1;
        if (o->button && o->button->picture >= 0 && size_t(o->button->picture) < sprites_.size())
            referenced_[size_t(o->button->picture)] = 1;
    }
    for (size_t i = 0; i < sprites_.size(); ++i) {
        Sprite& s = sprites_[i];
        if (s.loaded && !s.pinned && !referenced_[i]) {
            s.loaded = false;
            --loadedCount_;
            events_.push_back({SpriteId(i), false});
        }
    }
}

void SpriteStore::TakeEvents(std::vector<SpriteEvent>& out) {
    // The swap leaves the caller's old buffer here for reuse; clearing it drops its stale events.
    out.swap(events_);
    events_.clear();
}

}  // namespace conquest
