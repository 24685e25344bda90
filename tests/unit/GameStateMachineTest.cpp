// Named states: registry, "-start state-", and changes carried out only once
// the asking handler has returned.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Zolkit/GameStateCreator.h"
#include "Zolkit/GameStateMachine.h"
#include "Zolkit/sound/Sounder.h"
#include "support/LogCapture.h"
#include "support/RecordingGameState.h"

namespace
{
using Log = std::vector<std::string>;

// Each test gets a fresh machine, an empty sounder pointer and three recording creators named A, B
// and C; the machine is given the creators' addresses, so they are registered per test and never
// shared between tests.
class GameStateMachineTest : public ::testing::Test
{
protected:
    // The life log is shared by every RecordingGameState, so it is emptied before each test;
    // otherwise the expected sequences would begin with entries from an earlier test.
    void SetUp() override { RecordingGameState::lifeLog().clear(); }

    // The state asks the machine from inside its handler; the marker shows
    // the request returned while the state was still alive.
    void askFrom(RecordingGameState& state, const std::string& handler, const std::wstring& target)
    {
        // The hook runs on every handler call but acts only for the named one. It pushes "asked"
        // after requestChange returns, so if the request destroyed the state at once, "-A" would
        // appear before "asked" in the log.
        state.hook = [this, handler, target](RecordingGameState&, const std::string& h) {
            if (h == handler)
            {
                machine.requestChange(target);
                RecordingGameState::lifeLog().push_back("asked");
            }
        };
    }
    // A handler call as the application makes it, then the pending change.
    void update()
    {
        // The handler fires the hook first, and only then is the pending change carried out. The
        // application pointer passed is null.
        machine.current()->update();
        machine.applyPendingChange(nullptr, sounder);
    }
    // The cast holds only because every state in these tests comes from a RecordingStateCreator.
    RecordingGameState& current() { return static_cast<RecordingGameState&>(*machine.current()); }

    GameStateMachine machine;
    std::shared_ptr<Sounder> sounder;
    RecordingStateCreator a{L"A"}, b{L"B"}, c{L"C"};
};
}

TEST_F(GameStateMachineTest, OldStateIsDestroyedAfterItsHandlerAndBeforeTheNewOneIsMade)
{
    machine.registerCreator(L"A", &a, false);
    machine.registerCreator(L"B", &b, false);
    // The first state is made directly rather than through a change, so no "New state created"
    // message is logged for A.
    machine.setCurrent(a.create(nullptr, sounder));
    askFrom(current(), "update", L"B");
    // Capture starts after setup, so only messages from the change itself are checked.
    LogCapture log;

    update();

    // "-A" before "+B" means the old state is released before the creator of the new one is
    // called, so at most one recorded state is alive at any moment.
    EXPECT_EQ(RecordingGameState::lifeLog(), (Log{"+A", "A:update", "asked", "-A", "+B"}));
    EXPECT_EQ(current().getName(), L"B");
    EXPECT_TRUE(log.contains(L"SDL2_0Application: New state created: B"));
    EXPECT_FALSE(machine.hasPendingChange());
    // Only B is left; A's last reference went when the change was applied.
    EXPECT_EQ(RecordingGameState::alive(), 1);
}

TEST_F(GameStateMachineTest, TheLastRequestOfAHandlerWins)
{
    machine.registerCreator(L"A", &a, false);
    machine.registerCreator(L"B", &b, false);
    machine.registerCreator(L"C", &c, false);
    machine.setCurrent(a.create(nullptr, sounder));
    // This hook makes all three requests on every handler call and logs no "asked" marker, which
    // is why the expected log below has none.
    current().hook = [this](RecordingGameState&, const std::string&) {
        machine.requestChange(L"B");
        machine.requestChange(L"C");
        machine.requestChange(L"Missing"); // unknown: changes nothing
    };

    update();

    EXPECT_EQ(current().getName(), L"C");
    // B was asked for first but replaced before the change was applied, so its creator never ran.
    EXPECT_EQ(b.created, 0);
    EXPECT_EQ(RecordingGameState::lifeLog(), (Log{"+A", "A:update", "-A", "+C"}));
}

TEST_F(GameStateMachineTest, UnknownNameIsLoggedAndChangesNothing)
{
    machine.registerCreator(L"A", &a, false);
    machine.setCurrent(a.create(nullptr, sounder));
    LogCapture log;

    // The name is looked up at request time: a miss is logged then and leaves nothing pending.
    machine.requestChange(L"Nowhere");
    EXPECT_FALSE(machine.hasPendingChange());
    // With nothing pending, applying returns false and keeps the current state.
    EXPECT_FALSE(machine.applyPendingChange(nullptr, sounder));

    EXPECT_TRUE(log.contains(L"SDL2_0Application: Could not find a GameStateCreator for Nowhere"));
    EXPECT_EQ(current().getName(), L"A");
    // The one creation is the direct call in setup.
    EXPECT_EQ(a.created, 1);
}

TEST_F(GameStateMachineTest, StartStateAliasAndRegistrationRules)
{
    RecordingStateCreator second(L"TitleScreen");
    RecordingStateCreator title(L"TitleScreen");
    machine.registerCreator(L"TitleScreen", &title, true);
    // The second creator for an existing name is ignored; its false start flag also leaves the
    // start state as it was.
    machine.registerCreator(L"TitleScreen", &second, false); // the first registration stays
    machine.registerCreator(L"A", &a, false);
    EXPECT_EQ(machine.getStartStateName(), L"TitleScreen");
    EXPECT_EQ(machine.findCreator(L"TitleScreen"), &title);

    LogCapture log;
    // "-start state-" is turned into the registered start state's name when the request is made.
    machine.requestChange(L"-start state-");
    machine.applyPendingChange(nullptr, sounder);
    EXPECT_EQ(title.created, 1);
    EXPECT_EQ(second.created, 0);
    EXPECT_TRUE(log.contains(L"SDL2_0Application: New state created: TitleScreen"));

    // A later start registration wins, even when its name was refused.
    machine.registerCreator(L"A", &b, true);
    EXPECT_EQ(machine.getStartStateName(), L"A");
    EXPECT_EQ(machine.findCreator(L"A"), &a);
}

// With no start state registered, the alias becomes the empty name, so the logged message ends
// right after "for ".
TEST_F(GameStateMachineTest, StartStateAliasWithoutStartStateLooksUpTheEmptyName)
{
    machine.registerCreator(L"A", &a, false);
    LogCapture log;
    machine.requestChange(L"-start state-");
    EXPECT_FALSE(machine.hasPendingChange());
    EXPECT_TRUE(log.contains(L"SDL2_0Application: Could not find a GameStateCreator for "));
}

namespace
{
// A minimal state that keeps its own copy of the sounder it was given, so the test can check which
// sounder the creator passed on.
class PlainState : public GameState
{
public:
    PlainState(Application* app, std::shared_ptr<Sounder>& sounder) : GameState(app, sounder), kept(sounder) {}
    void draw(const std::shared_ptr<Drawer>&, float) override {}
    std::wstring getName() override { return L"PlainState"; }
    std::shared_ptr<Sounder> kept;
};
}

TEST(GameStateCreator, MakesItsStateWithTheSounderAndTheBaseMakesNothing)
{
    GameStateCreator<PlainState> creator;
    // render and addSound do nothing; the type exists only to give a non-empty Sounder that can be
    // compared.
    struct SilentSounder : Sounder
    {
        void render(const float*, float*, int) override {}
        void addSound(std::shared_ptr<SoundFileLoader>) override {}
    };
    std::shared_ptr<Sounder> sounder = std::make_shared<SilentSounder>();
    std::shared_ptr<GameState> state = creator.create(nullptr, sounder);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->getName(), L"PlainState");
    // The state holds the very same sounder object, not one of its own.
    EXPECT_EQ(static_cast<PlainState&>(*state).kept, sounder);

    GameStateCreatorBase base;
    // The base creator returns an empty pointer, which reads as false.
    EXPECT_FALSE(base.create(nullptr, sounder));
}
