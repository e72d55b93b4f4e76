// Presses, clicks and the controls, driven through the same event path the pointer takes.
#include <vector>

#include "UIFixture.h"

using namespace Engine;

namespace UITest {

using Interaction = UIFixture;

TEST_F(Interaction, SiblingOrderDecidesWhichOverlappingButtonGetsThePress) {
    GameObject* panel = Box("Panel", canvas, {0, 0}, {600, 400});
    Button* a = MakeButton("A", panel, {0, 0});
    Button* b = MakeButton("B", panel, {50, 0});  // overlaps A; later sibling, so on top
    std::vector<char> got;
    a->onClick.AddListener([&] { got.push_back('a'); });
    b->onClick.AddListener([&] { got.push_back('b'); });
    Vec2 overlap{480 + 25, 300};  // screen point inside both

    driver.ClickAt(overlap);
    EXPECT_EQ(got, std::vector<char>({'b'}));

    // Moving A to the end puts it on top at once, without a frame in between.
    a->transform().SetAsLastSibling();
    driver.ClickAt(overlap);
    EXPECT_EQ(got, std::vector<char>({'b', 'a'}));

    // An inactive object takes no hit: the press reaches the one below.
    a->gameObject()->SetActive(false);
    driver.ClickAt(overlap);
    EXPECT_EQ(got, std::vector<char>({'b', 'a', 'b'}));

    // A control that is not interactable does not act, and its graphic still covers what is below.
    a->gameObject()->SetActive(true);
    a->SetInteractable(false);
    driver.ClickAt(overlap);
    EXPECT_EQ(got, std::vector<char>({'b', 'a', 'b'}));

    // Only the topmost target gets the press: a part of B outside A still reaches B.
    driver.ClickAt({480 + 120, 300});
    EXPECT_EQ(got, std::vector<char>({'b', 'a', 'b', 'b'}));
}

// The per-frame check reads the layout the last Build made: a hit on a control's own child counts as the
// control, and a change since shows only once the interface is laid out again.
TEST_F(Interaction, HitsUnderBuiltReadsTheLastLayout) {
    GameObject* panel = Box("Panel", canvas, {0, 0}, {600, 400});
    Button* a = MakeButton("A", panel, {0, 0});
    Button* b = MakeButton("B", panel, {50, 0});
    Box("Label", b->gameObject(), {0, 0}, {200, 80})->AddComponent<UIImage>();  // on top of B itself
    const Vec2 overlap{480 + 25, 300};
    EXPECT_FALSE(ui.HitsUnderBuilt(overlap, *b->gameObject())) << "nothing laid out yet";

    ui.Build(nullptr);
    EXPECT_TRUE(ui.HitsUnderBuilt(overlap, *b->gameObject()));
    EXPECT_FALSE(ui.HitsUnderBuilt(overlap, *a->gameObject()));
    EXPECT_TRUE(ui.HitsUnderBuilt(overlap, *panel));
    EXPECT_FALSE(ui.HitsUnderBuilt({5, 5}, *panel)) << "outside every graphic";

    a->transform().SetAsLastSibling();
    EXPECT_TRUE(ui.HitsUnderBuilt(overlap, *b->gameObject())) << "the layout drawn last";
    EXPECT_EQ(ui.HitTest(overlap), a->gameObject());  // lays out again
    EXPECT_TRUE(ui.HitsUnderBuilt(overlap, *a->gameObject()));
    EXPECT_FALSE(ui.HitsUnderBuilt(overlap, *b->gameObject()));
}

TEST_F(Interaction, ListenersAddedAndRemovedAtRunTime) {
    Button* b = MakeButton("Ok", canvas, {0, 0});
    int first = 0, second = 0, once = 0;
    int idFirst = b->onClick.AddListener([&] { ++first; });
    b->onClick.AddListener([&] { ++second; });
    int idOnce = 0;
    idOnce = b->onClick.AddListener([&] {
        ++once;
        b->onClick.RemoveListener(idOnce);  // removing itself while the event runs
    });
    ASSERT_TRUE(driver.Click("Canvas/Ok"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(once, 1);

    b->onClick.RemoveListener(idFirst);
    ASSERT_TRUE(driver.Click("Canvas/Ok"));
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(once, 1);

    b->onClick.RemoveAllListeners();
    ASSERT_TRUE(driver.Click("Canvas/Ok"));
    EXPECT_EQ(second, 2);
}

TEST_F(Interaction, DriverClickGoesThroughHitTestingLikeThePointer) {
    Button* b = MakeButton("Ok", canvas, {0, 0});
    auto* events = b->gameObject()->AddComponent<PointerEvents>();
    std::vector<std::string> log;
    b->onClick.AddListener([&] { log.push_back("click"); });
    events->onPointerDown.AddListener([&] { log.push_back("down"); });
    events->onPointerUp.AddListener([&] { log.push_back("up"); });
    events->onClick.AddListener([&] { log.push_back("pointerClick"); });

    // A label child has no handler of its own: its press goes to the button above it.
    GameObject* label = Box("Label", b->gameObject(), {0, 0}, {100, 30});
    label->AddComponent<UIText>()->text = "确定";

    // Handlers on one object hear the press in component order: the button first.
    ASSERT_TRUE(driver.Click("Canvas/Ok/Label"));
    EXPECT_EQ(log, (std::vector<std::string>{"click", "down", "up", "pointerClick"}));

    // A blocker over the button swallows the same click, as it would the mouse's.
    log.clear();
    GameObject* board = Box("Board", canvas, {0, 0}, {960, 600});
    board->AddComponent<UIBlocker>();
    ASSERT_TRUE(driver.Click("Canvas/Ok"));
    EXPECT_TRUE(log.empty());
    board->SetActive(false);

    // The pointer itself, queued and handled at the start of the next frame, takes the same path.
    Vec2 centre;
    ASSERT_TRUE(driver.CenterOf("Canvas/Ok", centre));
    ui.InjectPointer(centre, true);
    ui.InjectPointer(centre, false);
    world.Frame(1.0 / 60);
    EXPECT_EQ(log, (std::vector<std::string>{"click", "down", "up", "pointerClick"}));

    std::string error;
    EXPECT_FALSE(driver.Click("Canvas/Missing", &error));
    EXPECT_NE(error.find("Canvas/Missing"), std::string::npos);
}

TEST_F(Interaction, ButtonActsOnPressOrOnRelease) {
    Button* onPress = MakeButton("Press", canvas, {-200, 0});
    Button* onRelease = MakeButton("Release", canvas, {200, 0});
    onRelease->actOnPress = false;
    int pressed = 0, released = 0;
    onPress->onClick.AddListener([&] { ++pressed; });
    onRelease->onClick.AddListener([&] { ++released; });

    driver.Press("Canvas/Press");
    EXPECT_EQ(pressed, 1);
    EXPECT_TRUE(onPress->IsPressed());
    driver.Release("Canvas/Press");
    EXPECT_EQ(pressed, 1);

    driver.Press("Canvas/Release");
    EXPECT_EQ(released, 0);
    driver.Release("Canvas/Release");
    EXPECT_EQ(released, 1);

    // Released somewhere else: no click.
    driver.Press("Canvas/Release");
    driver.ClickAt({5, 5});
    EXPECT_EQ(released, 1);
}

TEST_F(Interaction, SliderEventCarriesItsValue) {
    GameObject* g = Box("Volume", canvas, {0, 0}, {400, 40});
    g->AddComponent<UIImage>();
    GameObject* area = Box("FillArea", g, {0, 0}, {0, 0});
    auto* areaRect = area->GetComponent<RectTransform>();
    areaRect->anchorMin = {0, 0};
    areaRect->anchorMax = {1, 1};
    GameObject* fill = Box("Fill", area, {0, 0}, {0, 0});
    fill->AddComponent<UIImage>();
    auto* slider = g->AddComponent<Slider>();
    slider->fillRect = fill->GetComponent<RectTransform>();
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });

    // Three quarters along the track: x from 280 to 680 on the screen.
    driver.ClickAt({580, 300});
    ASSERT_EQ(values.size(), 1u);
    EXPECT_NEAR(values[0], 0.75f, 0.01f);
    EXPECT_NEAR(slider->Value(), values[0], 1e-6f);
    EXPECT_NEAR(fill->GetComponent<RectTransform>()->anchorMax.x, 0.75f, 0.01f);

    // Dragging past the end clamps to 1.
    ASSERT_TRUE(driver.Drag("Canvas/Volume", {400, 0}));
    EXPECT_FLOAT_EQ(values.back(), 1.f);

    // The same value again is no change; whole numbers round.
    size_t n = values.size();
    slider->SetValue(1.f);
    EXPECT_EQ(values.size(), n);
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->SetValue(3.4f);
    EXPECT_FLOAT_EQ(values.back(), 3.f);
}

TEST_F(Interaction, ToggleFlipsOnClickAndReportsItsState) {
    GameObject* g = Box("Fullscreen", canvas, {0, 0}, {60, 60});
    g->AddComponent<UIImage>();
    GameObject* mark = Box("Checkmark", g, {0, 0}, {40, 40});
    mark->AddComponent<UIImage>();
    auto* toggle = g->AddComponent<Toggle>();
    toggle->checkmark = mark;
    toggle->SetIsOnWithoutNotify(false);
    std::vector<bool> states;
    toggle->onValueChanged.AddListener([&](bool on) { states.push_back(on); });

    ASSERT_TRUE(driver.Click("Canvas/Fullscreen"));
    EXPECT_EQ(states, std::vector<bool>({true}));
    EXPECT_TRUE(mark->activeSelf());
    // The checkmark's own graphic passes the press up to the toggle.
    ASSERT_TRUE(driver.Click("Canvas/Fullscreen/Checkmark"));
    EXPECT_EQ(states, std::vector<bool>({true, false}));
    EXPECT_FALSE(mark->activeSelf());
}

struct InputFieldFixture : UIFixture {
    InputField* field = nullptr;
    UIText* label = nullptr;
    std::vector<std::string> changes, ends;
    int hostOn = 0, hostOff = 0;

    void SetUp() override {
        UIFixture::SetUp();
        GameObject* g = Box("Name", canvas, {0, 0}, {300, 50});
        g->AddComponent<UIImage>();
        GameObject* t = Box("Text", g, {0, 0}, {280, 40});
        label = t->AddComponent<UIText>();
        field = g->AddComponent<InputField>();
        field->textComponent = label;
        field->onValueChanged.AddListener([this](std::string s) { changes.push_back(s); });
        field->onEndEdit.AddListener([this](std::string s) { ends.push_back(s); });
        ui.textInputHost = [this](bool on, Rect) { on ? ++hostOn : ++hostOff; };
    }
};

TEST_F(InputFieldFixture, FilterRefusesCharactersAndLimitCountsCodePoints) {
    field->refusedCharacters = "-/\\";
    field->characterLimit = 5;
    // The game's filter: refuses some characters by returning 0; later filters see earlier results.
    field->AddValidator([](const std::string&, int, char32_t ch) -> char32_t { return ch == U'*' ? 0 : ch; });
    int upper = field->AddValidator([](const std::string&, int, char32_t ch) -> char32_t {
        return ch >= U'a' && ch <= U'z' ? ch - 32 : ch;
    });

    ASSERT_TRUE(driver.Click("Canvas/Name"));
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(hostOn, 1);
    driver.Type("a-b*/僵尸");
    EXPECT_EQ(field->Text(), "AB僵尸");
    EXPECT_EQ(label->text, "AB僵尸");
    // Two more would pass the limit of five code points (the text is 10 bytes already).
    driver.Type("王子");
    EXPECT_EQ(field->Text(), "AB僵尸王");
    // Backspace takes a whole code point.
    driver.Key(UIKey::Backspace);
    EXPECT_EQ(field->Text(), "AB僵尸");
    field->RemoveValidator(upper);
    driver.Type("z");
    EXPECT_EQ(field->Text(), "AB僵尸z");
    EXPECT_EQ(changes.back(), "AB僵尸z");

    // Pressing elsewhere ends the edit.
    driver.ClickAt({10, 10});
    EXPECT_FALSE(field->IsFocused());
    EXPECT_EQ(ends, std::vector<std::string>({"AB僵尸z"}));
    EXPECT_EQ(hostOff, 1);
    // Typing without focus goes nowhere.
    driver.Type("x");
    EXPECT_EQ(field->Text(), "AB僵尸z");

    // Text set from code is cut by code point, never inside one.
    field->SetText("一二三四五六七");
    EXPECT_EQ(field->Text(), "一二三四五");
}

TEST_F(InputFieldFixture, CaretEditingAndReturnEndsTheEdit) {
    std::vector<std::string> submits;
    field->onSubmit.AddListener([&](std::string s) { submits.push_back(s); });
    field->SetTextWithoutNotify("僵尸");
    field->Focus();
    EXPECT_EQ(field->CaretIndex(), 2u);
    driver.Key(UIKey::Home);
    driver.Type("小");
    driver.Key(UIKey::End);
    driver.Type("!");
    driver.Key(UIKey::Left);
    driver.Key(UIKey::Delete);
    EXPECT_EQ(field->Text(), "小僵尸");
    driver.Key(UIKey::Return);
    EXPECT_EQ(submits, std::vector<std::string>({"小僵尸"}));
    EXPECT_EQ(ends, std::vector<std::string>({"小僵尸"}));
    EXPECT_FALSE(field->IsFocused());

    // Disabling a focused field ends its edit too.
    field->Focus();
    field->gameObject()->SetActive(false);
    EXPECT_EQ(ends.size(), 2u);
    EXPECT_EQ(ui.Focused(), nullptr);
    // Shown again and focused, it has the keyboard and the platform's text input once more.
    field->gameObject()->SetActive(true);
    const int on = hostOn;
    field->Focus();
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(hostOn, on + 1);
}

// A keeper (a modal dialog's field) gets the keyboard back whenever it would go nowhere.
TEST_F(InputFieldFixture, TheFocusKeeperKeepsTheKeyboardThroughStrayPressesAndEndedEdits) {
    ui.SetFocusKeeper(field);
    field->Focus();
    driver.ClickAt({10, 10});
    driver.Key(UIKey::Escape);
    driver.Key(UIKey::Return);
    driver.Type("僵");
    EXPECT_TRUE(field->IsFocused());
    EXPECT_EQ(field->Text(), "僵");
    // A keeper that is not active keeps nothing; none at all lets the keyboard go.
    field->gameObject()->SetActive(false);
    EXPECT_EQ(ui.Focused(), nullptr);
    field->gameObject()->SetActive(true);
    field->Focus();
    ui.SetFocusKeeper(nullptr);
    driver.ClickAt({10, 10});
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(UIFixture, ScrollViewScrollsItsContentAndClipsIt) {
    GameObject* view = Box("Stages", canvas, {0, 0}, {400, 200});
    auto* scroll = view->AddComponent<ScrollView>();
    view->AddComponent<UIImage>();
    GameObject* content = Box("Content", view, {0, 0}, {0, 1000});
    auto* crt = content->GetComponent<RectTransform>();
    crt->anchorMin = {0, 1};
    crt->anchorMax = {1, 1};
    crt->pivot = {0.5f, 1};
    scroll->content = crt;
    Button* first = MakeButton("First", content, {0, -50}, {300, 80});
    first->GetComponent<RectTransform>()->anchorMin =
        first->GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
    Button* far = MakeButton("Far", content, {0, -700}, {300, 80});
    far->GetComponent<RectTransform>()->anchorMin = far->GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
    int farClicks = 0;
    far->onClick.AddListener([&] { ++farClicks; });

    EXPECT_FLOAT_EQ(scroll->VerticalNormalizedPosition(), 1.f);
    // Far lies below the view: the clip keeps its picture and its hits out.
    CanvasDrawList list;
    ui.Build(&list);
    const UINode* farNode = ui.FindNode(far->gameObject());
    ASSERT_NE(farNode, nullptr);
    EXPECT_FALSE(farNode->clip.Overlaps(farNode->screenBounds));
    Vec2 farCentre;
    ASSERT_TRUE(driver.CenterOf("Canvas/Stages/Content/Far", farCentre));
    driver.ClickAt(farCentre);
    EXPECT_EQ(farClicks, 0);

    // Wheel down 10 notches of 60 units: 600 units, the content moves up to show Far.
    driver.Wheel("Canvas/Stages", -10);
    EXPECT_FLOAT_EQ(crt->anchoredPosition.y, 600.f);
    ASSERT_TRUE(driver.Click("Canvas/Stages/Content/Far"));
    EXPECT_EQ(farClicks, 1);
    // It never moves past the end (1000 - 200 = 800).
    driver.Wheel("Canvas/Stages", -10);
    EXPECT_FLOAT_EQ(crt->anchoredPosition.y, 800.f);
    EXPECT_NEAR(scroll->VerticalNormalizedPosition(), 0.f, 1e-4f);

    // Dragging down by 300 pixels brings the top back into view, even when the drag starts on a
    // button that acts on release.
    far->actOnPress = false;
    ASSERT_TRUE(driver.Drag("Canvas/Stages", {0, -300}, 6));
    EXPECT_NEAR(crt->anchoredPosition.y, 500.f, 0.5f);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(crt->anchoredPosition.y, 0.f, 1e-3f);
}

}  // namespace UITest

#include "tests/Support/AllocationCounter.h"

namespace UITest {

// Once glyphs are drawn and buffers have grown, a frame of input, layout and drawing allocates nothing.
TEST_F(UIFixture, SteadyFramesAllocateNothing) {
    GameObject* panel = Box("Panel", canvas, {0, 0}, {800, 500});
    panel->AddComponent<UIImage>();
    for (int i = 0; i < 10; ++i) {
        Button* b = MakeButton("B" + std::to_string(i), panel, {-300.f + i * 60, 150}, {50, 50});
        b->onClick.AddListener([] {});
        MakeText("Label", b->gameObject(), 50, "确定");
    }
    GameObject* check = Box("Check", panel, {0, 0}, {40, 40});
    check->AddComponent<UIImage>();
    check->AddComponent<Toggle>();
    MakeText("Story", panel, 700,
             "按 <style=Key>空格</style> 跳跃，收集 <style=LevelGoalNumber>30</style> "
             "个金币。僵尸君在墓园里奔跑！");
    auto frame = [&](int i) {
        Vec2 p{200.f + (i * 37) % 500, 150.f + (i * 53) % 300};
        ui.InjectPointer(p, true);
        ui.InjectPointer(p, false);
        world.Frame(1.0 / 60);
    };
    for (int i = 0; i < 20; ++i) frame(i);
    size_t before = TestSupport::AllocationCount();
    for (int i = 20; i < 80; ++i) frame(i);
    EXPECT_EQ(TestSupport::AllocationCount(), before);
    EXPECT_GT(Render::UiDrawList().Quads().size(), 40u);
}

}  // namespace UITest
