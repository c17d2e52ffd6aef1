#pragma once
// Children in a grid of equal cells.
#include "engine/ui/LayoutGroup.h"

namespace engine {

class GridLayoutGroup : public Behaviour<GridLayoutGroup, LayoutGroup> {
public:
    enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
    enum class Axis { Horizontal = 0, Vertical = 1 };
    // Flexible fits as many columns (or rows) as the rect allows.
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize() const { return cellSize_; }
    void setCellSize(Vec2 s) { cellSize_ = s; LayoutChanges::Mark(); }
    Vec2 spacing() const { return spacing_; }
    void setSpacing(Vec2 s) { spacing_ = s; LayoutChanges::Mark(); }
    Corner startCorner() const { return startCorner_; }
    void setStartCorner(Corner c) { startCorner_ = c; LayoutChanges::Mark(); }
    // The axis filled first (Horizontal: left to right along a row, then the next row).
    Axis startAxis() const { return startAxis_; }
    void setStartAxis(Axis a) { startAxis_ = a; LayoutChanges::Mark(); }
    Constraint constraint() const { return constraint_; }
    void setConstraint(Constraint c) { constraint_ = c; LayoutChanges::Mark(); }
    int constraintCount() const { return constraintCount_; }
    void setConstraintCount(int n) { constraintCount_ = n < 1 ? 1 : n; LayoutChanges::Mark(); }

    void CalculateLayout(int axis) override;
    void SetLayout(int axis) override;

private:
    void cellCounts(int children, int& x, int& y) const;

    Vec2 cellSize_{100, 100};
    Vec2 spacing_;
    Corner startCorner_ = Corner::UpperLeft;
    Axis startAxis_ = Axis::Horizontal;
    Constraint constraint_ = Constraint::Flexible;
    int constraintCount_ = 2;
};

}  // namespace engine
