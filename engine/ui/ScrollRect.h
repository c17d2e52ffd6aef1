#pragma once
// Scroll view: a content rect moved inside a viewport by drags, the wheel and inertia.
// A drag that starts mostly along an axis this view does not scroll is handed to the nearest
// parent that handles drags (a horizontal list inside a vertical one).
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"

namespace engine {

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Behaviour<ScrollRect, UIComponent>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    GameObject* content() const { return content_.get(); }
    void setContent(GameObject* c) { content_ = c; }
    // Null means this object's own rect.
    GameObject* viewport() const;
    void setViewport(GameObject* v) { viewport_ = v; }

    bool horizontal() const { return horizontal_; }
    void setHorizontal(bool on) { horizontal_ = on; }
    bool vertical() const { return vertical_; }
    void setVertical(bool on) { vertical_ = on; }
    MovementType movementType() const { return movementType_; }
    void setMovementType(MovementType t) { movementType_ = t; }
    // Elastic: seconds the content takes to spring back inside.
    float elasticity() const { return elasticity_; }
    void setElasticity(float e) { elasticity_ = e; }
    bool inertia() const { return inertia_; }
    void setInertia(bool on) { inertia_ = on; }
    // Velocity factor left after one second of coasting.
    float decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(float r) { decelerationRate_ = r; }
    // Logical pixels per wheel step; 0 (the default) moves a desktop-like share of the viewport,
    // kWheelViewportShare of its length along the scroll axis, whatever the canvas scale.
    static constexpr float kWheelViewportShare = 0.12f;
    float scrollSensitivity() const { return scrollSensitivity_; }
    void setScrollSensitivity(float s) { scrollSensitivity_ = s; }
    // Cross-axis drags go to a parent (on by default). Off when another component on this
    // object routes them itself, so the parent does not get each drag twice.
    bool handOffDrags() const { return handOffDrags_; }
    void setHandOffDrags(bool on) { handOffDrags_ = on; }

    Vec2 velocity() const { return velocity_; }
    void setVelocity(Vec2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool dragging() const { return dragging_; }

    // 0..1 per axis: x 0 = left edge shown, y 1 = top edge shown. Content no larger than the view
    // reads 0 or 1 depending on which side it sits past.
    Vec2 normalizedPosition();
    void setNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition() { return normalizedPosition().x; }
    float verticalNormalizedPosition() { return normalizedPosition().y; }
    void setHorizontalNormalizedPosition(float x);
    void setVerticalNormalizedPosition(float y);

    // Fires with the normalized position whenever the content moves.
    Event<Vec2> onValueChanged;

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;

protected:
    void OnDisable() override;
    void LateUpdate() override;
    // While true the view moves its content by no means (drags, inertia, the wheel, positions
    // set), as a zoom does while fingers pinch.
    virtual bool contentLocked() const { return false; }

private:
    struct Bounds {
        Vec2 min, max;
        Vec2 size() const { return max - min; }
        Vec2 center() const { return (min + max) * 0.5f; }
    };
    Bounds viewBounds() const;     // viewport rect, viewport space
    Bounds contentBounds() const;  // content rect in viewport space
    Vec2 calculateOffset(Vec2 delta) const;
    void moveContentBy(Vec2 viewDelta);  // delta in viewport space
    Vec2 contentPosition() const;        // content origin in viewport space
    void setContentPosition(Vec2 p);
    Vec2 pointerInView(Vec2 world) const;
    void notifyIfMoved();
    bool handOffDrag(PointerEventData& e);
    void setNormalizedAxis(int axis, float value);

    Ref<GameObject> content_, viewport_;
    bool horizontal_ = true, vertical_ = true;
    MovementType movementType_ = MovementType::Elastic;
    float elasticity_ = 0.1f;
    bool inertia_ = true;
    float decelerationRate_ = 0.135f;
    float scrollSensitivity_ = 0;
    bool handOffDrags_ = true;

    Vec2 velocity_;
    bool dragging_ = false;
    Vec2 pointerStart_, contentStart_;
    Vec2 prevPosition_;
    bool hasPrev_ = false;
    Vec2 lastNotified_{-1e9f, -1e9f};
    Ref<Component> handOff_;  // parent that gets this drag, while routed
};

}  // namespace engine
