#include <gtest/gtest.h>

#include <set>

#include "tests/battle/BattleFixture.h"

namespace wf::test {
namespace {

struct TeamSizes {
    int totalPlayers;
    int enemies;
    int teammates;
};

class DeathMatchTeamsTest : public BattleFixture,
                            public ::testing::WithParamInterface<TeamSizes> {};

TEST_P(DeathMatchTeamsTest, SpawnsHalfPerSideWithThePlayerOnHisTeam) {
    const TeamSizes t = GetParam();
    OpenMatch("DeathMatch", t.totalPlayers);
    const auto enemies = Team("DM", "Enemy");
    const auto mine = Team("DM", "Mine");
    ASSERT_EQ(static_cast<int>(enemies.size()), t.enemies);
    ASSERT_EQ(static_cast<int>(mine.size()), t.teammates + 1)
        << "the player's own vehicle is under his team";
    std::set<int> enemyModels;
    for (std::size_t i = 0; i < enemies.size(); ++i) {
        EXPECT_EQ(enemies[i]->tag, "EnemyCars");
        EXPECT_EQ(enemies[i]->placement.Position(),
                  At("/Points/E" + std::to_string(i)).placement.Position());
        enemyModels.insert(Model(*enemies[i]));
    }
    if (t.enemies > 0) {
        EXPECT_EQ(enemyModels.size(), 1u) << "one enemy model for the whole team";
        EXPECT_NE(*enemyModels.begin(), 2) << "never the player's model";
        EXPECT_EQ(*enemyModels.begin(), DMManager::Instance->EnemyModel());
    }
    int teammates = 0;
    for (SceneObject* car : mine) {
        EXPECT_EQ(car->tag, "MyCars");
        EXPECT_EQ(Model(*car), 2);
        if (car == Service<PlayerVehicle>().Current()) continue;
        EXPECT_EQ(car->placement.Position(),
                  At("/Points/M" + std::to_string(teammates)).placement.Position());
        ++teammates;
    }
    EXPECT_EQ(teammates, t.teammates);
    EXPECT_EQ(DMManager::Instance->totalPlayers, t.totalPlayers)
        << "Death Match copies the car count";
}

INSTANTIATE_TEST_SUITE_P(Table, DeathMatchTeamsTest,
                         ::testing::Values(TeamSizes{0, 0, 0}, TeamSizes{1, 0, 0},
                                           TeamSizes{2, 1, 0}, TeamSizes{3, 1, 0},
                                           TeamSizes{4, 2, 1}, TeamSizes{5, 2, 1},
                                           TeamSizes{6, 3, 2}, TeamSizes{7, 3, 2},
                                           TeamSizes{8, 4, 3}));

TEST_F(BattleFixture, PlayerVehicleStandsAtTheSpawnPositionTaggedForItsMode) {
    struct Case {
        const char* mode;
        const char* root;
        const char* tag;
        const char* side;
    };
    for (const Case& c : {Case{"DeathMatch", "DM", "MyCars", "Mine"},
                          Case{"CaptureTheFlag", "CTF", "MyCars", "Mine"},
                          Case{"FreeForAll", "FFA", "EnemyCars", "Enemy"}}) {
        OpenMatch(c.mode, 4);
        SceneObject* player = Service<PlayerVehicle>().Current();
        ASSERT_NE(player, nullptr) << c.mode;
        EXPECT_EQ(player->tag, c.tag) << c.mode;
        EXPECT_EQ(player->Parent(), &At(std::string("/") + c.root + "/" + c.side)) << c.mode;
        EXPECT_EQ(player->placement.Position(), At("/Points/P").placement.Position()) << c.mode;
        EXPECT_TRUE(At(std::string("/") + c.root).ActiveSelf()) << c.mode;
        EXPECT_EQ(CustomGameManager::Instance().sceneName, "GamePlay");
    }
}

TEST_F(BattleFixture, UnknownModeSpawnsThePlayerAloneAndUntouched) {
    OpenMatch("deathmatch", 6);  // letter case matters: this names no mode
    SceneObject* player = Service<PlayerVehicle>().Current();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->tag, "Player");
    EXPECT_EQ(player->Parent(), nullptr);
    for (const char* root : {"/DM", "/CTF", "/FFA"}) EXPECT_FALSE(At(root).ActiveSelf()) << root;
    EXPECT_FALSE(At("/Status").ActiveSelf());
}

TEST_F(BattleFixture, CaptureTheFlagKeepsItsOwnCarCountButSpawnsFromTheSetup) {
    OpenMatch("CaptureTheFlag", 4);
    EXPECT_EQ(CTFManager::Instance->totalPlayers, 8);
    EXPECT_EQ(Team("CTF", "Enemy").size(), 2u);
    EXPECT_EQ(Team("CTF", "Mine").size(), 2u);
    EXPECT_EQ(At("/Title").Get<TextWidget>()->text, "Capture The Flag");
    EXPECT_TRUE(At("/Title").ActiveSelf());
}

TEST_F(BattleFixture, FreeForAllDrawsEveryOpponentAfresh) {
    std::set<int> models;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        Service<Random>().Seed(seed);
        OpenMatch("FreeForAll", 3);
        const auto field = Team("FFA", "Enemy");
        ASSERT_EQ(field.size(), 4u) << "three opponents and the player";
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(field[i]->placement.Position(),
                      At("/Points/E" + std::to_string(i)).placement.Position());
            models.insert(Model(*field[i]));
        }
        EXPECT_TRUE(Team("FFA", "Mine").empty());
    }
    EXPECT_GT(models.size(), 2u) << "independent draws over all models, the player's included";
    EXPECT_TRUE(models.contains(2));
}

TEST_F(BattleFixture, ReplacementsComeAtOnceAtTheFirstSpawnPointThatNoCarStandsOn) {
    OpenMatch("DeathMatch", 6);
    DMManager& m = *DMManager::Instance;
    const int model = m.EnemyModel();
    // The starting cars stand on E0..E2 and M0, M1.
    m.SpawnNewCar(true, false);
    m.SpawnNewCar(false, false);
    auto enemies = Team("DM", "Enemy");
    const auto mine = Team("DM", "Mine");
    ASSERT_EQ(enemies.size(), 4u);
    ASSERT_EQ(mine.size(), 4u);
    EXPECT_EQ(enemies.back()->placement.Position(), At("/Points/E3").placement.Position());
    EXPECT_EQ(Model(*enemies.back()), model);
    EXPECT_EQ(mine.back()->placement.Position(), At("/Points/M2").placement.Position());
    EXPECT_EQ(Model(*mine.back()), 2);

    // A car that drove 3 m off its point still takes it; one that left frees it.
    enemies[0]->placement.SetPosition(At("/Points/E0").placement.Position() + Vec3{3, 0, 0});
    GetScene().Destroy(*enemies[1]);
    Run(1.0f / 60.0f);
    m.SpawnNewCar(true, false);
    enemies = Team("DM", "Enemy");
    EXPECT_EQ(enemies.back()->placement.Position(), At("/Points/E1").placement.Position());
}

TEST_F(BattleFixture, WithEveryPointTakenTheReplacementStillComesAtTheLeastCrowdedOne) {
    OpenMatch("FreeForAll", 2, 5, 2);
    FFAManager& m = *FFAManager::Instance;
    // Both opponents drift a little off their points: E0's by 1 m, E1's by 4 m.
    const Vec3 e0 = At("/Points/E0").placement.Position();
    const Vec3 e1 = At("/Points/E1").placement.Position();
    for (SceneObject* car : Team("FFA", "Enemy")) {
        const Vec3 at = car->placement.Position();
        if (at == e0) car->placement.SetPosition(e0 + Vec3{1, 0, 0});
        if (at == e1) car->placement.SetPosition(e1 + Vec3{4, 0, 0});
    }
    const std::size_t before = Team("FFA", "Enemy").size();
    m.SpawnNewCar(true, false);
    const auto enemies = Team("FFA", "Enemy");
    ASSERT_EQ(enemies.size(), before + 1) << "a crowded arena still gets its car back";
    EXPECT_EQ(enemies.back()->placement.Position(), e1);
    EXPECT_TRUE(Logged("every spawn point is taken; the new car comes at E1"));
}

TEST_F(BattleFixture, PlayerComesBackAfterThreeSecondsOfGameTime) {
    OpenMatch("DeathMatch", 4);
    DMManager& m = *DMManager::Instance;
    SceneObject* first = Service<PlayerVehicle>().Current();
    GetScene().Destroy(*first);
    m.SpawnNewCar(false, true);
    Run(1.0f / 60.0f);
    EXPECT_EQ(Service<PlayerVehicle>().Current(), nullptr);
    engine_->Clock().SetTimeScale(0.0f);
    Run(10.0f);
    EXPECT_EQ(Service<PlayerVehicle>().Current(), nullptr)
        << "a paused game does not count towards the respawn";
    engine_->Clock().SetTimeScale(1.0f);
    Run(2.9f);
    EXPECT_EQ(Service<PlayerVehicle>().Current(), nullptr);
    Run(0.15f);
    SceneObject* back = Service<PlayerVehicle>().Current();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->placement.Position(), At("/Points/P").placement.Position());
    EXPECT_EQ(back->Parent(), &At("/DM/Mine"));
    EXPECT_EQ(Team("DM", "Enemy").size(), 2u) << "a respawn adds no computer cars";
}

TEST_F(BattleFixture, AfterTheEndNothingScoresOrIsReplacedButAScheduledRespawnStillComes) {
    OpenMatch("DeathMatch", 4);
    DMManager& m = *DMManager::Instance;
    GetScene().Destroy(*Service<PlayerVehicle>().Current());
    m.SpawnNewCar(false, true);
    Run(1.0f);
    m.EnableEndDialog();
    EXPECT_TRUE(At("/DM/End").ActiveSelf());
    m.SpawnNewCar(false, false);
    m.UpdateScoreBoard(true, 5);
    EXPECT_EQ(m.enemyTeamScore, 0);
    EXPECT_EQ(Team("DM", "Mine").size(), 1u) << "the lost teammate is not replaced";
    Run(2.05f);
    EXPECT_NE(Service<PlayerVehicle>().Current(), nullptr)
        << "the respawn asked for before the end still happens";
}

struct ScoreStep {
    bool enemy;
    int points;
    std::string myText;
    std::string theirText;
    Color myColor;
    Color theirColor;
};

TEST_F(BattleFixture, ScoreboardColoursFollowTheLead) {
    OpenMatch("DeathMatch", 2);
    DMManager& m = *DMManager::Instance;
    TextWidget& my = *At("/Status/My").Get<TextWidget>();
    TextWidget& their = *At("/Status/Their").Get<TextWidget>();
    const std::vector<ScoreStep> steps = {
        {true, 5, "0", "5", Color::Red(), Color::Green()},
        {false, 5, "5", "5", Color::White(), Color::White()},
        {false, 3, "8", "5", Color::Green(), Color::Red()},
    };
    for (const auto& s : steps) {
        m.UpdateScoreBoard(s.enemy, s.points);
        EXPECT_EQ(my.text, s.myText);
        EXPECT_EQ(their.text, s.theirText);
        EXPECT_EQ(my.color, s.myColor) << "after " << s.myText << ":" << s.theirText;
        EXPECT_EQ(their.color, s.theirColor) << "after " << s.myText << ":" << s.theirText;
    }
    // The last pop was the player's side: it flips through (-1.7, 1.7) and settles at (1, 1).
    Run(0.35f);
    EXPECT_NEAR(my.Owner().placement.localScale.x, -1.7f, 1e-3f);
    Run(0.4f);
    EXPECT_NEAR(my.Owner().placement.localScale.x, 1.0f, 1e-3f);
    EXPECT_NEAR(their.Owner().placement.localScale.x, -1.0f, 1e-3f);
}

TEST_F(BattleFixture, FreeForAllScoreboardShowsOnlyThePlayersPoints) {
    OpenMatch("FreeForAll", 2);
    FFAManager& m = *FFAManager::Instance;
    TextWidget& my = *At("/Status/My").Get<TextWidget>();
    m.UpdateScoreBoard(false, 5);
    m.UpdateScoreBoard(true, 5);
    EXPECT_EQ(m.myTeamScore, 5);
    EXPECT_EQ(m.enemyTeamScore, 5);
    EXPECT_EQ(my.text, "5");
    EXPECT_EQ(my.color, Color::White()) << "no colours in Free For All";
    EXPECT_TRUE(Logged("DDOO"));
    EXPECT_EQ(At("/Status/Their").Get<TextWidget>()->text, "");
}

TEST_F(BattleFixture, HidingTheManagerReopensTheMatchAndHidesTheScores) {
    OpenMatch("DeathMatch", 2);
    DMManager::Instance->EnableEndDialog();
    ASSERT_TRUE(At("/Status").ActiveSelf());
    At("/DM").SetActive(false);
    EXPECT_FALSE(DMManager::Instance->IsGameOver());
    EXPECT_FALSE(At("/Status").ActiveSelf());
}

// Content faults the game survives: a lone car model and too few spawn points.
TEST_F(BattleFixture, SingleModelEndsTheEnemyDrawAndIsLogged) {
    OpenMatch("DeathMatch", 4, /*models=*/1, 10, 4, /*playerModel=*/0);
    EXPECT_TRUE(Logged("cars holds 1 template(s)"));
    EXPECT_EQ(Team("DM", "Enemy").size(), 2u);
}

TEST_F(BattleFixture, FewerSpawnPointsThanCarsSpawnsWhatFits) {
    const std::size_t warningsBefore = Log::Warnings().size();
    OpenMatch("DeathMatch", 8, 5, /*enemyPoints=*/2, /*myPoints=*/1);
    EXPECT_EQ(Team("DM", "Enemy").size(), 2u);
    EXPECT_EQ(Team("DM", "Mine").size(), 2u);
    // Both sides are cut, and the player hears of it once, with the cars that remain.
    ASSERT_EQ(Log::Warnings().size(), warningsBefore + 1);
    EXPECT_EQ(Log::Warnings().back(), "/DM: 8 cars asked for; cars capped at 4 (spawn points)");
}

TEST_F(BattleFixture, FreeForAllOpponentsAreCappedAtTheSpawnPoints) {
    const std::size_t warningsBefore = Log::Warnings().size();
    OpenMatch("FreeForAll", 500, 5, /*enemyPoints=*/3, /*myPoints=*/1);
    EXPECT_EQ(Team("FFA", "Enemy").size(), 4u) << "three opponents and the player";
    ASSERT_EQ(Log::Warnings().size(), warningsBefore + 1);
    EXPECT_EQ(Log::Warnings().back(), "/FFA: 500 cars asked for; cars capped at 3 (spawn points)");
}

TEST_F(BattleFixture, VehicleIndexOutsideTheListSpawnsNoPlayerButTheMatchGoesOn) {
    OpenMatch("DeathMatch", 4, 5, 10, 4, /*playerModel=*/9);
    EXPECT_EQ(Service<PlayerVehicle>().Current(), nullptr);
    EXPECT_TRUE(Logged("no vehicle at index 9"));
    EXPECT_EQ(Team("DM", "Enemy").size(), 2u);
    EXPECT_TRUE(Logged("no car template at index 9"));
}

}  // namespace
}  // namespace wf::test
