// A seeded player for the soak that acts every turn through the game's own buttons and pointer,
// as a host drives them: dispatches, gathers, recruits, drags an army, makes and breaks
// alliances, builds and razes strongholds. Its choices come from its own generator, so the
// game's draws stay the game's.
#pragma once

#include <cstdint>
#include <random>

#include "drive/SelfPlayGame.h"

namespace conquest {

class ActivePlayer {
public:
    ActivePlayer(SelfPlayGame& game, uint64_t seed) : s_(game), rng_(seed * 0x9E3779B97F4A7C15ULL + 1) {}

    // One turn's orders, before Next Turn. Counts of what took effect are kept below.
    void Act();

    // The start-up world's largest nation, as the menu numbers it: the longest-lived seat.
    static int32_t LargestNation(const GameScript& g);

    int64_t dispatches = 0, gathers = 0, recruits = 0, drags = 0, alliances = 0, strongholds = 0, newGames = 0;

private:
    GameScript& g() { return s_.g(); }
    int32_t Pick(int32_t n) { return n > 0 ? int32_t(rng_() % uint64_t(n)) : 0; }
    int32_t OwnRegion();                 // a random region of the player's, or -1
    int32_t Neighbour(int32_t r, bool own);  // a random neighbour of r held (or not) by the player, or -1
    bool Select(int32_t r);              // taps r; true when it became the selected source
    void Tap(int32_t r);
    void Click(DisplayObject* button);
    void Frame(float dt);
    void Pointer(int32_t r);             // the mouse over region r's button

    void Dispatch();
    void Alliance();
    void Gather();
    void Stronghold();
    void Recruit();
    void Drag();

    SelfPlayGame& s_;
    std::mt19937_64 rng_;
    ObjId hovered_ = kNoObject;
};

}  // namespace conquest
