/*
 * Describes a region in text, keeps that text current in the details panel, and picks the
 * neighbour lying in a direction. Show records the region and fills the panel; Update then
 * rebuilds the text through RegionDetailsText, which asks RegionHolder for the nation. The
 * direction search uses only the map, not the state of the game.
 */
#include "shell/RegionDetails.h"

#include <cmath>

#include "content/RegionName.h"
#include "world/GameScript.h"

namespace conquest {

int32_t RegionHolder(const GameScript& g, int32_t r) {
    if (r < 0 || r >= g.RegN) return kNoNation;
    const Tint t = g.RegionTint(r);
    // A region tinted MoveColor is a highlighted target, so its holder is read from the saved
    // colour instead.
    const Color c = TintEquals(t, g.MoveColor) ? ToColor(g.RegOrigColor[size_t(r)]) : ToColor(t);
    return g.ColorToNationID(c);
}

std::string GroupThousands(int64_t n) {
    std::string digits = std::to_string(n < 0 ? -n : n), out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in where the digits left are a multiple of three: 1234567 gets one with 6
        // left and one with 3 left, giving 1,234,567.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    if (n < 0) out.insert(out.begin(), '-');
    return out;
}

std::string RegionDetailsText(const GameScript& g, const MapData& map, int32_t r) {
    // r indexes both the game's arrays and the map's regions, so it is checked against both sizes.
    if (r < 0 || r >= g.RegN || size_t(r) >= map.regions.size()) return "";
    // Built by appends: g++ 12 warns falsely (-Wrestrict) on chained string concatenation.
    std::string s = RegionDisplayName(map, r);
    const int32_t n = RegionHolder(g, r);
    s.append("\n");
    if (n == kNoNation) s.append("No nation");
    else s.append(g.CountryName[size_t(n)]);
    if (n != kNoNation && n == g.MyColorIndex && g.PlayerHasNation()) s.append(" (you)");
    const int32_t troops = g.RegArmy[size_t(r)];
    s.append("\n").append(GroupThousands(troops)).append(troops == 1 ? " troop" : " troops");
    if (g.RegStronghold[size_t(r)]) s.append("\nStronghold");
    if (n != kNoNation && n != g.MyColorIndex && g.PlayerHasNation() && g.IsAlly(g.NationsColors[size_t(n)], g.MyColor))
        s.append("\nAllied");
    return s;
}

int32_t NeighbourInDirection(const MapData& map, int32_t r, float dx, float dy) {
    if (r < 0 || size_t(r) >= map.regions.size()) return -1;
    const float len = std::sqrt(dx * dx + dy * dy);
    // Written as a negation so that NaN is refused along with zero length.
    if (!(len > 0)) return -1;
    dx /= len;
    dy /= len;
    const MapRegion& from = map.regions[size_t(r)];
    const float minCos = std::cos(70.0f * 3.14159265f / 180);
    int32_t best = -1;
    float bestScore = 0;
    for (int32_t n : from.neighbours) {
        if (n < 0 || size_t(n) >= map.regions.size()) continue;
        const MapRegion& to = map.regions[size_t(n)];
        float vx = to.labelX - from.labelX, vy = to.labelY - from.labelY;
        const float d = std::sqrt(vx * vx + vy * vy);
        if (!(d > 0)) continue;
        const float c = (vx * dx + vy * dy) / d;
        // Cosine falls as the angle grows, so a value under cos 70 degrees, about 0.342, lies
        // outside the cone.
        if (c < minCos) continue;
        // Straight ahead and near beats far or to the side.
        const float score = c * c / (1 + d / 1000);
        // Dead ahead at distance 1000 scores 1 / 2 = 0.5; 60 degrees off at 250 scores 0.25 / 1.25
        // = 0.2 and loses. Equal scores keep the earlier neighbour.
        if (best < 0 || score > bestScore) {
            best = n;
            bestScore = score;
        }
    }
    return best;
}

RegionDetails::RegionDetails(DisplayTree& tree, const GameScript& game, const MapData& map)
    : tree_(tree), game_(game), map_(map) {
    panel_ = tree.Get(tree.Find("InputCanvas/RegionDetails"));
    text_ = tree.Get(tree.Find("InputCanvas/RegionDetails/Text"));
}

void RegionDetails::Show(int32_t region) {
    if (!panel_ || !text_) return;
    if (region < 0 || region >= game_.RegN) region = -1;
    shown_ = region;
    if (region < 0) {
        tree_.HideWithChildren(panel_->Id());
        return;
    }
    text_->SetText(RegionDetailsText(game_, map_, region));
    tree_.ShowWithChildren(panel_->Id());
}

void RegionDetails::Update() {
    // shown_ is non-negative only after Show has found both objects; an unchanged text is not set
    // again.
    if (shown_ >= 0 && text_) {
        std::string s = RegionDetailsText(game_, map_, shown_);
        if (s != text_->text->text) text_->SetText(s);
    }
}

}  // namespace conquest
