/*
 * Lays children out in equal cells, in two passes per axis: one reports the space the grid wants,
 * the other places the children. The vertical passes depend on the final width, because a flexible
 * grid derives its column count from it, so the horizontal axis must be finished first. Child
 * positions are written only in the vertical pass, once rows and columns are both known.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <climits>
#include <cmath>

#include "engine/ui/UIWalk.h"

namespace engine {

namespace {
// Rounds up so a partly filled line counts: 7 children in 3 columns give 9 / 3 = 3 rows. A divisor
// of zero or less yields 0.
int ceilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
// How many cells of `cell` with `spacing` fit in `space`.
int fitting(float space, float cell, float spacing) {
    if (cell + spacing <= 0) return INT_MAX;
    // n cells have only n - 1 gaps, so one spacing is added to the space before dividing: 320 wide
    // with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001 keeps an exact fit from
    // losing a cell to float rounding.
    const float n = std::floor((space + spacing + 0.001f) / (cell + spacing));
    // At least one cell even when none fits, since callers divide by this count; the upper cap
    // keeps the float-to-int cast in range.
    return n < 1 ? 1 : n > float(INT_MAX / 2) ? INT_MAX / 2 : static_cast<int>(n);
}
}  // namespace

void GridLayoutGroup::CalculateLayout(int axis) {
    const int n = childCount();
    if (axis == 0) {
        int minCols = 1, prefCols = 1;
        switch (constraint_) {
            case Constraint::FixedColumnCount: minCols = prefCols = constraintCount_; break;
            case Constraint::FixedRowCount: minCols = prefCols = ceilDiv(n, constraintCount_); break;
            // A flexible grid can shrink to one column but prefers a roughly square shape: 10
            // children ask for 4 columns.
            case Constraint::Flexible: prefCols = static_cast<int>(std::ceil(std::sqrt(float(n)))); break;
        }
        const float pad = padding_.horizontal();
        setInputs(0, pad + (cellSize_.x + spacing_.x) * minCols - spacing_.x,
                  pad + (cellSize_.x + spacing_.x) * prefCols - spacing_.x, 0);
        return;
    }
    int minRows = 1;
    switch (constraint_) {
        case Constraint::FixedColumnCount: minRows = ceilDiv(n, constraintCount_); break;
        case Constraint::FixedRowCount: minRows = constraintCount_; break;
        case Constraint::Flexible: {
            // Uses the width the transform has now, so a stale width here would give the wrong row
            // count.
            const int cols = fitting(transform().size().x - padding_.horizontal(), cellSize_.x, spacing_.x);
            minRows = ceilDiv(n, cols);
            break;
        }
    }
    const float space = padding_.vertical() + (cellSize_.y + spacing_.y) * minRows - spacing_.y;
    setInputs(1, space, space, 0);
}

void GridLayoutGroup::cellCounts(int n, int& x, int& y) const {
    const Vec2 size = transform().size();
    x = y = 1;
    switch (constraint_) {
        case Constraint::FixedColumnCount:
            x = constraintCount_;
            if (n > x) y = ceilDiv(n, x);
            break;
        case Constraint::FixedRowCount:
            y = constraintCount_;
            if (n > y) x = ceilDiv(n, y);
            break;
        case Constraint::Flexible:
            x = fitting(size.x - padding_.horizontal(), cellSize_.x, spacing_.x);
            y = fitting(size.y - padding_.vertical(), cellSize_.y, spacing_.y);
            break;
    }
}

void GridLayoutGroup::SetLayout(int axis) {
    // Cell sizes go on the horizontal pass; positions need both counts, so they wait for the
    // vertical pass.
    if (axis == 0) {
        forEachChild([&](GameObject& c) {
            Transform& t = c.transform();
            t.setAnchors({0, 1}, {0, 1});
            t.setSizeDelta(cellSize_);
        });
        return;
    }
    const int n = childCount();
    // Also protects the clamps below, whose upper bound must not fall under 1.
    if (n == 0) return;
    int cellsX = 1, cellsY = 1;
    cellCounts(n, cellsX, cellsY);
    // The enum value packs two flags: the remainder is 1 for right, the quotient is 1 for lower,
    // so LowerLeft (2) gives 0 and 1.
    const int cornerX = static_cast<int>(startCorner_) % 2, cornerY = static_cast<int>(startCorner_) / 2;
    int perMain, actualX, actualY;
    if (startAxis_ == Axis::Horizontal) {
        perMain = cellsX;
        actualX = std::clamp(cellsX, 1, n);
        // Counts only the rows in use, so alignment works on the occupied block: 5 children in a 4
        // by 3 grid occupy 4 by 2.
        actualY = std::clamp(cellsY, 1, ceilDiv(n, perMain));
    } else {
        perMain = cellsY;
        actualY = std::clamp(cellsY, 1, n);
        actualX = std::clamp(cellsX, 1, ceilDiv(n, perMain));
    }
    const Vec2 required{actualX * cellSize_.x + (actualX - 1) * spacing_.x,
                        actualY * cellSize_.y + (actualY - 1) * spacing_.y};
    const Vec2 start{startOffset(0, required.x), startOffset(1, required.y)};
    int i = 0;
    forEachChild([&](GameObject& c) {
        int px, py;
        if (startAxis_ == Axis::Horizontal) {
            px = i % perMain;
            py = i / perMain;
        } else {
            px = i / perMain;
            py = i % perMain;
        }
        // Mirrors inside the occupied block rather than the full grid, so no empty column is left
        // at the starting side.
        if (cornerX == 1) px = actualX - 1 - px;
        if (cornerY == 1) py = actualY - 1 - py;
        SetChildAlongAxis(c, 0, start.x + (cellSize_.x + spacing_.x) * px, cellSize_.x);
        SetChildAlongAxis(c, 1, start.y + (cellSize_.y + spacing_.y) * py, cellSize_.y);
        ++i;
    });
}

}  // namespace engine
