/*
 * Works out which sounds a button press earns by looking at the game before and after the press is
 * handled, and collects them as bits until the host takes them. The before call records what the
 * press is about to do, since the handler may change that state; the after call queues sounds from
 * the record.
 */
#include "shell/SoundEffects.h"

#include "world/GameScript.h"

namespace conquest {

namespace {
const char* const kNames[] = {"send", "victory", "defeat", "turn", "alliance"};
static_assert(sizeof(kNames) / sizeof(kNames[0]) == size_t(SoundEffect::Count), "a name for every effect");

}  // namespace

const char* SoundEffectName(SoundEffect effect) {
    return effect < SoundEffect::Count ? kNames[size_t(effect)] : "";
}

void SoundEffects::Queue(SoundEffect effect) {
    // Repeats merge into one bit. Send and Victory together give 1 | 2 = 3.
    if (enabled && effect < SoundEffect::Count) pending_ |= 1u << uint32_t(effect);
}

uint32_t SoundEffects::TakePending() {
    const uint32_t p = pending_;
    // Cleared even while effects are off, so old sounds do not play when they are switched on
    // again.
    pending_ = 0;
    return enabled ? p : 0;
}

void SoundEffects::Start() {
    GameScript& g = game_;
    const ObjId send = g.SendButton ? g.SendButton->Id() : kNoObject;
    const ObjId nextTurn = g.NextTurnButton ? g.NextTurnButton->Id() : kNoObject;
    const ObjId alliance = g.AllianceButton ? g.AllianceButton->Id() : kNoObject;
    g.tree.clickObserver = [this, &g, send, nextTurn, alliance](ObjId id, bool before) {
        if (id == send) {
            if (before) {
                // Reset first, so the early return below leaves target at -1 and the after call
                // stays silent.
                send_ = {};
                const int32_t t = g.attackedRegion;
                if (!g.attackPlanned || t < 0 || t >= g.RegN || g.troopsToSend <= 0) return;
                send_.target = t;
                // The target shows the highlight while the panel is open; its holder is in the saved tint.
                const Color owner = ToColor(g.RegOrigColor[size_t(t)]);
                send_.hostile = owner != g.MyColor && !g.IsAlly(owner, g.MyColor);
            } else if (send_.target >= 0) {
                Queue(SoundEffect::Send);
                // Sending to one's own or an ally's region gives only the send sound; otherwise
                // the region's colour after the press decides the outcome.
                if (send_.hostile)
                    Queue(g.RegionColor(send_.target) == g.MyColor ? SoundEffect::Victory : SoundEffect::Defeat);
                send_ = {};
            }
        } else if (id == nextTurn) {
            // Judged before the press, because running the turn can change these conditions.
            if (before) turnWillRun_ = !g.attackPlanned && !g.escapeMenuOpen && g.PlayerHasNation();
            else if (turnWillRun_) Queue(SoundEffect::TurnEnd);
        } else if (id == alliance) {
            if (before) {
                const int32_t s = g.attackInit;
                allianceWillForm_ = g.allyStatus == "Enemy" && s >= 0 && s < g.RegN && g.RegArmy[size_t(s)] >= g.allyCost;
            } else if (allianceWillForm_) {
                Queue(SoundEffect::Alliance);
            }
        }
    };
}

}  // namespace conquest
