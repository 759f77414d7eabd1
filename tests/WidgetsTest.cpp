// The sound switch, the slider fill and the toggle that hides an object, and the sound itself.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "TestWorld.h"
#include "shell/AudioManager.h"
#include "shell/Slide.h"
#include "shell/Togglescript.h"

namespace conquest {
namespace {

TEST(AudioManager, StartsOnAndEachClickTogglesWithItsPicture) {
    TestWorld w;
    DisplayObject& button = w.tree()[w.tree().Find("InputCanvas/SoundButton")];
    const SpriteId on = w.game->sprites.Find("SoundOn"), off = w.game->sprites.Find("SoundOff");
    ASSERT_NE(on, kNoSprite);
    ASSERT_NE(off, kNoSprite);
    EXPECT_TRUE(w.game->sprites.IsLoaded(on) && w.game->sprites.IsLoaded(off));  // pinned
    EXPECT_EQ(w.audio.volume, 0.5f);
    EXPECT_TRUE(w.audio.playing);
    // The play counter tells a fresh start of the sound from one that was merely left running: it
    // is 1 after start-up and 2 after switching off and on.
    EXPECT_EQ(w.audio.plays, 1);
    EXPECT_EQ(button.button->picture, on);

    ASSERT_TRUE(w.game->Click("InputCanvas/SoundButton"));
    EXPECT_FALSE(w.audio.playing);
    EXPECT_EQ(button.button->picture, off);

    ASSERT_TRUE(w.game->Click("InputCanvas/SoundButton"));
    EXPECT_TRUE(w.audio.playing);
    EXPECT_EQ(w.audio.plays, 2);  // played again from the start
    EXPECT_EQ(button.button->picture, on);
}

TEST(AudioManager, TheSettingDoesNotSurviveARestart) {
    TestWorld w;
    ASSERT_TRUE(w.game->Click("InputCanvas/SoundButton"));
    ASSERT_FALSE(w.audio.playing);
    // The second game shares the first one's preferences but has its own player. Had the click
    // stored the setting, this player would stay silent.
    RecordingAudioPlayer audio;
    Game again(w.map, HostServices{w.prefs, audio, w.ads, w.clock, w.log}, GameOptions{});
    again.Start();
    EXPECT_TRUE(audio.playing);
}

TEST(Slide, FillFollowsTheSliderEveryFrame) {
    DisplayTree tree;
    DisplayObject& fill = tree[tree.Create("Fill", kNoObject)];
    fill.image = std::make_unique<ImageComp>();
    DisplayObject& slider = tree[tree.Create("Slider", kNoObject)];
    slider.slider = std::make_unique<SliderComp>();
    Slide slide(fill, &slider);
    slide.Start();
    // Both ends of the range are included, and the comparison is exact, so the value must arrive
    // unscaled and unrounded.
    for (float v : {0.3f, 0.0f, 1.0f}) {
        slider.SetSliderValue(v);
        // The fill is only brought up to date here; setting the slider alone is not what the test
        // relies on.
        slide.Update();
        EXPECT_EQ(fill.image->fill, v);
    }
}

TEST(Togglescript, HidesItsObjectWhileTheToggleIsOn) {
    DisplayTree tree;
    DisplayObject& toggle = tree[tree.Create("Toggle", kNoObject)];
    toggle.toggle = std::make_unique<ToggleComp>();
    DisplayObject& hidden = tree[tree.Create("Panel", kNoObject)];
    Togglescript script(toggle, &hidden);
    script.Start();
    // Going on, off and on again shows that the object comes back and can be hidden once more.
    for (bool on : {true, false, true}) {
        toggle.SetToggle(on);
        script.Update();
        EXPECT_EQ(hidden.ActiveSelf(), !on);
    }
}

// The background loop is our own content, committed: present, small, and an Ogg Vorbis stream.
TEST(ThemeSound, IsASmallVorbisStream) {
    // The source directory is a string literal set at compile time and joined to the path, so the
    // test does not depend on the working directory.
    std::ifstream in(CONQUEST_SOURCE_DIR "/content/audio/theme.ogg", std::ios::binary);
    ASSERT_TRUE(in) << "make sound writes content/audio/theme.ogg";
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_LT(bytes.size(), 300u * 1024);
    EXPECT_GT(bytes.size(), 10u * 1024);
    // Every Ogg page begins with these four bytes, so they must stand at offset 0.
    EXPECT_EQ(bytes.compare(0, 4, "OggS"), 0);
    // Vorbis's first header packet is the byte 1 followed by "vorbis". The hex escape ends before
    // the v, which is not a hex digit.
    EXPECT_NE(bytes.find("\x01vorbis"), std::string::npos);
}

}  // namespace
}  // namespace conquest
