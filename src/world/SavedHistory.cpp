// The world history beside the saved game: one blob in the host's history store, tied to the
// saved game by its turn, its player and a hash of its holders.
#include <vector>

#include "platform/HistoryStore.h"
#include "world/GameScript.h"

namespace conquest {

namespace {

uint64_t CurrentHoldersHash(const GameScript& g, std::vector<uint8_t>& holders) {
    holders.resize(size_t(g.RegN));
    WorldHistory::Holders(g, holders.data());
    return WorldHistory::HoldersHash(holders.data(), g.RegN);
}

}  // namespace

void GameScript::SaveHistory() {
    if (!historyStore || !history.Started()) return;
    std::vector<uint8_t> holders, blob;
    history.Serialize(blob, CurrentHoldersHash(*this, holders));
    if (!historyStore->Save(blob)) platform.log.Line("world history not saved");
}

void GameScript::LoadHistory() {
    std::vector<uint8_t> holders, blob;
    if (historyStore && historyStore->Load(blob) &&
        history.Adopt(blob, RegN, MyColorIndex, record.turn, CurrentHoldersHash(*this, holders)))
        return;
    history.Begin(*this, record.turn);
}

}  // namespace conquest
