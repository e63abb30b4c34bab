/*
 * Plays through the vehicle yard: the character walks up to a parked vehicle, touching it picks
 * it, and a button drives it, at once or after a rewarded advert. Input goes through scripted
 * touches, and results are read from the shown objects, the recorded advert calls and the stored
 * preferences. Two preferences carry the state between scenes: a "true" or "false" flag per
 * vehicle, and the index of the picked vehicle, from which FreeMode chooses its level. Flags meant
 * to be found at the start must be stored before the yard is opened.
 */
#include "engine/core/Time.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/frontend/ThirdPersonController.hpp"
#include "game/frontend/VehicleSelctionsScript.hpp"
#include "game/frontend/VehicleType_.hpp"
#include "game/levels/GamePlayHandler.hpp"
#include "tests/game/frontend/FrontendTestSupport.hpp"

#include <algorithm>
#include <string>

using engine::Vector3;

namespace {

// The real "FreeModeSelction" yard: six vehicles parked in a row along z = 10, every 6 m from
// x = -15; the character starts at the origin facing them.
class Yard : public FrontendTest {
protected:
  // Every load makes a new character, so a reference from an earlier Open() must not be used after
  // the next.
  ThirdPersonController& Open() {
    Load("FreeModeSelction");
    return *ThirdPersonController::instance;
  }
  static VehicleType_& Vehicle(const std::string& name) {
    return *engine::GameObject::Find("Parked" + name)->GetComponent<VehicleType_>();
  }
  static engine::Vector2 At(const char* name) {
    return engine::GameObject::Find(name)
        ->GetComponent<engine::RectTransform>()
        ->ScreenRect()
        .center();
  }
  // Holds the stick pushed by `offset` pixels for `seconds`, then lets go.
  void Walk(engine::Vector2 offset, double seconds) {
    auto& script = engine::Input::Script();
    engine::Vector2 centre = At("Joystick");
    script.TouchDown(5, centre);
    // The press gets a frame of its own at the centre, so the following move is seen as a drag
    // away from it.
    world.Frame();
    script.TouchMove(5, centre + offset);
    world.RunSeconds(seconds);
    // The release also gets a frame, so the character has stopped being steered when Walk returns.
    script.TouchUp(5);
    world.Frame();
  }
  // Puts the character on the path to a vehicle, 6 m short of it, and walks it up.
  void WalkUpTo(const std::string& name) {
    // Character and camera get the vehicle's x, with the camera 4.5 m behind, so pushing the stick
    // straight up leads to the vehicle. Four seconds are enough to arrive, and the character is
    // still touching the vehicle at the end, which the taps on the drive buttons depend on.
    Vector3 parked = engine::GameObject::Find("Parked" + name)->transform().position();
    ThirdPersonController::instance->transform().SetPosition({parked.x, 0.02f, 0});
    engine::GameObject::Find("YardCamera")->transform().SetPosition({parked.x, 2.5f, -4.5f});
    world.Frame();
    Walk({0, 140}, 4);
  }
};

TEST_F(Yard, StartSetsTimeScaleOneShowsTheBannerAndStoresEachVehicleFlagOnce) {
  // Any scale but 1 will do; it shows that the yard's start sets the value itself.
  engine::Time::SetTimeScale(0.5f);
  engine::Prefs::SetString("YardVehicle_Jeep", "false");
  Open();
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_TRUE(adverts->Called("ShowBanner"));
  EXPECT_TRUE(Shown("ChooseVehicle"));
  EXPECT_FALSE(Shown("DriveButton"));
  EXPECT_FALSE(Shown("DriveAdButton"));
  // The status holds what was stored when the yard started, which was nothing, although the start
  // then writes the default flag checked next.
  EXPECT_EQ(Vehicle("Ambulance").statusVeh, "") << "first run";
  EXPECT_EQ(engine::Prefs::GetString("YardVehicle_Ambulance"), "false");
  // The default differs by vehicle: this one is open from the beginning and the ambulance is not.
  EXPECT_EQ(engine::Prefs::GetString("YardVehicle_TrailerTruck"), "true");
  EXPECT_EQ(Vehicle("Jeep").statusVeh, "false");
  EXPECT_EQ(engine::Prefs::GetString("YardVehicle_Jeep"), "false") << "a stored flag is kept";
}

// Touching a vehicle picks it; the stored flag, not the scene's default, decides the button.
TEST_F(Yard, WalkingUpToAVehiclePicksItAndWalkingAwayHidesTheButtons) {
  struct Case {
    const char* vehicle;
    const char* stored; // nullptr: nothing stored yet
    bool drive;
  };
  // The ambulance appears twice: its default shows the advert button, and a stored "true" turns
  // that into the drive button.
  const Case cases[] = {{"Ambulance", nullptr, false},
                        {"Ambulance", "true", true},
                        {"Jeep", "false", false},
                        {"TrailerTruck", nullptr, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.vehicle) + " " + (c.stored ? c.stored : "absent"));
    ResetProcessState();
    if (c.stored) engine::Prefs::SetString(std::string("YardVehicle_") + c.vehicle, c.stored);
    ThirdPersonController& character = Open();
    WalkUpTo(c.vehicle);
    EXPECT_EQ(Shown("DriveButton"), c.drive);
    EXPECT_EQ(Shown("DriveAdButton"), !c.drive);
    // The fallback of -1 matches no vehicle, as indexes start at 0, so a missing key fails the
    // check.
    EXPECT_EQ(engine::Prefs::GetInt("VehicleselCount", -1), Vehicle(c.vehicle).Vehcount);
    EXPECT_EQ(Record().SelectedMode, GameModes::Free);
    EXPECT_EQ(character.VehicleArm, std::string("YardVehicle_") + c.vehicle);
    character.transform().SetPosition({0, 0.02f, 0}); // away from every vehicle
    // The contact has to end before the buttons can follow, which takes more than the move itself.
    world.Frames(2);
    EXPECT_FALSE(Shown("DriveButton"));
    EXPECT_FALSE(Shown("DriveAdButton"));
    // Leaving hides the buttons but keeps the last pick stored.
    EXPECT_EQ(engine::Prefs::GetInt("VehicleselCount", -1), Vehicle(c.vehicle).Vehcount);
  }
}

TEST_F(Yard, DriveLoadsFreeModeAfterSevenSecondsWithThePickedVehicle) {
  Open();
  WalkUpTo("TrailerTruck");
  Tap("DriveButton");
  EXPECT_TRUE(Shown("LoadingPanel"));
  EXPECT_TRUE(adverts->Called("ShowMREC"));
  // One call comes from the yard's start and the second from the drive.
  EXPECT_EQ(adverts->Count("ShowBanner"), 2);
  world.RunSeconds(6.9);
  EXPECT_EQ(ActiveScene(), "FreeModeSelction");
  // 6.9 of 7 seconds is 98.57 %, shown with the fraction cut off.
  EXPECT_EQ(engine::GameObject::Find("LoadingPercent")->GetComponent<engine::Text>()->text, "98%");
  world.RunSeconds(0.2);
  EXPECT_EQ(ActiveScene(), "FreeMode");
  EXPECT_EQ(engine::Prefs::GetInt("VehicleselCount"), 1);
}

TEST_F(Yard, FreeLevelOfThePickedVehicleLoadsInFreeMode) {
  Open();
  WalkUpTo("Tank");
  Tap("DriveAdButton");
  adverts->GrantReward();
  world.RunSeconds(7.2);
  ASSERT_EQ(ActiveScene(), "FreeMode");
  world.Frames(2);
  GamePlayHandler* gameplay = GamePlayHandler::Instance();
  ASSERT_TRUE(gameplay && gameplay->CurrentLevel);
  // The tank has index 4 and levels are numbered from 1, hence Free_Level5.
  EXPECT_EQ(gameplay->CurrentLevel->gameObject().name(), "Free_Level5(Clone)");
  ASSERT_NE(gameplay->ActiveVehicle(), nullptr);
  EXPECT_NE(gameplay->ActiveVehicle()->gameObject().name().find("Tank"), std::string::npos);
}

TEST_F(Yard, RewardedDriveUnlocksTheVehicleForGoodAndLoadsOnce) {
  Open();
  WalkUpTo("PrisonerTruck");
  Tap("DriveAdButton");
  EXPECT_EQ(adverts->calls.back(), "Rewarded Drive RewardAd");
  // Longer than the seven seconds of a load, so a drive begun without the reward would have
  // changed the scene by now.
  world.RunSeconds(8);
  EXPECT_EQ(ActiveScene(), "FreeModeSelction") << "no reward, no drive";
  EXPECT_EQ(engine::Prefs::GetString("YardVehicle_PrisonerTruck"), "false");

  adverts->GrantReward();
  EXPECT_EQ(engine::Prefs::GetString("YardVehicle_PrisonerTruck"), "true");
  EXPECT_TRUE(Shown("LoadingPanel"));
  world.Frames(2);
  EXPECT_TRUE(Shown("DriveButton")) << "still touching it, now unlocked";
  EXPECT_FALSE(Shown("DriveAdButton"));
  // Called directly, since the loading panel is up. The advert count must stay at one.
  VehicleSelctionsScript::instance->DriveAdMethod(); // a press reaching it during the load
  EXPECT_EQ(adverts->Count("Rewarded Drive RewardAd"), 1);
  world.RunSeconds(7.1);
  EXPECT_EQ(ActiveScene(), "FreeMode");

  Open();
  // The flag written by the reward is read back by a newly loaded yard.
  EXPECT_EQ(Vehicle("PrisonerTruck").statusVeh, "true");
}

TEST_F(Yard, RewardedDriveNeedsAPickAndOutlivesTheYard) {
  Open();
  VehicleSelctionsScript::instance->DriveAdMethod();
  EXPECT_FALSE(adverts->Called("Rewarded Drive RewardAd")) << "nothing picked";
  EXPECT_FALSE(engine::Prefs::HasKey(""));

  WalkUpTo("MissileTruck");
  Tap("DriveAdButton");
  // The yard is gone before the reward comes, so unlocking the vehicle cannot depend on the yard's
  // objects.
  Load("FreeMode");
  adverts->GrantReward();
  EXPECT_EQ(engine::Prefs::GetString("YardVehicle_MissileTruck"), "true");
}

TEST_F(Yard, JumpButtonMakesTheCharacterJump) {
  ThirdPersonController& character = Open();
  world.RunSeconds(0.5); // settled on the ground
  engine::Input::Script().Hold("JumpButton", 0.1);
  float highest = 0;
  // 40 frames of 1/64 s are 0.625 s. The highest point is kept because the character may already
  // be falling again at the end.
  for (int frame = 0; frame < 40; ++frame) {
    world.Frame();
    highest = std::max(highest, character.transform().position().y);
  }
  EXPECT_GT(highest, 0.5f);
}

TEST_F(Yard, BackReturnsToTheMenuWithTheAdvertsHidden) {
  Open();
  // A slowed scale shows that going back restores it to 1.
  engine::Time::SetTimeScale(0.25f);
  Tap("BackButton");
  EXPECT_EQ(ActiveScene(), "MainMenu");
  EXPECT_EQ(engine::Time::TimeScale(), 1);
  EXPECT_TRUE(adverts->Called("HideMREC"));
  EXPECT_TRUE(adverts->Called("HideBanner"));
}

} // namespace
