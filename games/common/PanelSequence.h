#pragma once
// A level played as a fixed number of panels or throws: each one closed leads to the next, the
// last one ends the level. Throw games score each throw and take the mean as the level's score.
// A new level is pending from creation, after the last one closed and whenever the game marks it
// (at every level start through the fade); the next Begin then starts the count and the sum at
// zero, while a panel asked for within the level keeps them.
namespace mentis::games {

class PanelSequence {
public:
    // The next Begin starts a new level.
    void MarkNewLevel() { newLevel_ = true; }
    // A panel or throw starts; with a new level pending, the level's `length` items start again.
    // A length below 1 counts as 1, so the level still ends.
    void Begin(int length);
    // Closes the current panel or throw with its score; true when it was the level's last (and a
    // new level is pending then). A sequence already complete takes nothing more.
    bool Close(double score = 0);

    // Panels or throws closed in this level (the games' `sequenceIndex_`).
    int index() const { return index_; }
    int length() const { return length_; }
    bool complete() const { return index_ >= length_; }
    bool newLevelPending() const { return newLevel_; }
    // Sum of the closed scores (the games' `accumScore_`).
    double accumScore() const { return accum_; }
    // The level's score: the mean of the closed scores rounded half to even; 0 when none closed.
    int MeanScore() const;

private:
    int index_ = 0;
    int length_ = 1;
    double accum_ = 0;
    bool newLevel_ = true;
};

}  // namespace mentis::games
