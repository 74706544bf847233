/*
 * Puts localisation components on real scene objects and checks the text, sprite or texture they
 * show. `Make` creates a new object for each component, and `Use` switches the language, which
 * makes the listening components bind again before the assertions read their public fields.
 * Expected texts come either from literals or from `Locale`, which answers in the language set at
 * that moment. The objects are collected in one list and must be destroyed before the base
 * teardown.
 */
#include "LanguageFixture.h"
#include "engine/core/Engine.h"
#include "engine/scene/SceneObject.h"
#include "localisation/LocaleImage.h"
#include "localisation/LocaleRawImage.h"
#include "localisation/LocaleRichText.h"
#include "localisation/LocaleRichTextUI.h"
#include "localisation/LocaleSpriteRenderBinder.h"
#include "localisation/LocaleText.h"
#include "localisation/LocaleTextMeshBinder.h"
#include "localisation/LocalisationErrors.h"
#include "localisation/generated/Locale.h"
#include "localisation/generated/LocaleConfig.h"

namespace {

using Languages::LocalLanguage;
using Languages::Generated::Locale;

struct LocaleComponentsTest : l10n_test::LanguageTest {
    // Destroying an object also ends its component's listening, so this goes first and no
    // component of the test is still subscribed when the base teardown runs.
    void TearDown() override {
        for (engine::SceneObject* object : objects) {
            engine::Object::DestroyImmediate(object);
        }
        l10n_test::LanguageTest::TearDown();
    }
    // Each call makes a fresh object, so right after it `objects.back()` is the owner of the
    // returned component. The pointer is borrowed and dangles once that object is destroyed.
    template <typename T, typename... Args>
    T* Make(Args&&... args) {
        objects.push_back(engine::SceneObject::Create("label"));
        return objects.back()->AddComponent<T>(std::forward<Args>(args)...);
    }

    engine::Engine engine;
    std::vector<engine::SceneObject*> objects;
};

// Counts how often components announce themselves. The event is bound to this very instance, so
// the instance must outlive the registration.
struct Initialized {
    int calls = 0;
    void On(Languages::ILocaleComponent* const&) { ++calls; }
};

TEST_F(LocaleComponentsTest, ShowsItsKeyAndRebindsOnEveryChange) {
    Initialized initialized;
    auto& initializer = Languages::GlobalState::Instance().OnLocaleComponentInitializer();
    const auto listener = game::EventCallback<Languages::ILocaleComponent*>::Bind<&Initialized::On>(initialized);
    // Added before the label exists, so the binding done on creation is counted too.
    initializer.Add(listener);

    auto* label = Make<Languages::LocaleText>("CommonLoading");
    EXPECT_EQ(label->text, "Loading...");
    EXPECT_EQ(initialized.calls, 1);
    Use(LocalLanguage::French);
    EXPECT_EQ(label->text, "Chargement...");
    label->text = "written by someone else";
    // Setting the language that is already set still notifies, which is what overwrites the
    // foreign text.
    Use(LocalLanguage::French);
    EXPECT_EQ(label->text, "Chargement...");
    // One call from creation and one from each of the two `Use` calls, the repeated French
    // included.
    EXPECT_EQ(initialized.calls, 3);
    // The event belongs to the global state while the counter is a local, so the listener has to
    // be taken off before the test returns.
    initializer.Remove(listener);
}

TEST_F(LocaleComponentsTest, ArgumentsGoThroughTheTextFunction) {
    // The string "20" is converted to the number the text function takes, giving the same text as
    // `More(20)`.
    auto* good = Make<Languages::LocaleRichTextUI>("More", std::vector<std::string>{"20"});
    EXPECT_EQ(good->text, Locale::More(20));
    // "x" does not count as a parser error: the lookup succeeds with an empty text, and the
    // component shows that. The "3.5" used below does fail, and so leaves the old text standing.
    auto* bad = Make<Languages::RichTextUIEx>("More", std::vector<std::string>{"x"});
    EXPECT_EQ(bad->text, "");

    // A parser error keeps what was shown.
    auto* failing = Make<Languages::LocaleRichText>("More", std::vector<std::string>{"20"});
    // Copied before the switch, because `Locale::More` would answer in German afterwards.
    const std::string english = Locale::More(20);
    failing->arguments = {"3.5"};
    Use(LocalLanguage::German);
    EXPECT_EQ(failing->text, english);
    EXPECT_EQ(good->text, Locale::More(20));
    // Proves that the language really changed, so the unchanged text of `failing` comes from its
    // error and not from a missing notification.
    EXPECT_NE(good->text, english);
}

TEST_F(LocaleComponentsTest, EmptyKeyNeverChangesTheTextButListens) {
    auto* label = Make<Languages::LocaleText>();
    label->text = "kept";
    Use(LocalLanguage::German);
    EXPECT_EQ(label->text, "kept");
    // Assigning the key shows nothing by itself; the text follows at the next language change.
    label->key = "DialogPlay";
    Use(LocalLanguage::German);
    EXPECT_EQ(label->text, "Spielen");
}

TEST_F(LocaleComponentsTest, ADestroyedComponentNoLongerListens) {
    auto* label = Make<Languages::LocaleText>("DialogPlay");
    engine::Object::DestroyImmediate(objects.back());
    // Removes the entry as well, or `TearDown` would destroy the same object a second time. From
    // here on `label` dangles and must not be read.
    objects.pop_back();
    EXPECT_TRUE(Languages::GlobalState::Instance().OnLocalLanguageChangedEvent().Empty());
    (void)label;
    Use(LocalLanguage::French);
}

TEST_F(LocaleComponentsTest, BindersUseTheComponentsOfTheirObject) {
    objects.push_back(engine::SceneObject::Create("mesh"));
    // The text mesh is added first, so the binder finds it when it is added itself; "Play" is
    // expected without any language change.
    auto* mesh = objects.back()->AddComponent<engine::Text>();
    objects.back()->AddComponent<Languages::LocaleTextMeshBinder>("DialogPlay");
    EXPECT_EQ(mesh->text, "Play");

    RecordPictures();
    objects.push_back(engine::SceneObject::Create("picture"));
    auto* renderer = objects.back()->AddComponent<engine::SpriteRenderer>();
    objects.back()->AddComponent<Languages::LocaleSpriteRenderBinder>("PlaygroundTip5");
    EXPECT_EQ(renderer->sprite, "/Assets/Resources/Sprites/Playground/Tips5/Tip_English.png");
    // Italian has no tip of its own and keeps the English file, while Korean below has one.
    Use(LocalLanguage::Italian);
    EXPECT_EQ(renderer->sprite, "/Assets/Resources/Sprites/Playground/Tips5/Tip_English.png");
    Use(LocalLanguage::Korean);
    EXPECT_EQ(renderer->sprite, "/Assets/Resources/Sprites/Playground/Tips5/Tip_Korean.png");
    EXPECT_EQ(mesh->text, "플레이");

    // Without a renderer (or a text mesh) on its object a binder does nothing.
    Make<Languages::LocaleSpriteRenderBinder>("PlaygroundTip5");
    Make<Languages::LocaleTextMeshBinder>("DialogPlay");
    Use(LocalLanguage::French);
}

/// Answers no picture, as a missing file does.
class NoPictures : public Languages::IImageFetcher {
public:
    std::optional<engine::Sprite> FetchImage(std::string_view) override { return std::nullopt; }
};

TEST_F(LocaleComponentsTest, ImagesShowTheShippedPictureOfTheLanguage) {
    auto* image = Make<Languages::LocaleImage>("PlaygroundTip5");
    // A value that no lookup returns, so `activeSprite()` tells whether the override or the
    // image's own sprite is showing.
    image->sprite = "its_own";
    auto* raw = Make<Languages::LocaleRawImage>("CoinLevelCongratulation");
    EXPECT_EQ(image->overrideSprite, "Sprites/Playground/Tips5/Tip_English");
    EXPECT_EQ(image->activeSprite(), "Sprites/Playground/Tips5/Tip_English");
    EXPECT_EQ(raw->texture, "Sprites/CoinLevel/Congratulations/congratulation_English");
    Use(LocalLanguage::Japanese);
    EXPECT_EQ(image->overrideSprite, "Sprites/Playground/Tips5/Tip_Japanese");
    EXPECT_EQ(raw->texture, "Sprites/CoinLevel/Congratulations/congratulation_Japanese");
    Use(LocalLanguage::Spanish); // its own tip, the English congratulation
    EXPECT_EQ(image->overrideSprite, "Sprites/Playground/Tips5/Tip_Spanish");
    EXPECT_EQ(raw->texture, "Sprites/CoinLevel/Congratulations/congratulation_English");
    Use(LocalLanguage::Malay);
    EXPECT_EQ(image->overrideSprite, "Sprites/Playground/Tips5/Tip_English");

    // No picture clears the override, so the image's own sprite shows, and leaves no texture.
    Languages::GlobalState::Instance().SetFetcher(std::make_unique<NoPictures>());
    // Replacing the fetcher alone changes nothing on screen; the pictures are fetched again on
    // this change.
    Use(LocalLanguage::Korean);
    EXPECT_EQ(image->overrideSprite, "");
    EXPECT_EQ(image->activeSprite(), "its_own");
    EXPECT_EQ(raw->texture, "");
}

TEST_F(LocaleComponentsTest, PictureComponentsWithAnEmptyKeyKeepWhatTheyShowAndOthersThrow) {
    auto* image = Make<Languages::LocaleImage>();
    image->overrideSprite = "kept";
    auto* raw = Make<Languages::LocaleRawImage>();
    raw->texture = "kept";
    Use(LocalLanguage::French);
    EXPECT_EQ(image->overrideSprite, "kept");
    EXPECT_EQ(raw->texture, "kept");
    image->key = "Tip";
    // "Tip" names no picture. The component's error passes through the change event, so it
    // surfaces from the language switch itself. `raw` still has an empty key and takes no part in
    // it.
    EXPECT_THROW(Use(LocalLanguage::German), Languages::NotSupportedError);
}

// Keeps the fixture's own fetcher, so the pictures must really be found. A language without its
// own picture passes through the English one, so this proves that there is something to show, not
// that it is translated.
TEST_F(LocaleComponentsTest, EveryLanguagesPicturesAreShipped) {
    for (LocalLanguage language : Languages::Generated::LocaleConfig::Supports) {
        Use(language);
        EXPECT_TRUE(Locale::CoinLevelCongratulation().has_value()) << static_cast<int>(language);
        EXPECT_TRUE(Locale::PlaygroundTip5().has_value()) << static_cast<int>(language);
    }
}

} // namespace
