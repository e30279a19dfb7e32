// The in-memory scenes and objects: what controllers rely on.
#include <gtest/gtest.h>

#include "platform/raycast.h"
#include "platform/twin/twin_platform.h"

namespace platform {
namespace {

using twin::addChild;
using twin::TwinNode;
using twin::TwinPlatform;

// Counts its live instances in the caller's variable, which shows when a scene drops its
// controller. The variable must outlive every controller.
struct Controller {
  explicit Controller(int& lives) : lives(lives) { ++lives; }
  ~Controller() { --lives; }
  int& lives;
};

TEST(TwinScenes, LoadHappensAfterTheFrameAndReplacesTheScene) {
  int lives = 0;  // before the platform: the last scene's controller counts down as the platform goes
  TwinPlatform p;
  std::string seenByFrame;
  p.scenes.describeScene("menu", [](const Object& root) { addChild(root, "Canvas"); });
  p.scenes.registerScene("menu", [&](Scenes&) { return std::make_shared<Controller>(lives); });
  p.scenes.registerScene("game", [&](Scenes& s) {
    // Looks below the root on purpose: scenes.find() creates a missing object by default, so it
    // could not show that the Canvas is gone.
    EXPECT_FALSE(s.root().find("Canvas")) << "the menu's objects are gone before the game starts";
    return std::make_shared<Controller>(lives);
  });
  // The returned value holds the subscription, so it must stay alive while the frames run.
  auto frame = p.loop.onFrame([&](double) { seenByFrame = p.scenes.currentSceneName(); });
  p.scenes.loadScene("menu");
  // loadScene() only notes the request. The next runFrames(1) first calls the frame listener,
  // which still sees the empty name, and then switches the scene.
  EXPECT_EQ(p.scenes.currentSceneName(), "");
  p.loop.runFrames(1);
  EXPECT_EQ(seenByFrame, "") << "the frame that asked still ran in the old scene";
  EXPECT_EQ(p.scenes.currentSceneName(), "menu");
  EXPECT_EQ(lives, 1);
  const Object canvas = p.scenes.find("Canvas");
  ASSERT_TRUE(canvas);
  p.scenes.loadScene("game");
  p.loop.runFrames(1);
  // The game's controller adds one and the menu's takes one away, so the count is back at 1.
  EXPECT_EQ(lives, 1) << "the menu's controller died with its scene";
  EXPECT_FALSE(canvas) << "handles into the old scene are none";
  EXPECT_EQ(p.scenes.loadHistory(), (std::vector<std::string>{"menu", "game"}));
}

TEST(TwinScenes, KeptObjectsSurviveLoads) {
  TwinPlatform p;
  p.scenes.describeScene("intro", [](const Object& root) { addChild(root, "noInternetCanvas"); });
  p.scenes.loadScene("intro");
  // Carries out the load at once, without running a frame.
  p.scenes.finishPendingLoad();
  const Object overlay = p.scenes.find("noInternetCanvas");
  p.scenes.keepAcrossScenes(overlay);
  p.scenes.loadScene("menu");
  p.scenes.finishPendingLoad();
  EXPECT_TRUE(overlay);
  // Comparing with the old handle matters, since find() would create a new object of that name if
  // the kept one were lost.
  EXPECT_EQ(p.scenes.find("noInternetCanvas"), overlay);
}

TEST(TwinScenes, CreatesWhatIsAskedForUnlessStrict) {
  TwinPlatform p;
  const Object made = p.scenes.find("letterLeftTxt");
  EXPECT_TRUE(made);
  EXPECT_EQ(p.scenes.find("letterLeftTxt"), made) << "asked twice, made once";
  EXPECT_EQ(p.scenes.createdOnDemand(), (std::vector<std::string>{"letterLeftTxt"}));
  p.scenes.setCreateMissing(false);
  EXPECT_FALSE(p.scenes.find("nothingHere"));
  // The lookup goes on past the first missing name and lists them all in the order asked. It needs
  // creation switched off, or the names would be made and none would be missing.
  const auto resolved = resolveObjects(p.scenes, {"letterLeftTxt", "gone", "alsoGone"});
  EXPECT_EQ(resolved.missing, (std::vector<std::string>{"gone", "alsoGone"}));
}

TEST(TwinScenes, ClonesOfATemplateHaveTheirOwnNamedChildren) {
  TwinPlatform p;
  // The builder runs for each clone, so each gets children of its own, and a search from one clone
  // finds only that clone's text.
  p.scenes.registerTemplate("chatMessage", [](const Object& clone) {
    addChild(clone, "text");
    addChild(clone, "time");
  });
  const Object list = p.scenes.find("chatContent");
  const Object a = p.scenes.instantiate("chatMessage", list);
  const Object b = p.scenes.instantiate("chatMessage", list);
  // Plain text keeps its tags visible, while setText() reads the same characters as markup and
  // shows only "hi".
  a.find("text").setPlainText("<b>hi</b>");
  b.find("text").setText("<b>hi</b>");
  // childCount() counts direct children, the two clones, while findAll() also reaches the texts
  // inside them.
  EXPECT_EQ(list.childCount(), 2);
  EXPECT_EQ(list.findAll("text").size(), 2u) << "names are not unique";
  EXPECT_EQ(TwinNode::of(a.find("text"))->visibleText(), "<b>hi</b>");
  EXPECT_EQ(TwinNode::of(b.find("text"))->visibleText(), "hi");
  EXPECT_EQ(a.parent(), list);
}

TEST(TwinObjects, DestroyKillsTheObjectAndItsChildrenAtOnce) {
  TwinPlatform p;
  const Object panel = p.scenes.find("panel");
  const Object button = addChild(panel, "button");
  int clicks = 0;
  button.addClickListener([&] {
    ++clicks;
    // The button dies with its parent while its own listener is running, so the listener must stay
    // valid until it returns. The second click then meets a dead handle and does nothing.
    panel.destroy();  // from inside its own click
  });
  button.performClick();
  button.performClick();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(panel);
  EXPECT_FALSE(button);
  // With creation left on, this lookup would make a new panel and hide that the old one is gone.
  p.scenes.setCreateMissing(false);
  EXPECT_FALSE(p.scenes.find("panel"));
  // Everything on a dead handle is a harmless default.
  button.setText("x");
  EXPECT_EQ(button.text(), "");
  EXPECT_EQ(button.parent(), Object());
}

TEST(TwinObjects, ButtonsClickOnlyWhenShownAndInteractable) {
  struct Case {
    bool parentActive, active, interactable;
    int clicks;
  } cases[] = {{true, true, true, 1}, {true, true, false, 0}, {true, false, true, 0}, {false, true, true, 0}};
  for (const auto& c : cases) {
    TwinPlatform p;
    const Object parent = p.scenes.find("parent");
    const Object button = addChild(parent, "button");
    int clicks = 0;
    button.addClickListener([&] { ++clicks; });
    parent.setActive(c.parentActive);
    button.setActive(c.active);
    button.setInteractable(c.interactable);
    button.performClick();
    EXPECT_EQ(clicks, c.clicks) << c.parentActive << c.active << c.interactable;
    EXPECT_EQ(button.activeSelf(), c.active) << "the flag set reads back";
    // Hiding the parent leaves the button's own flag alone: in the last row activeSelf() is true
    // and activeInHierarchy() is false.
    EXPECT_EQ(button.activeInHierarchy(), c.parentActive && c.active);
  }
}

TEST(TwinObjects, TogglesInputsAndScrollViews) {
  TwinPlatform p;
  const Object toggle = p.scenes.find("soundToggle");
  std::vector<bool> heard;
  toggle.addToggleListener([&](bool on) { heard.push_back(on); });
  // The false sets the state without telling listeners. The click then turns it off and is heard,
  // and the last call turns it on and is heard, which gives false, true.
  toggle.setIsOn(true, false);
  TwinNode::of(toggle)->clickToggle();
  toggle.setIsOn(true);
  EXPECT_EQ(heard, (std::vector<bool>{false, true}));

  const Object field = p.scenes.find("nameInput");
  std::string changed, submitted;
  field.addInputChangedListener([&](const std::string& t) { changed = t; });
  field.addInputSubmittedListener([&](const std::string& t) { submitted = t; });
  TwinNode::of(field)->typeText("Оля");
  TwinNode::of(field)->submit();
  EXPECT_EQ(changed, "Оля");
  EXPECT_EQ(submitted, "Оля");

  const Object scroll = p.scenes.find("history");
  scroll.setNormalizedPosition(Vec2{-1, 2});
  EXPECT_EQ(scroll.normalizedPosition(), (Vec2{0, 1})) << "clamped to 0..1";
}

TEST(TwinObjects, UnchangedTextAndColourAreNotRewritten) {
  TwinPlatform p;
  const Object label = p.scenes.find("label");
  label.setText("a");
  label.setText("a");
  label.setPlainText("a");
  // Three calls make one write: the same text is skipped, even when it comes through the other
  // setter.
  EXPECT_EQ(TwinNode::of(label)->textWrites(), 1);
  // Colour names are refused here, although a colour tag in markup accepts red.
  EXPECT_FALSE(label.setColor("red"));
  EXPECT_TRUE(label.setColor("#FFC300FF"));
  EXPECT_EQ(label.color().hex(), "#FFC300FF");
}

TEST(TwinObjects, WorldPositionsComposeThroughParents) {
  TwinPlatform p;
  const Object board = addChild(p.scenes.root(), "board", false);
  const Object cell = addChild(board, "cell", false);
  const Object tile = addChild(p.scenes.root(), "tile", false);
  board.setPosition(Vec3{0, -1, 0});
  board.setLocalScale(Vec3{2, 2, 1});
  cell.setLocalPosition(Vec3{1, 1, 0});
  // The parent's scale applies before its position: x is 0 + 2 * 1 = 2 and y is -1 + 2 * 1 = 1.
  EXPECT_EQ(cell.position(), (Vec3{2, 1, 0}));
  tile.setPosition(Vec3{99, 0, 0});
  tile.setParent(cell);
  // A local offset of zero in x and y puts the tile exactly on the cell, and z is not stretched
  // because the board's z scale is 1.
  tile.setLocalPosition(Vec3{0, 0, -0.1f});
  EXPECT_EQ(tile.position(), (Vec3{2, 1, -0.1f}));
  // Keeping the world position means working out a new local one: under the board it is (2 - 0) /
  // 2 = 1 in x and (1 + 1) / 2 = 1 in y.
  tile.setParent(board, true);
  EXPECT_EQ(tile.position(), (Vec3{2, 1, -0.1f})) << "world position kept on request";
  // The tile is now a child of the board, so this call would close a loop; it changes nothing.
  board.setParent(tile);
  EXPECT_EQ(board.parent(), p.scenes.root()) << "no object becomes its own ancestor";
}

TEST(TwinObjects, UserInterfaceWorldPositionFollowsTheCamera) {
  TwinPlatform p;
  p.setScreenSize(Vec2{540, 960});
  Camera& cam = p.scenes.camera();
  // The orthographic size is half the visible height. Here it is about 13.33, which makes half the
  // width 13.33 * 540 / 960 = 7.5, so world x -7.5 is the left edge.
  cam.setOrthographicSize(7.5f * 960 / 540);
  // The camera sits at y of about -5.83, which puts the top edge at -5.83 + 13.33 = 7.5.
  cam.setPosition(Vec3{0, 7.5f - cam.orthographicSize(), -10});
  const Object tile = p.scenes.find("UITile");
  tile.setPosition(Vec3{-7.5f, 7.5f, 5});
  const Rect r = tile.rect();
  EXPECT_NEAR(r.x + r.width / 2, 0, 1e-3) << "left edge of the screen";
  EXPECT_NEAR(r.y + r.height / 2, p.scenes.canvasSize().y, 1e-2) << "top edge";
  // x and y are converted to canvas units and back, so they are compared with a tolerance. z has
  // no place on the screen and comes back exactly.
  const Vec3 back = tile.position();
  EXPECT_NEAR(back.x, -7.5f, 1e-4);
  EXPECT_NEAR(back.y, 7.5f, 1e-4);
  EXPECT_EQ(back.z, 5);
}

TEST(Raycast, UserInterfaceHitsComeTopmostFirstWithNamesAndTags) {
  TwinPlatform p;
  const Object canvas = p.scenes.find("Canvas");
  // Anchors from 0 to 1 with no offsets stretch the object over its whole parent.
  canvas.setRectTransform(RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
  const Object panel = addChild(canvas, "chatPanel");
  panel.setRectTransform(RectTransform{{0, 0}, {1, 1}, {0.5f, 0.5f}, {}, {}});
  panel.setTag("UIPanel");
  const Object slot = addChild(panel, "slot");
  slot.setSizeDelta(Vec2{200, 200});
  const Object hidden = addChild(panel, "hiddenAbove");
  hidden.setSizeDelta(Vec2{200, 200});
  const Object above = addChild(canvas, "above");
  above.setSizeDelta(Vec2{50, 50});
  // The canvas is left out, so it appears in no result although it covers the screen.
  for (const Object& o : {panel, slot, hidden, above}) o.setRaycastTarget(true);
  hidden.setActive(false);
  slot.setRaycastTarget(true);
  const auto hits = p.input.raycastUi(Vec2{540, 960});
  std::vector<std::string> names;
  for (const auto& h : hits) names.push_back(h.name);
  // A later sibling is drawn over an earlier one and a child over its parent, so "above" comes
  // before the slot, and the slot before its panel. The inactive object is skipped.
  EXPECT_EQ(names, (std::vector<std::string>{"above", "slot", "chatPanel"}));
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[2].tag, "UIPanel");
  EXPECT_EQ(p.input.raycastUi(Vec2{5, 5}).size(), 1u) << "only the full-screen panel at a corner";
  // As first sibling it is drawn before the panel and the panel's children, so the slot now lies
  // on top.
  above.setAsFirstSibling();
  EXPECT_EQ(p.input.raycastUi(Vec2{540, 960}).front().name, "slot") << "sibling order is drawing order";
}

TEST(Raycast, WorldRayFindsTheCellOnTheMaskedLayer) {
  TwinPlatform p;
  const Object board = addChild(p.scenes.root(), "board", false);
  for (int i = 0; i < 3; ++i) {
    const Object cell = addChild(board, "cell" + std::to_string(i), false);
    cell.setLocalPosition(Vec3{static_cast<float>(i), 0, 0});
    cell.setColliderSize(Vec2{1, 1});
    cell.setLayer(9);
  }
  const Object decoy = addChild(board, "decoy", false);
  decoy.setColliderSize(Vec2{10, 10});
  decoy.setLayer(3);
  // The second argument is a bit mask of layers: 512 is 1 << 9, the cells' layer. x 1.2 lies in
  // cell1, which spans 0.5 to 1.5. The decoy covers the same point but is on layer 3, so only the
  // mask 1 << 3 finds it.
  EXPECT_EQ(p.input.raycastWorld(Vec2{1.2f, 0.3f}, 512).name(), "cell1");
  EXPECT_EQ(p.input.raycastWorld(Vec2{1.2f, 0.3f}, 1 << 3).name(), "decoy");
  // The last cell ends at x 2.5, so nothing on this layer is hit at 7.
  EXPECT_FALSE(p.input.raycastWorld(Vec2{7, 0}, 512));
  board.find("cell1").setActive(false);
  EXPECT_FALSE(p.input.raycastWorld(Vec2{1.2f, 0.3f}, 512)) << "hidden cells catch nothing";
}

}  // namespace
}  // namespace platform
