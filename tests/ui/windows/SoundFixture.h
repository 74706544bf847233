/*
 * Extends the user-interface fixture so that tests can play sounds and count them. A test writes
 * the clips it needs, calls MakeAudioManager, steps frames, and then asks PlaysOf what was
 * recorded. Preferences and the audio manager's static state are cleared both before and after a
 * test, so neither carries over.
 */
#pragma once

#include "UiFixture.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/media/Audio.h"
#include "game/foundation/common/EventBus.h"
#include "ui/sound/AudioManager.h"
#include "ui/windows/ResourceLoad.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace game::ui::test {

/// The user-interface fixture with sound: clips are WAV files of a given length written into the
/// test's resources folder, the audio record is read back, and frames are 1/60 s.
struct SoundTest : UiTest {
    // Null until a test calls MakeAudioManager; it then points at a component owned by its scene
    // object, so it must not be deleted here.
    AudioManager* audio = nullptr;

    // The base fixture is set up first and torn down last, so the clean-up here runs while its
    // engine is still there.
    void SetUp() override {
        UiTest::SetUp();
        engine::PlayerPrefs::DeleteAll();
        AudioManager::ResetStatics();
    }
    void TearDown() override {
        AudioManager::ResetStatics();
        engine::PlayerPrefs::DeleteAll();
        UiTest::TearDown();
    }
    /// A silent mono 16-bit clip of `seconds` at 8000 Hz as Sounds/<key>.wav.
    void WriteSound(const std::string& key, float seconds) {
        std::filesystem::create_directories(folder.Path() / "Sounds");
        std::ofstream out(folder.Path() / "Sounds" / (key + ".wav"), std::ios::binary);
        const std::uint32_t rate = 8000;
        // Two bytes per sample: 0.1 s gives 800 samples and 1600 bytes. Cutting to whole samples
        // before doubling keeps the size even.
        const std::uint32_t bytes = static_cast<std::uint32_t>(seconds * rate) * 2;
        // WAV numbers are little-endian and the helpers write the machine's own byte order, so a
        // little-endian host is assumed.
        auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
        auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
        out.write("RIFF", 4);
        // The RIFF size leaves out its own first 8 bytes of the 44-byte header, hence 36 plus the
        // data: 1636 for 1600 bytes.
        u32(36 + bytes);
        out.write("WAVEfmt ", 8);
        u32(16);
        u16(1);
        u16(1);
        u32(rate);
        u32(rate * 2);
        u16(2);
        u16(16);
        out.write("data", 4);
        u32(bytes);
        out << std::string(bytes, '\0');
    }
    // Not part of SetUp: tests that need sound call it themselves. "AudioPool" refers to the child
    // object by name, so both names have to stay the same.
    void MakeAudioManager() {
        WriteLayout("AudioManager", R"({"name": "AudioManager", "components": [
            {"type": "engine::AudioSource", "loop": true, "playOnAwake": false, "volume": 0.5},
            {"type": "AudioManager", "AmbientSource": "", "AudioPool": "AudioPool"}],
            "children": [{"name": "AudioPool"}]})");
        audio = ResourceLoad::Instance().Instantiate("AudioManager")->GetComponent<AudioManager>();
    }
    void Frames(int count) { engine.StepFrames(count, 1.0 / 60.0); }
    // Counts over the whole record, not since the last call, and takes only Play events of exactly
    // this clip.
    static int PlaysOf(const std::string& clip) {
        const auto& record = engine::Audio::Recorded();
        return static_cast<int>(std::count_if(record.begin(), record.end(), [&](const engine::Audio::Event& e) {
            return e.kind == engine::Audio::Kind::Play && e.clip == clip;
        }));
    }
};

} // namespace game::ui::test
