/*
 * Checks the audio manager by what reaches its sources: which clip starts, how many sources exist
 * and which requests are dropped. The first fixture writes clips of known length and makes the
 * manager late, so that a test can store its switches in PlayerPrefs first. The second runs the
 * explosion rule over the shipped settings instead. In both, a test makes a request, steps some
 * frames and then counts plays, with sixty frames to a second of game time.
 */
#include "ui/sound/AudioManager.h"

#include "../windows/SoundFixture.h"
#include "engine/core/Application.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/media/Audio.h"
#include "engine/media/AudioSource.h"
#include "engine/scene/SceneObject.h"
#include "game/field/Install.h"
#include "game/foundation/common/EventBus.h"
#include "game/foundation/common/Events.h"
#include "game/foundation/common/QuenmarkLog.h"
#include "game/foundation/settings/BubblesManager.h"
#include "game/foundation/settings/GameSettings.h"
#include "game/foundation/settings/Quenmark.h"

#include <memory>
#include <string>
#include <vector>

namespace game::ui::test {
namespace {

struct AudioManagerTest : SoundTest {
    void SetUp() override {
        SoundTest::SetUp();
        for (const char* key : {"sound_a1",
                                "sound_a2",
                                "sound_a3",
                                "sound_a4",
                                "sound_a5",
                                "sound_a6",
                                "sound_a7",
                                "sound_a8",
                                "sound_a9",
                                "sound_a10",
                                "sound_a11",
                                "sound_a12",
                                "sound_a13",
                                "sound_a14",
                                "sound_a15",
                                "sound_imp",
                                "sound_dialog",
                                "sound_egg_pop_1",
                                "sound_egg_pop_4",
                                "sound_se_st_bomb_accumulate5",
                                "sound_se_st_bomb_accumulate6",
                                "sound_se_st_bub_fall"}) {
            // One second is sixty frames: long enough for effects started a frame apart to
            // overlap, short enough for Frames(60) to see them end.
            WriteSound(key, 1.0f);
        }
        WriteSound("sound_background", 2.0f);
        WriteSound("sound_battle_bg", 2.0f);
        WriteSound("sound_long", 10.0f);
    }
    /// The manager, made and with its music clips loaded.
    AudioManager& Make() {
        // Not done in SetUp, because the manager reads the stored switches when it is created and
        // a test may want to set them first. The frame lets the music clips arrive.
        MakeAudioManager();
        Frames(1);
        return *audio;
    }
    // Takes the name without its prefix: "a1" plays the clip written as "sound_a1". The frame
    // gives the effect time to start, so the caller can inspect the pool at once.
    void Play(const std::string& name, bool important) {
        audio->LoadPlayEffect(name, important);
        Frames(1);
    }
    // Counts busy and idle sources alike, since a finished one stays under AudioPool until it is
    // destroyed.
    int ChildSources() const { return static_cast<int>(audio->AudioPool->children().size()); }
};

TEST_F(AudioManagerTest, CreationReadsTheSwitchesAndStartsTheMusicWhenItArrives) {
    engine::PlayerPrefs::SetInt("SoundEnable", 0);
    AudioManager& manager = Make();
    EXPECT_FALSE(AudioManager::SoundEnable());
    EXPECT_TRUE(AudioManager::MusicEnable());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SoundEnable", 1), 0);
    EXPECT_TRUE(manager.isPlayBg);
    ASSERT_TRUE(manager.bgAudio);
    ASSERT_TRUE(manager.battleBgAudio);
    EXPECT_TRUE(manager.AmbientSource->isPlaying());
    EXPECT_EQ(manager.AmbientSource->clip, manager.bgAudio);
    EXPECT_EQ(PlaysOf("sound_background"), 1);
    EXPECT_EQ(AudioManager::Default(), &manager);
}

TEST_F(AudioManagerTest, MusicOffAtStartStaysSilentAndBattleMusicSwapsSilently) {
    engine::PlayerPrefs::SetInt("MusicEnable", 0);
    AudioManager& manager = Make();
    EXPECT_FALSE(manager.isPlayBg);
    EXPECT_FALSE(manager.AmbientSource->isPlaying());
    // With music off only the clip is exchanged, so switching music on later starts the battle
    // clip.
    manager.ChangeBgMusic(true);
    EXPECT_FALSE(manager.AmbientSource->isPlaying());
    AudioManager::MusicEnable(true);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MusicEnable", 0), 1);
    EXPECT_TRUE(manager.AmbientSource->isPlaying());
    EXPECT_EQ(PlaysOf("sound_battle_bg"), 1) << "the swapped clip plays";
    AudioManager::MusicEnable(false);
    EXPECT_FALSE(manager.AmbientSource->isPlaying());
    EXPECT_EQ(engine::PlayerPrefs::GetInt("MusicEnable", 1), 0);
}

TEST_F(AudioManagerTest, SettingASwitchToItsValueStoresAndPostsNothing) {
    Make();
    int posts = 0;
    (void)EventBus::Instance().Register<>(Events::ID_SOUND_CHANGED, EventCallback<>::From([&] { ++posts; }));
    // Clears the keys after creation, so that a store made by the next two calls would show up in
    // HasKey.
    engine::PlayerPrefs::DeleteAll();
    AudioManager::SoundEnable(true);
    AudioManager::MusicEnable(true);
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("SoundEnable"));
    EXPECT_FALSE(engine::PlayerPrefs::HasKey("MusicEnable"));
    EXPECT_EQ(posts, 0);
    AudioManager::SoundEnable(false);
    EXPECT_EQ(posts, 1);
    EXPECT_EQ(engine::PlayerPrefs::GetInt("SoundEnable", 1), 0);
    // The callback refers to the local posts and the bus outlives this test, so it must be removed
    // before the function returns.
    EventBus::Instance().Unregister(Events::ID_SOUND_CHANGED);
}

TEST_F(AudioManagerTest, WithSoundOffNothingPlaysAndNothingIsReplayed) {
    Make();
    AudioManager::SoundEnable(false);
    Play("a1", true);
    AudioManager::SoundEnable(true);
    Frames(2);
    EXPECT_EQ(PlaysOf("sound_a1"), 0);
    EXPECT_TRUE(audio->_workingPools.empty());
}

TEST_F(AudioManagerTest, ThePoolStealsTheOldestUnimportantEffectOnly) {
    Make();
    // Ten requests take ten frames, about 0.17 s, so the one-second clips are all still playing
    // when the eleventh comes.
    for (int i = 1; i <= 10; ++i) {
        Play("a" + std::to_string(i), false);
    }
    EXPECT_EQ(ChildSources(), 10);
    // Working entries run from the oldest at the front to the newest at the back. The source is
    // noted before a11 plays because reuse moves it: the source of a1 is cut, gets the new clip
    // and turns up at the back.
    engine::AudioSource* oldest = audio->_workingPools.front()->audioSource.Get();
    Play("a11", false);
    EXPECT_EQ(ChildSources(), 10) << "the eleventh unimportant effect reuses a source";
    EXPECT_FALSE(audio->_workingPools.empty());
    EXPECT_EQ(audio->_workingPools.back()->audioSource.Get(), oldest);
    EXPECT_EQ(oldest->clip->name, "sound_a11");
    Play("imp", true);
    EXPECT_EQ(ChildSources(), 11) << "an important effect gets a new source";
}

TEST_F(AudioManagerTest, AllImportantMeansNewSourcesAndFifteenEndingKeepTen) {
    Make();
    for (int i = 1; i <= 15; ++i) {
        Play("a" + std::to_string(i), true);
    }
    Play("long", false);
    EXPECT_EQ(ChildSources(), 16) << "nothing unimportant to cut";
    // The fifteen short clips end during this wait. Ten of their sources stay idle for reuse and
    // sound_long keeps one more: 10 + 1 = 11.
    Frames(60);
    EXPECT_EQ(audio->_audioPools.size(), 10u);
    EXPECT_EQ(ChildSources(), 11) << "five destroyed, one still playing";
}

TEST_F(AudioManagerTest, AClipIsLoadedOnceAndKept) {
    Make();
    Play("a1", true);
    const engine::AudioClipRef first = audio->_workingPools.back()->audioSource->clip;
    Play("a1", true);
    EXPECT_EQ(audio->_workingPools.back()->audioSource->clip, first);
    Play("missing", true);
    Play("missing", true);
    EXPECT_EQ(console.Count(engine::LogType::Warning), 1u) << "a missing clip is reported once";
}

TEST_F(AudioManagerTest, NamedOperationsFollowTheirRules) {
    Make();
    audio->OnDragonEggPop();
    audio->OnDragonEggPopLong();
    audio->OnDragonEggPop();
    Frames(1);
    EXPECT_EQ(PlaysOf("sound_egg_pop_1"), 2);
    EXPECT_EQ(PlaysOf("sound_egg_pop_4"), 1);
    audio->OnBoomCollect(5);
    // SetUp wrote a clip for 6 too, so the silence comes from the rule and not from a missing
    // file.
    audio->OnBoomCollect(6);
    Frames(1);
    EXPECT_EQ(PlaysOf("sound_se_st_bomb_accumulate5"), 1);
    EXPECT_EQ(PlaysOf("sound_se_st_bomb_accumulate6"), 0);
    Frames(10); // the fall sound's clock starts at 0
    audio->OnBubbleFalled();
    Frames(3);
    audio->OnBubbleFalled(); // 0.05 s later
    Frames(4);
    audio->OnBubbleFalled(); // 0.117 s after the first
    Frames(1);
    EXPECT_EQ(PlaysOf("sound_se_st_bub_fall"), 2);
}

TEST_F(AudioManagerTest, FadesRunOnGameTimeAndTheAmbientCheckLogs) {
    AudioManager& manager = Make();
    manager.DepressedMusic();
    // Twelve frames are 0.2 s, by which time the volume has dropped from 0.5 to about half of
    // that.
    Frames(12);
    EXPECT_NEAR(manager.AmbientSource->volume(), 0.25f, 0.02f);
    Frames(20);
    EXPECT_FLOAT_EQ(manager.AmbientSource->volume(), 0);
    manager.RecoveryMusic();
    Frames(30);
    EXPECT_FLOAT_EQ(manager.AmbientSource->volume(), 0.5f);
    engine::Application::SetIdentifier("com.bubble.shooter.test"); // a debug package writes the debug log
    // Makes the log take up the identifier set above, so it has to stand before the call that
    // logs.
    Quenmark::Log::Reinitialize();
    manager.CheckingAmbient();
    EXPECT_TRUE(console.Contains("[AudioManager]:Background music is playing?(True), the volumn is (0.5)."));
}

} // namespace
} // namespace game::ui::test

namespace game::ui::test {
namespace {

/// The explosion rule over the shipped settings and clips.
struct ExplosionTest : SoundTest {
    // Owns the settings that Quenmark receives as a plain pointer, so it must live until TearDown
    // has withdrawn that pointer.
    std::unique_ptr<GameSettings> settings;
    int configured = 0;   ///< a colour with its own clip, not a small coin
    int unconfigured = 0; ///< a colour without one
    std::string configuredClip;

    void SetUp() override {
        SoundTest::SetUp();
        UseShippedData();
        field::Install();
        auto loaded = GameSettings::Load();
        ASSERT_TRUE(loaded);
        settings = std::make_unique<GameSettings>(std::move(*loaded));
        Quenmark::LoadBubbleConfigs(settings.get());
        for (const auto& [colour, bubble] : BubblesManager::BubbleCache()) {
            // Colours 40 to 44 are the small coins with their shared clip, and 51 stays silent, so
            // neither can serve as the ordinary colour with a clip. A field still at 0 means not
            // found yet, which keeps the first match.
            const bool coin = colour >= 40 && colour <= 44;
            if (!bubble->exploseAudio.empty() && !coin && colour != 51 && configured == 0) {
                configured = colour;
                configuredClip = bubble->exploseAudio;
            } else if (bubble->exploseAudio.empty() && colour != 51 && unconfigured == 0) {
                unconfigured = colour;
            }
        }
        ASSERT_NE(configured, 0);
        ASSERT_NE(unconfigured, 0);
        audio = ResourceLoad::Instance().Instantiate("AudioManager")->GetComponent<AudioManager>();
        // Thirty frames make 0.5 s, well past the 150 ms gap, so the first request of a test is
        // not refused.
        Frames(30); // the clocks of the rule start at 0
    }
    void TearDown() override {
        Quenmark::LoadBubbleConfigs(nullptr);
        SoundTest::TearDown();
    }
    static int DefaultPlays() {
        // The default has three clips; the sum keeps the tests independent of which one is chosen.
        return PlaysOf("sound_bubble_explode_1") + PlaysOf("sound_bubble_explode_2") +
               PlaysOf("sound_bubble_explode_3");
    }
};

TEST_F(ExplosionTest, AConfiguredClipStartsAtMostOncePer150Ms) {
    audio->OnBubbleExplose(configured, 1);
    Frames(6); // 0.1 s
    // Six frames are 0.1 s, inside the 150 ms, so this request adds no play. The third call comes
    // when the gap is over.
    audio->OnBubbleExplose(configured, 1);
    Frames(6);
    EXPECT_EQ(PlaysOf(configuredClip), 1);
    Frames(6); // 0.2 s after the first
    audio->OnBubbleExplose(configured, 1);
    Frames(1);
    EXPECT_EQ(PlaysOf(configuredClip), 2);
    EXPECT_EQ(DefaultPlays(), 0);
}

TEST_F(ExplosionTest, WithoutAConfiguredClipOnlyOddRingsAndFallsSound) {
    // Odd positive turns sound, 0 and even positive ones do not, and -2 marks a falling bubble,
    // which does. Since -1 is odd but silent, a plain test for oddness would not be enough.
    const struct {
        int turn;
        int plays;
    } cases[] = {{1, 1}, {3, 1}, {2, 0}, {0, 0}, {-1, 0}, {-2, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.turn);
        const int before = DefaultPlays();
        audio->OnBubbleExplose(unconfigured, c.turn);
        Frames(6);
        EXPECT_EQ(DefaultPlays() - before, c.plays);
    }
    const int before = DefaultPlays();
    audio->OnBubbleExplose(configured, -2); // a falling bubble takes the default even with its own clip
    audio->OnBubbleExplose(51, 1);          // the big coin's edge never sounds
    audio->OnBubbleExplose(250, 1);         // nor a colour without a record
    Frames(2);
    EXPECT_EQ(DefaultPlays() - before, 1);
    EXPECT_EQ(PlaysOf(configuredClip), 0);
}

TEST_F(ExplosionTest, SmallCoinsUseTheCoinClip) {
    // A small coin keeps its clip even when it falls (-2), whereas an ordinary colour with its own
    // clip changes to the default.
    audio->OnBubbleExplose(42, -2);
    Frames(2);
    EXPECT_EQ(PlaysOf("sound_coin_explode"), 1);
}

} // namespace
} // namespace game::ui::test
