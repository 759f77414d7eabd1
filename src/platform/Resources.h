// Sprites by resource path. The rules load a sprite by path and ask, now and then, for every
// loaded sprite that nothing shows any more to be released; the host mirrors loads and releases
// (the browser builds a region's drawable path on load and drops it on release).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/DisplayTree.h"

namespace conquest {

class Resources {
public:
    virtual ~Resources() = default;
    // kNoSprite when no sprite lives at that path.
    virtual SpriteId Load(const std::string& path) = 0;
    virtual void UnloadUnusedAssets() = 0;
};

struct SpriteEvent {
    SpriteId sprite;
    bool loaded;  // false: released
};

// The in-core store: every sprite the content knows, whether it is loaded, and who shows it.
class SpriteStore : public Resources {
public:
    explicit SpriteStore(const DisplayTree& tree) : tree_(tree) {}

    // A sprite the content can load by path. A region outline names its region and detail level.
    // Pinned sprites are held by the content itself and never released.
    SpriteId Register(const std::string& path, int region = -1, int detail = -1, bool pinned = false);

    SpriteId Load(const std::string& path) override;
    void UnloadUnusedAssets() override;

    SpriteId Find(const std::string& path) const;
    const std::string& PathOf(SpriteId id) const { return sprites_[size_t(id)].path; }
    int RegionOf(SpriteId id) const { return sprites_[size_t(id)].region; }
    int DetailOf(SpriteId id) const { return sprites_[size_t(id)].detail; }
    bool IsLoaded(SpriteId id) const { return id >= 0 && size_t(id) < sprites_.size() && sprites_[size_t(id)].loaded; }
    size_t LoadedCount() const { return loadedCount_; }
    int UnloadCalls() const { return unloadCalls_; }
    size_t Count() const { return sprites_.size(); }

    // Host side: loads and releases since the last call, in order.
    void TakeEvents(std::vector<SpriteEvent>& out);

private:
    struct Sprite {
        std::string path;
        int region, detail;
        bool pinned, loaded;
    };
    const DisplayTree& tree_;
    std::vector<Sprite> sprites_;
    std::unordered_map<std::string, SpriteId> byPath_;
    std::vector<SpriteEvent> events_;
    std::vector<uint8_t> referenced_;  // scratch of UnloadUnusedAssets
    size_t loadedCount_ = 0;
    int unloadCalls_ = 0;
};

}  // namespace conquest
