// FindTheNew's board model: the deal, taps in and outcomes out, and the score, without a scene.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "games/memory/FindTheNew/FN_Board.h"

namespace mentis::games {
namespace {

// Grid places of the new and of the old pictures.
std::vector<int> Places(const FN_Board& b, bool old) {
    // Places are collected in rising order, so front() is the lowest matching place; the list is
    // empty when no picture of that kind is on the grid.
    std::vector<int> out;
    for (int i = 0; i < b.GridSize(); ++i)
        if (b.isShown(i) == old) out.push_back(i);
    return out;
}

// Brings a board to its play phase by dealing the memorise pictures first and the grid second,
// from one generator with a fixed seed. With enough pictures, cards - shown of the places are new,
// so 8 and 4 leave four to find.
FN_Board InPlay(int cards, int shown, int pictures = 30) {
    FN_Board b;
    engine::Random random(21);
    b.DealMemorise(pictures, cards, shown, random);
    b.DealPlayGrid(random);
    return b;
}

TEST(FindTheNewBoard, TapsEndTheLevelOnAnOldPictureOrTheLastNewOne) {
    struct Case {
        std::string name;
        int cards, shown;
        int newTaps;     // new pictures found first
        bool thenOld;    // then an old one tapped
        FN_TapOutcome last;
        // Whole percent of the new pictures found: 3 of 4 give 75, 1 of 3 gives 33.
        int score;
    };
    using O = FN_TapOutcome;
    const std::vector<Case> cases = {
        {"an old picture first", 8, 4, 0, true, O::Old, 0},
        {"3 of 4 new, then an old one", 8, 4, 3, true, O::Old, 75},
        {"every new one", 8, 4, 4, false, O::FoundLast, 100},
        {"one new of two", 4, 2, 1, false, O::Found, 50},
        {"1 of 3 new, then an old one", 6, 3, 1, true, O::Old, 33},
        {"no new picture: any tap is old", 4, 4, 0, true, O::Old, 0},
    };
    for (const Case& c : cases) {
        FN_Board b = InPlay(c.cards, c.shown);
        const std::vector<int> fresh = Places(b, false), old = Places(b, true);
        // Stops the test before the taps below could index past the end of fresh, since newTaps
        // goes up to cards - shown.
        ASSERT_EQ(static_cast<int>(fresh.size()), c.cards - c.shown) << c.name;
        // No case expects Ignored, so a row whose taps never reached the board would fail.
        FN_TapOutcome last = O::Ignored;
        for (int i = 0; i < c.newTaps; ++i) last = b.Tap(fresh[static_cast<std::size_t>(i)]);
        if (c.thenOld) last = b.Tap(old.front());
        EXPECT_EQ(last, c.last) << c.name;
        EXPECT_EQ(b.Score(), c.score) << c.name;
        // Found is the one expected outcome that leaves the level open: in its row one of two new
        // pictures is still hidden. Old and FoundLast both end it.
        EXPECT_EQ(b.ended(), c.last != O::Found) << c.name;
    }
}

TEST(FindTheNewBoard, AfterTheEndNoTapCounts) {
    FN_Board b = InPlay(8, 4);
    const std::vector<int> fresh = Places(b, false), old = Places(b, true);
    ASSERT_EQ(b.Tap(fresh[0]), FN_TapOutcome::Found);
    ASSERT_EQ(b.Tap(old[0]), FN_TapOutcome::Old);
    // This place holds a new picture that would have counted a moment earlier. After the end it
    // has to stay Normal, and the score stays at one of four, 25.
    EXPECT_EQ(b.Tap(fresh[1]), FN_TapOutcome::Ignored);
    EXPECT_EQ(b.status(fresh[1]), FN_CardStatus::Normal);
    EXPECT_EQ(b.Score(), 25);
    EXPECT_EQ(b.status(old[0]), FN_CardStatus::Failed);
    EXPECT_EQ(b.status(fresh[0]), FN_CardStatus::Solved);
}

TEST(FindTheNewBoard, ACardCountsOnceAndNothingIsTappedBeforeTheGrid) {
    FN_Board b;
    engine::Random random(4);
    b.DealMemorise(30, 8, 4, random);
    EXPECT_EQ(b.Tap(0), FN_TapOutcome::Ignored) << "memorise phase";
    b.DealPlayGrid(random);
    const int first = Places(b, false).front();
    EXPECT_EQ(b.Tap(first), FN_TapOutcome::Found);
    // The second tap on a solved card must not raise solvedCards, or one picture could be scored
    // twice.
    EXPECT_EQ(b.Tap(first), FN_TapOutcome::Ignored);
    EXPECT_EQ(b.solvedCards(), 1);
    // Eight cards take places 0 to 7, so -1 and 8 are the nearest places outside the grid on
    // either side.
    EXPECT_EQ(b.Tap(-1), FN_TapOutcome::Ignored);
    EXPECT_EQ(b.Tap(8), FN_TapOutcome::Ignored);
}

TEST(FindTheNewBoard, TheGridHoldsTheMemorisedPicturesAmongNewOnes) {
    // One generator serves all twenty rounds. Seeding it again inside the loop would repeat the
    // same deal and leave a single layout in the set.
    engine::Random random(9);
    std::set<std::vector<int>> layouts;
    for (int round = 0; round < 20; ++round) {
        FN_Board b;
        b.DealMemorise(30, 12, 4, random);
        std::set<int> memorised;
        for (int i = 0; i < b.shownCards(); ++i) memorised.insert(b.memorisePicture(i));
        b.DealPlayGrid(random);
        std::set<int> seen;
        std::vector<int> layout;
        for (int i = 0; i < b.GridSize(); ++i) {
            EXPECT_EQ(b.isShown(i), memorised.count(b.picture(i)) == 1) << "old exactly when memorised";
            seen.insert(b.picture(i));
            layout.push_back(b.picture(i));
        }
        EXPECT_EQ(seen.size(), 12u) << "no picture twice";
        layouts.insert(layout);
    }
    // At least 16 different layouts of 20 are asked for, which leaves room for up to four chance
    // repeats.
    EXPECT_GT(layouts.size(), 15u) << "every level is dealt anew";
}

TEST(FindTheNewBoard, CountsAreCappedByThePicturesThereAre) {
    // Twelve cards are asked for but ten pictures exist, so the grid shrinks to 10; with 4
    // memorised, 6 are left to find.
    FN_Board b = InPlay(12, 4, 10);
    EXPECT_EQ(b.cardAmount(), 10);
    EXPECT_EQ(b.cardsToSolve(), 6);
    // Here the memorised count is cut as well, from 8 to the 6 pictures there are. That leaves
    // nothing new, and the score must still come out as 0 with no picture to divide by.
    FN_Board few = InPlay(12, 8, 6);
    EXPECT_EQ(few.shownCards(), 6);
    EXPECT_EQ(few.cardsToSolve(), 0);
    EXPECT_EQ(few.Score(), 0);
}

}  // namespace
}  // namespace mentis::games
