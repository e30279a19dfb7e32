// The same checks against the in-memory twin and the Qt implementation.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform_under_test.h"

namespace platform::contract {
namespace {

// Runs one set of checks twice, against the in-memory twin and against the Qt implementation, by
// handing the fixture a factory as the test parameter. SetUp calls that factory, so no test sees
// what another one left behind in its platform object. The tests reach the services through
// PlatformUnderTest, which also plays the user (taps, typing, pointer, back key) and moves time on
// with runFrames or runFor. Scene tests load the contract scene before they look anything up, and
// hold Object handles that turn false once their object is gone. Where the clock is a real one,
// realTime() selects the looser bounds.
struct Implementation {
  const char* name;
  Factory make;
};

class Contract : public ::testing::TestWithParam<Implementation> {
 protected:
  void SetUp() override { p = GetParam().make(); }
  // Outlives the locals of a test body, so listeners that capture those locals, and the values
  // onFrame returns, are dealt with while the platform still exists only if the test keeps them
  // local.
  std::unique_ptr<PlatformUnderTest> p;
};

// Keeps the order of the hits, so one comparison checks both which objects were hit and which lies
// on top.
std::vector<std::string> names(const std::vector<UiHit>& hits) {
  std::vector<std::string> out;
  for (const auto& h : hits) out.push_back(h.name);
  return out;
}

// --- preferences -----------------------------------------------------------

TEST_P(Contract, PreferencesKeepTypedValuesAcrossAReopen) {
  Preferences& prefs = p->preferences();
  // Zero is stored but read back with default 1: a store that lost the key, or took 0 for "not
  // set", would answer 1.
  prefs.setInt("sound", 0);
  prefs.setFloat("timePlayed", 1234.5678f);
  prefs.setString("playerName", "Оля <b>");
  prefs.setString("empty", "");
  ASSERT_TRUE(prefs.save());
  auto again = p->reopenPreferences();
  EXPECT_EQ(again->getInt("sound", 1), 0);
  EXPECT_FLOAT_EQ(again->getFloat("timePlayed"), 1234.5678f);
  EXPECT_EQ(again->getString("playerName"), "Оля <b>");
  // An empty text must stay apart from a missing key. hasKey shows the key is there, and the
  // default "x" would come back if it were not.
  EXPECT_TRUE(again->hasKey("empty"));
  EXPECT_EQ(again->getString("empty", "x"), "");
}

TEST_P(Contract, PreferencesGiveTheDefaultForMissingKeysAndOtherTypes) {
  Preferences& prefs = p->preferences();
  prefs.setInt("zoom", 1);
  prefs.setString("language", "ua");
  EXPECT_EQ(prefs.getInt("missing", 6), 6);
  EXPECT_EQ(prefs.getString("missing", "none"), "none");
  EXPECT_EQ(prefs.getString("zoom", "none"), "none") << "an int read as text";
  EXPECT_EQ(prefs.getInt("language", 7), 7) << "a text read as int";
  // Numbers are not converted either: the stored int 1 read as a float gives the default 2.5, not
  // 1.0.
  EXPECT_FLOAT_EQ(prefs.getFloat("zoom", 2.5f), 2.5f);
  prefs.deleteKey("zoom");
  EXPECT_FALSE(prefs.hasKey("zoom"));
  prefs.setInt("language", 3);
  EXPECT_EQ(prefs.getInt("language"), 3) << "a key takes the type last written";
  prefs.deleteAll();
  EXPECT_FALSE(prefs.hasKey("language"));
}

// --- files -----------------------------------------------------------------

TEST_P(Contract, FilesReadBackWhatWasWrittenUnderTheDataDirectory) {
  Files& files = p->files();
  const std::string save = p->dataDir() + "/lexorn_ru.dat";
  // Bytes that text handling would spoil: 0x00 ends a C string, 0xFE and 0xFF never occur in
  // UTF-8, and 0x0A may be rewritten as a line ending in text mode.
  const std::vector<std::uint8_t> bytes{0x00, 0x01, 0xFE, 0xFF, 0x0A};
  EXPECT_FALSE(files.exists(save));
  EXPECT_FALSE(files.readBytes(save));
  ASSERT_TRUE(files.writeBytes(save, bytes));
  EXPECT_TRUE(files.exists(save));
  EXPECT_EQ(files.readBytes(save), bytes);
  // readBytes gives an optional, so a file of no bytes (an empty vector) differs from a missing
  // file (no value), as checked before the first write.
  ASSERT_TRUE(files.writeBytes(save, {}));
  EXPECT_EQ(files.readBytes(save), std::vector<std::uint8_t>{}) << "an empty file is still a file";
  EXPECT_TRUE(files.remove(save));
  EXPECT_FALSE(files.exists(save));
  EXPECT_FALSE(files.remove(save));
}

TEST_P(Contract, FilesRefusePathsOutsideTheDataDirectory) {
  Files& files = p->files();
  // Four ways to miss the directory: climbing out with "..", an absolute path elsewhere, a
  // relative path, and the directory itself. The first begins with dataDir(), so comparing
  // prefixes without resolving the path would let it through.
  for (const std::string& bad :
       {p->dataDir() + "/../outside.dat", std::string("/tmp/outside.dat"), std::string("relative.dat"), p->dataDir()}) {
    EXPECT_FALSE(files.writeBytes(bad, {1})) << bad;
    EXPECT_FALSE(files.exists(bad)) << bad;
  }
}

// --- loop ------------------------------------------------------------------

TEST_P(Contract, LoopRunsFramesAtThirtyAndFixedStepsAtSixty) {
  Loop& loop = p->loop();
  int frames = 0, fixed = 0;
  double frameTime = 0;
  auto f = loop.onFrame([&](double dt) {
    ++frames;
    frameTime += dt;
  });
  auto s = loop.onFixedStep([&](double dt) {
    ++fixed;
    EXPECT_DOUBLE_EQ(dt, loop.fixedDeltaTime());
  });
  // On the twin nine frames of 1/30 s add up to 0.3 s, which makes 18 fixed steps due at 60 a
  // second. The last check allows two steps either way, for a remainder not yet stepped.
  p->runFrames(9);
  // Stops the test here when too few frames ran, which also keeps the division below from dividing
  // by zero.
  ASSERT_GE(frames, 9);
  const double mean = frameTime / frames;
  if (p->realTime()) {
    // A loaded machine runs fewer frames than asked for, never more.
    EXPECT_GE(mean, 1.0 / 30 - 0.005);
  } else {
    EXPECT_NEAR(mean, 1.0 / 30, 1e-9);
  }
  // Fixed steps follow the frame time: two per frame of 1/30 s.
  EXPECT_NEAR(fixed, frameTime * 60, 2.0);
}

TEST_P(Contract, LoopDelayedCallsComeDueAndCancel) {
  Loop& loop = p->loop();
  // Only the address matters: it identifies the owner of the calls, and the value is never read.
  int owner = 0;
  double firedAt = -1;
  bool cancelledFired = false;
  const double start = loop.time();
  loop.invoke(&owner, "unPause", 0.1, [&] { firedAt = loop.time(); });
  // Same owner and same delay as the call above, so only the name tells the two apart, and
  // cancelling one must leave the other pending.
  loop.invoke(&owner, "surrender", 0.1, [&] { cancelledFired = true; });
  loop.cancelInvoke(&owner, "surrender");
  EXPECT_TRUE(loop.isInvoking(&owner, "unPause"));
  p->runFor(0.3);
  ASSERT_GE(firedAt, 0) << "the call came due";
  EXPECT_GE(firedAt - start, 0.1 - kTimeTolerance);
  // A call comes due on a frame, so it may be up to one frame late. On the twin that means before
  // about 0.1333 s, with 1e-9 for rounding; in real time the limit is 0.2 s.
  EXPECT_LT(firedAt - start, 0.1 + (p->realTime() ? 0.1 : 1.0 / 30 + 1e-9));
  EXPECT_FALSE(cancelledFired);
  EXPECT_FALSE(loop.isInvoking(&owner, "unPause"));
}

// --- scene objects ---------------------------------------------------------

TEST_P(Contract, SceneLoadsAfterTheFrameAndRunsItsSetup) {
  int setups = 0;
  // Registered before the first load, since the setup has to be known when the scene comes up. The
  // counter then shows that it runs again on each load, not just once.
  p->scenes().registerScene("contract", [&](Scenes& s) {
    ++setups;
    EXPECT_TRUE(s.find("applyButton")) << "objects exist when the setup runs";
    return std::shared_ptr<void>();
  });
  p->loadContractScene();
  EXPECT_EQ(p->scenes().currentSceneName(), "contract");
  EXPECT_EQ(setups, 1);
  const Object before = p->scenes().find("title");
  ASSERT_TRUE(before);
  p->loadContractScene();
  EXPECT_EQ(setups, 2);
  // The new scene has a "title" too, but the old handle must not slide over to it: a handle stands
  // for one object, not for a name.
  EXPECT_FALSE(before) << "objects of the replaced scene are none";
  EXPECT_TRUE(p->scenes().find("title"));
}

TEST_P(Contract, MovedObjectsLiveWithTheirNewParent) {
  p->loadContractScene();
  Scenes& s = p->scenes();
  const Object clone = s.instantiate("bubble", s.find("list"));
  const Object title = s.find("title");
  clone.setParent(title);
  s.find("list").destroy();
  EXPECT_TRUE(clone) << "its first parent is gone, its new one is not";
  // Gives a deferred deletion of the old parent time to run. A clone that was still tied to "list"
  // would disappear here and not at the destroy call.
  p->runFrames(2);
  EXPECT_TRUE(clone);
  EXPECT_EQ(clone.parent(), title);
  const Object other = s.instantiate("bubble", s.root());
  title.destroy();
  EXPECT_FALSE(clone);
  // The handle is already none at this point. Setting it as parent must leave the object where it
  // was, under the root, and not detach it.
  other.setParent(title);
  EXPECT_EQ(other.parent(), s.root()) << "a destroyed parent takes nothing";
}

TEST_P(Contract, KeptObjectsSurviveASceneLoad) {
  p->loadContractScene();
  Scenes& s = p->scenes();
  const Object overlay = s.find("overlay");
  const Object title = s.find("title");
  s.keepAcrossScenes(overlay);
  // The move to the persistent root happens at once, before any scene change.
  EXPECT_EQ(overlay.parent(), s.persistentRoot());
  p->loadContractScene();
  EXPECT_TRUE(overlay);
  EXPECT_FALSE(title);
  EXPECT_FALSE(s.find("overlay") == overlay) << "the new scene's own overlay is found first";
  EXPECT_EQ(s.persistentRoot().find("overlay"), overlay);
  // With the scene's own overlay gone, the name can only mean the kept one, both in this lookup
  // and in the ray cast below.
  s.find("overlay").destroy();
  EXPECT_EQ(s.find("overlay"), overlay) << "then the kept one";
  const Vec2 centre{s.canvasSize().x / 2, s.canvasSize().y / 2};
  EXPECT_EQ(names(p->input().raycastUi(p->canvasToScreen(centre))).front(), "overlay")
      << "kept objects draw over the scene";
}

TEST_P(Contract, SceneObjectsAreFoundAndTakeTextColourAndPlace) {
  p->loadContractScene();
  Scenes& s = p->scenes();
  const Object title = s.find("title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title.text(), "Hello");
  EXPECT_FALSE(s.find("noSuchObject"));
  title.setText("<b>Гравець</b>");
  EXPECT_EQ(title.text(), "<b>Гравець</b>");
  title.setPlainText("<color=red>me</color>");
  // text() returns the markup form, so plain text shows up escaped. Text that comes from a player
  // can thus be displayed without its tags taking effect.
  EXPECT_EQ(title.text(), "&lt;color=red&gt;me&lt;/color&gt;");
  ASSERT_TRUE(title.setColor("#FFC30080"));
  EXPECT_EQ(title.color().hex(), "#FFC30080");

  const Vec2 canvas = s.canvasSize();
  EXPECT_FLOAT_EQ(canvas.x, 1080);
  // The position is an offset from the middle of the canvas to the middle of the object. With a
  // width of 1080 the middle lands at 540 + 100 = 640, so the rect, 300 wide, starts at x = 490.
  // No frame runs in between: rect() must follow the setters at once.
  title.setAnchoredPosition(Vec2{100, -200});
  title.setSize(Vec2{300, 40});
  const Rect r = title.rect();
  EXPECT_NEAR(r.x + r.width / 2, canvas.x / 2 + 100, 0.5);
  EXPECT_NEAR(r.y + r.height / 2, canvas.y / 2 - 200, 0.5);
  EXPECT_NEAR(r.width, 300, 0.5);
  EXPECT_NEAR(r.height, 40, 0.5);

  const Object hidden = s.find("hiddenThing");
  const Object inside = s.find("insideHidden");
  EXPECT_FALSE(hidden.activeSelf());
  EXPECT_TRUE(inside.activeSelf()) << "its own flag";
  EXPECT_FALSE(inside.activeInHierarchy()) << "but shown only with its parent";
  hidden.setActive(true);
  EXPECT_TRUE(inside.activeInHierarchy());
}

// What a screen reader says: plain text, kept as written; the scene files'
// own texts by key are the set last handed over.
TEST_P(Contract, SceneObjectsKeepTheirAccessibleNamesAndTheScenesTheirTexts) {
  p->loadContractScene();
  Scenes& s = p->scenes();
  const Object title = s.find("title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title.accessibleName(), "");
  title.setAccessibleName("H8, <b>centre</b>");
  title.setAccessibleDescription("laid this turn");
  EXPECT_EQ(title.accessibleName(), "H8, <b>centre</b>");
  EXPECT_EQ(title.accessibleDescription(), "laid this turn");
  EXPECT_EQ(Object().accessibleName(), "") << "none reads empty";
  s.setSceneTexts({{"access_close", "Закрити"}});
  // Both sets carry "access_close"; the text handed over last must win.
  s.setSceneTexts({{"access_close", "Close"}, {"access_help", "Help"}});
  EXPECT_EQ(s.sceneTexts(), (Scenes::SceneTexts{{"access_close", "Close"}, {"access_help", "Help"}}));
}

TEST_P(Contract, ClonesHaveTheirOwnChildrenAndDestroyTakesThemAtOnce) {
  p->loadContractScene();
  Scenes& s = p->scenes();
  const Object list = s.find("list");
  const Object first = s.instantiate("bubble", list);
  const Object second = s.instantiate("bubble", list);
  ASSERT_TRUE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(first.parent(), list);
  EXPECT_EQ(list.childCount(), 2);
  const Object firstLabel = first.find("label");
  const Object secondLabel = second.find("label");
  ASSERT_TRUE(firstLabel);
  ASSERT_TRUE(secondLabel);
  // Both labels have the same name and come from the same template, yet handles compare by object,
  // so the two must differ.
  EXPECT_FALSE(firstLabel == secondLabel);
  firstLabel.setPlainText("one");
  secondLabel.setPlainText("two");
  EXPECT_EQ(list.findAll("label").size(), 2u);
  EXPECT_EQ(list.child(1).find("label").text(), "two") << "clones keep the order they were made in";
  EXPECT_FALSE(s.instantiate("noSuchTemplate", list));

  // Everything up to the next frame checks the immediate effect: the child count falls from 2 to 1
  // and the handles turn false without the loop running. The frame afterwards shows that late
  // clean-up leaves the other clone alone.
  first.destroy();
  EXPECT_FALSE(first);
  EXPECT_FALSE(firstLabel) << "children of a destroyed object are none too";
  EXPECT_EQ(list.childCount(), 1);
  EXPECT_EQ(list.findAll("label").size(), 1u);
  p->runFrames(1);
  EXPECT_TRUE(secondLabel);
}

TEST_P(Contract, ButtonsRunTheirListenersWhenTappedOnlyIfShownAndInteractable) {
  p->loadContractScene();
  const Object button = p->scenes().find("applyButton");
  int clicks = 0;
  button.addClickListener([&] { ++clicks; });
  // The overlay covers the middle of the button and would take the tap. An offset of 100 to the
  // right still lies on the button but clear of the overlay, as the ray cast test below shows.
  const Vec2 besideTheOverlay{100, 0};
  p->tap(button, besideTheOverlay);
  EXPECT_EQ(clicks, 1);
  button.setInteractable(false);
  p->tap(button, besideTheOverlay);
  EXPECT_EQ(clicks, 1);
  button.setInteractable(true);
  p->scenes().find("panel").setActive(false);
  p->tap(button, besideTheOverlay);
  EXPECT_EQ(clicks, 1) << "a button under a hidden panel";
  // Shown and interactable again, so the missing click that follows can only come from the removed
  // listeners.
  p->scenes().find("panel").setActive(true);
  button.removeClickListeners();
  p->tap(button, besideTheOverlay);
  EXPECT_EQ(clicks, 1);
}

TEST_P(Contract, UiRayCastsReturnTopmostFirstWithTags) {
  p->loadContractScene();
  Scenes& s = p->scenes();
  const Vec2 centre{s.canvasSize().x / 2, s.canvasSize().y / 2};
  const auto hits = p->input().raycastUi(p->canvasToScreen(centre));
  EXPECT_EQ(names(hits), (std::vector<std::string>{"overlay", "applyButton", "panel"}));
  // The comparison above lets the test go on after a mismatch; this one ends it before hits[2]
  // could read past the end.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[2].tag, "UIPanel");
  EXPECT_EQ(names(p->input().raycastUi(p->canvasToScreen(Vec2{centre.x + 100, centre.y}))),
            (std::vector<std::string>{"applyButton", "panel"}));
  s.find("overlay").setAsFirstSibling();
  EXPECT_EQ(names(p->input().raycastUi(p->canvasToScreen(centre))).front(), "applyButton")
      << "moving a sibling first puts it under the others";
  s.find("panel").setActive(false);
  EXPECT_EQ(names(p->input().raycastUi(p->canvasToScreen(centre))), (std::vector<std::string>{"overlay"}));
}

TEST_P(Contract, WorldObjectsSitUnderTheCamera) {
  p->loadContractScene();
  Scenes& s = p->scenes();
  Camera& camera = s.camera();
  const Vec2 screen = camera.screenSize();
  // Scaling by height over width keeps the visible width the same for any window shape. A screen
  // of 540 by 1170 gives 7.5 * 1170 / 540 = 16.25, and 16.25 * 540 / 1170 is 7.5 again.
  camera.setOrthographicSize(7.5f * screen.y / screen.x);
  camera.setPosition(Vec3{0, 0, -10});
  p->runFrames(1);
  const Object cell = s.find("cell");
  EXPECT_EQ(cell.position(), (Vec3{1, 2, 0}));
  // The mask has one bit per layer, so 1 << 9 asks for layer 9 alone. The point is 0.3 and 0.4 off
  // the cell's centre at (1, 2) and hits; x = 2.6 below is 1.6 off and misses.
  EXPECT_EQ(p->input().raycastWorld(Vec2{1.3f, 2.4f}, 1 << 9), cell);
  EXPECT_FALSE(p->input().raycastWorld(Vec2{1.3f, 2.4f}, 1 << 8)) << "another layer";
  EXPECT_FALSE(p->input().raycastWorld(Vec2{2.6f, 2.4f}, 1 << 9));
  // No frame runs before the next ray, so the collider has to move together with the object.
  cell.setPosition(Vec3{-3, 1.5f, -0.1f});
  EXPECT_EQ(p->input().raycastWorld(Vec2{-3.2f, 1.6f}, 1 << 9), cell);
}

TEST_P(Contract, InputFieldsAndTogglesReportWhatThePlayerDid) {
  p->loadContractScene();
  const Object field = p->scenes().find("nameInput");
  std::string changed, submitted;
  // Keeps just the latest text, so an implementation may report each typed character or the whole
  // text at once.
  field.addInputChangedListener([&](const std::string& t) { changed = t; });
  field.addInputSubmittedListener([&](const std::string& t) { submitted = t; });
  p->typeAndSubmit(field, "Olia 7");
  EXPECT_EQ(field.inputText(), "Olia 7");
  EXPECT_EQ(changed, "Olia 7");
  EXPECT_EQ(submitted, "Olia 7");

  const Object toggle = p->scenes().find("soundToggle");
  std::vector<bool> heard;
  toggle.addToggleListener([&](bool on) { heard.push_back(on); });
  // The second argument keeps the listeners quiet. Code can then show a stored setting without
  // being told of it as if the player had changed it.
  toggle.setIsOn(true, false);
  EXPECT_TRUE(toggle.isOn());
  p->flipToggle(toggle);
  EXPECT_FALSE(toggle.isOn());
  EXPECT_EQ(heard, std::vector<bool>{false}) << "only the player's flip was heard";
}

TEST_P(Contract, PointerPressHoldReleaseReachTheColliderUnderIt) {
  p->loadContractScene();
  const Object tile = p->scenes().find("dragTile");
  std::vector<std::string> events;
  tile.addPointerListener(PointerPhase::Press, [&] { events.push_back("press"); });
  tile.addPointerListener(PointerPhase::Hold, [&] { events.push_back("hold"); });
  tile.addPointerListener(PointerPhase::Release, [&] { events.push_back("release"); });
  const Rect r = tile.rect();
  const Vec2 at = p->canvasToScreen(Vec2{r.x + r.width / 2, r.y + r.height / 2});
  bool sawDown = false;
  Vec2 seenAt;
  // Registered before the press, so the first frame with the pointer down is already seen.
  auto frame = p->loop().onFrame([&](double) {
    if (p->input().pointerDown()) {
      sawDown = true;
      seenAt = p->input().pointerPosition();
    }
  });
  p->pressAt(at);
  p->runFrames(3);
  p->releaseAt(at);
  p->runFrames(1);
  EXPECT_TRUE(sawDown);
  EXPECT_NEAR(seenAt.x, at.x, 1.0);
  EXPECT_NEAR(seenAt.y, at.y, 1.0) << "screen y points up";
  // Ends the test when events are missing, since front() and back() on an empty vector are
  // undefined.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front(), "press");
  EXPECT_EQ(events.back(), "release");
  // The number of holds depends on how many frames ran, so it is derived: with five events, all
  // but the first and the last, three, must be holds.
  EXPECT_EQ(std::count(events.begin(), events.end(), "hold"), static_cast<long>(events.size()) - 2);
  events.clear();
  // Starts 60 units right of the tile but lets go on top of it. The press decides who gets the
  // gesture, so even a release over the tile must stay unheard.
  p->pressAt(p->canvasToScreen(Vec2{r.x + r.width + 60, r.y}));
  p->runFrames(1);
  p->releaseAt(at);
  p->runFrames(1);
  EXPECT_TRUE(events.empty()) << "a press beside the collider";
}

TEST_P(Contract, TheBackKeyShowsForOneFrame) {
  p->loadContractScene();
  std::vector<bool> seen;
  auto frame = p->loop().onFrame([&](double) { seen.push_back(p->input().backPressed()); });
  p->pressBack();
  p->runFrames(2);
  // Two frames are needed to see the key go away again: exactly one true, and that one first,
  // means the second frame read false.
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 1);
  EXPECT_TRUE(seen.front());
}

TEST_P(Contract, WorldClonesLiveInTheWorldAndFollowTheirParentCell) {
  p->loadContractScene();
  Scenes& s = p->scenes();
  // A none object as parent puts the clone into the world, not under a UI element.
  const Object tile = s.instantiate("tile", Object());
  ASSERT_TRUE(tile);
  EXPECT_FALSE(tile.isUi());
  tile.setPosition(Vec3{99, 0, 0});
  EXPECT_EQ(tile.position(), (Vec3{99, 0, 0}));
  const Object cell = s.find("cell");
  tile.setParent(cell);
  tile.setLocalPosition(Vec3{0, 0, -0.1f});
  // The cell's (1, 2, 0) plus the local offset (0, 0, -0.1).
  EXPECT_EQ(tile.position(), (Vec3{1, 2, -0.1f}));
  // Tile and cell both answer to layer 9 at this point, so depth decides: z = -0.1 comes before z
  // = 0.
  EXPECT_EQ(p->input().raycastWorld(Vec2{1, 2}, 1 << 9), tile) << "the tile lies in front of its cell";
}

// The factories are passed as pointers, so no platform is built until a test's SetUp. The
// generated names end the test names, as in Platforms/Contract.TheBackKeyShowsForOneFrame/qt, and
// GoogleTest accepts only letters, digits and underscores in them.
INSTANTIATE_TEST_SUITE_P(Platforms, Contract,
                         ::testing::Values(Implementation{"twin", &makeTwin}, Implementation{"qt", &makeQt}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace platform::contract
