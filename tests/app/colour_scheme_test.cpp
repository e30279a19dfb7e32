// Light or dark: the player's choice against the system's setting, at start
// and when the system changes while the app runs.
#include "state/colour_scheme.h"

#include <gtest/gtest.h>

#include "platform/twin/twin_platform.h"

namespace {

using platform::ColourScheme;

TEST(ColourScheme, AChoiceComesToItsSchemeAndSystemFollowsTheSystem) {
  struct Case {
    const char* choice;
    ColourScheme system;
    ColourScheme shown;
  };
  // A choice that is not known counts as "system", and the match is case-sensitive: "Dark" over a
  // light system gives Light, and an empty choice over a dark system gives Dark.
  const Case cases[] = {
      {"system", ColourScheme::Light, ColourScheme::Light}, {"system", ColourScheme::Dark, ColourScheme::Dark},
      {"light", ColourScheme::Dark, ColourScheme::Light},   {"dark", ColourScheme::Light, ColourScheme::Dark},
      {"Dark", ColourScheme::Light, ColourScheme::Light},   {"", ColourScheme::Dark, ColourScheme::Dark},
  };
  for (const auto& c : cases) EXPECT_EQ(colour_scheme::resolve(c.choice, c.system), c.shown) << c.choice;
}

class ColourSchemeFollower : public ::testing::Test {
 protected:
  // Declared before services, which is built from it; members are initialised in the order they
  // are declared.
  platform::twin::TwinPlatform p;
  platform::Services services = p.services();
};

TEST_F(ColourSchemeFollower, TheStoredChoiceIsAppliedAtStartAndAnUnknownOneFollowsTheSystem) {
  p.appearance.setSystemScheme(ColourScheme::Dark);
  {
    // The block ends this follower before the preference changes, so the next scheme comes from a
    // new follower reading the store at its construction.
    colour_scheme::Follower follower(services);
    EXPECT_EQ(p.appearance.scheme(), ColourScheme::Dark) << "no choice stored: the system's";
  }
  p.preferences.setString("colourScheme", "light");
  {
    colour_scheme::Follower follower(services);
    EXPECT_EQ(p.appearance.scheme(), ColourScheme::Light);
  }
  p.preferences.setString("colourScheme", "sepia");  // a damaged settings file
  EXPECT_EQ(colour_scheme::storedChoice(services), "system");
  colour_scheme::Follower follower(services);
  EXPECT_EQ(p.appearance.scheme(), ColourScheme::Dark);
}

TEST_F(ColourSchemeFollower, OnlyTheSystemChoiceFollowsASystemChange) {
  colour_scheme::Follower follower(services);
  EXPECT_EQ(p.appearance.scheme(), ColourScheme::Light);
  p.appearance.setSystemScheme(ColourScheme::Dark);
  EXPECT_EQ(p.appearance.scheme(), ColourScheme::Dark) << "following the system";

  colour_scheme::choose(services, colour_scheme::kLight);
  EXPECT_EQ(p.preferences.getString("colourScheme"), "light");
  EXPECT_EQ(p.appearance.scheme(), ColourScheme::Light) << "at once, not at the next start";
  // The system is already dark here, so it goes to light first; only then is the step back to dark
  // a real change that the stored choice has to withstand.
  p.appearance.setSystemScheme(ColourScheme::Light);
  p.appearance.setSystemScheme(ColourScheme::Dark);
  EXPECT_EQ(p.appearance.scheme(), ColourScheme::Light) << "the player's own choice stays";

  // The system last went dark, so giving the choice back to it must show Dark at once, without
  // waiting for another system change.
  colour_scheme::choose(services, colour_scheme::kSystem);
  EXPECT_EQ(p.appearance.scheme(), ColourScheme::Dark);
}

TEST_F(ColourSchemeFollower, AFollowerGoneHearsNoMoreAndNoAppearanceIsNoFault) {
  { colour_scheme::Follower follower(services); }
  // Light is set by hand as a marker: a follower still listening would turn it to Dark on the next
  // line.
  p.appearance.setScheme(ColourScheme::Light);
  p.appearance.setSystemScheme(ColourScheme::Dark);
  EXPECT_EQ(p.appearance.scheme(), ColourScheme::Light);

  // Changes only the fixture's own Services, so p.preferences can still be read to see that the
  // choice was written without an appearance to apply it to.
  services.appearance = nullptr;
  colour_scheme::Follower follower(services);
  colour_scheme::choose(services, colour_scheme::kDark);
  EXPECT_EQ(p.preferences.getString("colourScheme"), "dark") << "stored for a platform that can draw it";
}

}  // namespace
