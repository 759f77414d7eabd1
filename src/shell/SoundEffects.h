// Short sounds for what the player does: a send, a victory, a defeat, the turn's end, an alliance.
// The core decides which sound a press makes (from the state just before and after the rule's own
// handler) and queues it; the host plays the queue with the effects volume of the settings.
#pragma once

#include <cstdint>

#include "platform/DisplayTree.h"

namespace conquest {

class GameScript;

enum class SoundEffect : uint8_t { Send, Victory, Defeat, TurnEnd, Alliance, Count };
const char* SoundEffectName(SoundEffect effect);  // "send", "victory", ...: also the sound files' names

class SoundEffects {
public:
    explicit SoundEffects(GameScript& game) : game_(game) {}

    // After the rules' own start-up, so the handlers here wrap theirs.
    void Start();

    // The effects asked for since the last call, one bit per SoundEffect; empty while effects are off.
    uint32_t TakePending();
    void Queue(SoundEffect effect);

    bool enabled = true;  // the settings' "Sound effects"
    float volume = 0.8f;  // the settings' effects volume, 0..1

private:
    struct SendBefore {
        int32_t target = -1;
        bool hostile = false;  // the target was neither the player's nor an ally's
    };
    GameScript& game_;
    uint32_t pending_ = 0;
    SendBefore send_;
    bool turnWillRun_ = false, allianceWillForm_ = false;
};

}  // namespace conquest
