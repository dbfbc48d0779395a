/*
 * Sends hand-built SDL events through an InputRouter to a small canvas and checks who gets them:
 * the text field that holds the keyboard, the button under a click, or the world's key state. The
 * fixture builds a new world, router and widgets for each test, and two counters fed by the
 * widgets' callbacks show how often an edit ended or the button was pressed. A field takes typing
 * only after a click has given it the keyboard, and the router keeps that focus from one event to
 * the next. The last test needs no fixture and checks the key mapping alone.
 */
#include <gtest/gtest.h>

#include <string>

#include "SdlEvents.h"
#include "app/desktop/InputRouter.h"
#include "platform/core/World.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Label.h"

namespace {

// Builds only the press, with no release to follow: the tests expect fields and buttons to react
// to the press itself.
SDL_Event Click(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// A canvas at scale 1 with a text field at (100..400, 100..160) and a button beside it
// at (500..700, 100..160).
class InputRouterTest : public testing::Test {
protected:
    // The caption is made last and as the button's sibling, not its child, so a click at (600,
    // 130) lands on a separate widget before the button.
    void SetUp() override {
        world.SetScreenSize({1920, 1080});
        eng::GameObject* canvas = world.CreateObject("Canvas");
        canvas->AddComponent<eng::Canvas>();
        field = Place<eng::InputField>(canvas, "OfferField", {100, 100}, {300, 60});
        field->onEndEdit.Add([this] { ++endEdits; });
        button = Place<eng::Button>(canvas, "BuyButton", {500, 100}, {200, 60});
        button->onClick.Add([this] { ++presses; });
        // A caption over the button lets clicks through to it.
        Place<eng::Label>(button->gameObject().parent(), "Caption", {520, 110}, {160, 40});
    }

    template <class T>
    T* Place(eng::GameObject* parent, const char* name, eng::Vec2 pos, eng::Vec2 size) {
        T* w = world.CreateObject(name, parent)->AddComponent<T>();
        // With anchors and pivot at zero, pos is the widget's own corner: {100, 100} with size
        // {300, 60} covers x 100..400 and y 100..160.
        w->anchorMin = w->anchorMax = w->pivot = {0, 0};
        w->pos = pos;
        w->size = size;
        return w;
    }

    void Send(const SDL_Event& e) { router.Handle(world, e); }

    // Declared before the router, so it is destroyed after it.
    eng::World world;
    InputRouter router;
    eng::InputField* field = nullptr;
    eng::Button* button = nullptr;
    int endEdits = 0;
    int presses = 0;
};

}  // namespace

// Text sent before the click is dropped, not kept for later. Enter fires onEndEdit once and gives
// up the keyboard, but the typed text stays.
TEST_F(InputRouterTest, TypingGoesIntoTheClickedFieldUntilEnterEndsIt) {
    Send(Text("5"));  // no field has the keyboard yet
    EXPECT_EQ(field->text, "");
    Send(Click(150, 130));
    ASSERT_EQ(router.focused(), field);
    Send(Text("12"));
    Send(Text("3"));
    EXPECT_EQ(field->text, "123");
    Send(Key(SDLK_BACKSPACE));
    EXPECT_EQ(field->text, "12");
    EXPECT_EQ(endEdits, 0);
    Send(Key(SDLK_RETURN));
    EXPECT_EQ(endEdits, 1);
    EXPECT_EQ(router.focused(), nullptr);
    Send(Text("9"));
    EXPECT_EQ(field->text, "12");
}

TEST_F(InputRouterTest, EscapeAndClickingElsewhereEndEditingToo) {
    Send(Click(150, 130));
    Send(Key(SDLK_ESCAPE));
    EXPECT_EQ(endEdits, 1);
    EXPECT_EQ(router.focused(), nullptr);

    // Clicking the field it is already in changes nothing.
    Send(Click(150, 130));
    Send(Click(160, 140));
    EXPECT_EQ(endEdits, 1);
    // Clicking a button ends the edit first, then presses the button.
    button->onClick.Add([this] { EXPECT_EQ(endEdits, 2); });
    // The check added above runs during the press, so it would see 1 instead of 2 if the button
    // were pressed before the edit ended.
    Send(Click(600, 130));
    EXPECT_EQ(endEdits, 2);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(router.focused(), nullptr);
}

TEST_F(InputRouterTest, ClicksPressButtonsThroughTheirCaptionAndMissesNothingElse) {
    Send(Click(600, 130));  // on the caption label
    EXPECT_EQ(presses, 1);
    Send(Click(900, 900));  // empty screen
    EXPECT_EQ(presses, 1);
    // A disabled button under the click leaves the count at 1.
    button->interactable = false;
    Send(Click(600, 130));
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(router.focused(), nullptr);
}

// The accented letter is two bytes in UTF-8; removing just one would leave a broken character
// behind.
TEST_F(InputRouterTest, BackspaceRemovesAWholeCharacterAndTheLimitNeverSplitsOne) {
    Send(Click(150, 130));
    Send(Text("a\xc3\xa9"));  // "aé"
    Send(Key(SDLK_BACKSPACE));
    EXPECT_EQ(field->text, "a");
    Send(Key(SDLK_BACKSPACE));
    Send(Key(SDLK_BACKSPACE));  // on an empty field
    EXPECT_EQ(field->text, "");

    // The limit counts bytes. Text that is too long is cut to what fits, so "12345" becomes "123".
    field->characterLimit = 3;
    Send(Text("12345"));
    EXPECT_EQ(field->text, "123");
    field->text = "ab";
    Send(Text("\xc3\xa9"));  // two bytes do not fit in the one left
    EXPECT_EQ(field->text, "ab");
    Send(Text("c"));
    EXPECT_EQ(field->text, "abc");
}

TEST_F(InputRouterTest, GameKeysReachTheWorldOnlyWhileNoFieldHasTheKeyboard) {
    Send(Key(SDLK_w));
    EXPECT_TRUE(world.input().GetKey(eng::Key::W));
    EXPECT_TRUE(world.input().GetKeyDown(eng::Key::W));
    Send(Key(SDLK_w, false));
    EXPECT_FALSE(world.input().GetKey(eng::Key::W));

    // D goes down before the field has the keyboard and comes up after. If its release were
    // swallowed like the press of A, the world would think D was held for good.
    Send(Key(SDLK_d));
    Send(Click(150, 130));
    Send(Key(SDLK_a));
    EXPECT_FALSE(world.input().GetKey(eng::Key::A));
    // A key let go while typing is still let go.
    Send(Key(SDLK_d, false));
    EXPECT_FALSE(world.input().GetKey(eng::Key::D));
}

// Losing the keyboard this way does not count as finishing an edit, so onEndEdit stays silent and
// endEdits is still 0 at the end.
TEST_F(InputRouterTest, AHiddenOrRemovedFieldLosesTheKeyboardQuietly) {
    Send(Click(150, 130));
    field->gameObject().SetActive(false);
    EXPECT_EQ(router.focused(), nullptr);
    Send(Text("1"));
    EXPECT_EQ(field->text, "");
    field->gameObject().SetActive(true);
    Send(Click(150, 130));
    // The field pointer must not be used from here on; only the router and the counter are
    // checked.
    world.Destroy(&field->gameObject());
    world.Step(1.0f / 60);
    EXPECT_EQ(router.focused(), nullptr);
    Send(Key(SDLK_RETURN));
    EXPECT_EQ(endEdits, 0);
}

TEST(InputRouterKeys, MapsTheGameKeys) {
    struct Case {
        SDL_Keycode sdl;
        eng::Key key;
    } cases[] = {
        {SDLK_w, eng::Key::W},          {SDLK_a, eng::Key::A},
        {SDLK_s, eng::Key::S},          {SDLK_d, eng::Key::D},
        {SDLK_UP, eng::Key::Up},        {SDLK_DOWN, eng::Key::Down},
        {SDLK_LEFT, eng::Key::Left},    {SDLK_RIGHT, eng::Key::Right},
        {SDLK_SPACE, eng::Key::Space},  {SDLK_e, eng::Key::E},
        {SDLK_f, eng::Key::F},          {SDLK_ESCAPE, eng::Key::Escape},
        {SDLK_RETURN, eng::Key::Enter}, {SDLK_KP_ENTER, eng::Key::Enter},
        {SDLK_LSHIFT, eng::Key::Shift}, {SDLK_RSHIFT, eng::Key::Shift},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InputRouter::GameKey(c.sdl), c.key) << SDL_GetKeyName(c.sdl);
    // A key the game does not use gives an empty result, which tests as false.
    EXPECT_FALSE(InputRouter::GameKey(SDLK_q));
    EXPECT_FALSE(InputRouter::GameKey(SDLK_F11));
}
