// PairsOfCards' board model: taps in, outcomes out, wrong turns and boards counted, without a scene.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "games/memory/PairsOfCards/PC_Board.h"

namespace mentis::games {
namespace {

// Places of each pair on a dealt board.
std::map<int, std::vector<int>> Pairs(const PC_Board& b) {
    // Positions are visited in rising order, so `pairs.at(p)[0]` is the earlier place of pair p
    // and `[1]` the later one. Tests can then tap by pair without knowing how the cards were
    // shuffled.
    std::map<int, std::vector<int>> pairs;
    for (int i = 0; i < b.CardCount(); ++i) pairs[b.card(i).pair].push_back(i);
    return pairs;
}

// A board of `cards` in play: dealt, memorised and open for taps.
PC_Board InPlay(int cards, int boards = 4) {
    // The steps follow the order of a real board: the level is started before the deal, and the
    // cards are shown and hidden again before taps open. The fixed seed makes each run deal the
    // same cards.
    PC_Board b;
    b.StartLevel(boards);
    engine::Random random(11);
    b.Deal(cards, random);
    b.ShowAll();
    b.HideAll();
    b.OpenForPlay();
    return b;
}

TEST(PairsBoard, TapsTurnMatchAndMiss) {
    // Each case taps places named by pair: {pair, which card of the pair}.
    struct Tap {
        // `card` is 0 or 1, the index into the pair's two places as `Pairs` lists them.
        int pair, card;
        PC_TapOutcome outcome;
    };
    // `errors` and `accepting` are the state expected after the last tap of the case, not after
    // each one.
    struct Case {
        std::string name;
        std::vector<Tap> taps;
        int errors;
        bool accepting;
    };
    using O = PC_TapOutcome;
    const std::vector<Case> cases = {
        {"a first card turns", {{0, 0, O::Turned}}, 0, true},
        {"its twin matches", {{0, 0, O::Turned}, {0, 1, O::Matched}}, 0, true},
        {"another pair misses and closes the board", {{0, 0, O::Turned}, {1, 0, O::Mismatched}}, 1, false},
        {"a tap while the wrong pair is up turns nothing",
         {{0, 0, O::Turned}, {1, 0, O::Mismatched}, {2, 0, O::Ignored}}, 1, false},
        {"the same card twice is ignored", {{0, 0, O::Turned}, {0, 0, O::Ignored}}, 0, true},
        {"a resolved card is ignored", {{0, 0, O::Turned}, {0, 1, O::Matched}, {0, 0, O::Ignored}}, 0, true},
        {"the last pair completes the board",
         {{0, 0, O::Turned}, {0, 1, O::Matched}, {1, 0, O::Turned}, {1, 1, O::Matched}, {2, 0, O::Turned},
          {2, 1, O::BoardDone}},
         0, false},
    };
    // Each case gets its own board, so no errors or turned cards leak from one to the next. Six
    // cards make pairs 0 to 2, the highest number the taps above use.
    for (const Case& c : cases) {
        PC_Board b = InPlay(6);
        const auto pairs = Pairs(b);
        for (std::size_t i = 0; i < c.taps.size(); ++i)
            EXPECT_EQ(b.Tap(pairs.at(c.taps[i].pair)[c.taps[i].card]), c.taps[i].outcome) << c.name << ", tap " << i;
        EXPECT_EQ(b.errors(), c.errors) << c.name;
        EXPECT_EQ(b.accepting(), c.accepting) << c.name;
    }
}

// The board has no clock of its own here: the wrong pair stays face up and taps stay closed until
// the caller asks for `TurnBack`.
TEST(PairsBoard, AWrongPairStaysUpUntilTurnedBack) {
    PC_Board b = InPlay(6);
    const auto pairs = Pairs(b);
    // First cards of two different pairs, so the second tap must miss.
    const int a = pairs.at(0)[0], c = pairs.at(1)[0];
    b.Tap(a);
    ASSERT_EQ(b.Tap(c), PC_TapOutcome::Mismatched);
    EXPECT_EQ(b.status(a), PC_CardStatus::Shown);
    EXPECT_EQ(b.status(c), PC_CardStatus::Shown);
    EXPECT_EQ(b.mismatchA(), a);
    EXPECT_EQ(b.mismatchB(), c);
    b.TurnBack();
    EXPECT_EQ(b.status(a), PC_CardStatus::Hidden);
    EXPECT_EQ(b.status(c), PC_CardStatus::Hidden);
    EXPECT_TRUE(b.accepting());
    EXPECT_EQ(b.Tap(a), PC_TapOutcome::Turned) << "the turned-back cards can be turned again";
    // With a single card up there is no wrong pair, so `TurnBack` must leave that card alone
    // instead of hiding it.
    b.TurnBack();
    EXPECT_EQ(b.status(a), PC_CardStatus::Shown) << "nothing to turn back mid-turn";
}

TEST(PairsBoard, NothingTurnsOutsidePlay) {
    PC_Board b;
    b.StartLevel(4);
    engine::Random random(3);
    b.Deal(8, random);
    EXPECT_EQ(b.Tap(0), PC_TapOutcome::Ignored) << "dealt, face down, before the memorise phase";
    b.ShowAll();
    EXPECT_EQ(b.Tap(0), PC_TapOutcome::Ignored) << "memorise phase";
    b.HideAll();
    EXPECT_EQ(b.Tap(0), PC_TapOutcome::Ignored) << "face down, not open yet";
    b.OpenForPlay();
    // Eight cards sit at places 0 to 7, so -1 and 8 are the nearest places off either end; they
    // are ignored even while the board is open.
    EXPECT_EQ(b.Tap(-1), PC_TapOutcome::Ignored);
    EXPECT_EQ(b.Tap(8), PC_TapOutcome::Ignored);
    EXPECT_EQ(b.Tap(0), PC_TapOutcome::Turned);
}

TEST(PairsBoard, BoardsFollowAndErrorsCountOverTheLevel) {
    struct Case {
        int boards;       // asked for
        int played;       // boards before the level ends
    };
    // The last case asks for zero boards and still plays one, because a level has at least one
    // board.
    for (const Case& c : {Case{4, 4}, Case{2, 2}, Case{1, 1}, Case{0, 1}}) {
        PC_Board b;
        b.StartLevel(c.boards);
        engine::Random random(5);
        int played = 0;
        do {
            // The memorise steps are skipped: dealt cards already lie face down, and `OpenForPlay`
            // alone makes the taps count.
            b.Deal(6, random);
            b.OpenForPlay();
            const auto pairs = Pairs(b);
            // One wrong turn on every board, then every pair.
            b.Tap(pairs.at(0)[0]);
            b.Tap(pairs.at(1)[0]);
            b.TurnBack();
            // The two cards missed above are hidden again by now, so each pair can be solved in
            // turn, and the last one completes the board.
            for (const auto& [pair, places] : pairs) {
                b.Tap(places[0]);
                b.Tap(places[1]);
            }
            EXPECT_TRUE(b.complete());
            ++played;
        } while (b.AdvanceBoard());
        EXPECT_EQ(played, c.played) << c.boards << " boards";
        // One wrong turn per board makes the total equal to the boards played, for example 4 after
        // four boards. A count cleared by `Deal` would end at 1.
        EXPECT_EQ(b.errors(), c.played) << "errors carry over from board to board";
        // Board numbers start at 1, and the `AdvanceBoard` that returns false leaves the number on
        // the last board.
        EXPECT_EQ(b.board(), c.played);
    }
}

TEST(PairsBoard, ScoreUsesTheLevelsBoardsAndErrors) {
    // Twelve cards make pairs 0 to 5. The loop misses with pairs 0 and 1, then 1 and 2, then 2 and
    // 3, which gives three errors with no pair solved.
    PC_Board b = InPlay(12, 4);
    for (int n = 0; n < 3; ++n) {
        const auto pairs = Pairs(b);
        b.Tap(pairs.at(n)[0]);
        b.Tap(pairs.at(n + 1)[0]);
        b.TurnBack();
    }
    EXPECT_EQ(b.Score(60, 12, 60), 82) << "3 wrong turns on 12 cards at the target time";
    // Only the time differs from the call before, 90 instead of 60, so the drop from 82 to 75
    // comes from time alone.
    EXPECT_EQ(b.Score(90, 12, 60), 75) << "and the full time share";
}

}  // namespace
}  // namespace mentis::games
