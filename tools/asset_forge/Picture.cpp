/*
 * Turns the JSON description of a picture into a raster and checks test points on the finished
 * bytes. Shapes become signed distance functions and paints become colour functions, both plain
 * closures over canvas pixel coordinates that are built and validated before a pixel is drawn.
 * renderPicture checks the size, then renderLayers walks the list from bottom to top: each layer
 * is drawn on its own canvas-sized raster, its shadows are derived from its alpha, and the result
 * is blended or cut into the canvas. Groups call renderLayers again, so they nest. Wrong input is
 * reported through the Node that holds it.
 */
#include "Picture.h"

#include "Glyphs.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

namespace forge {

namespace {

constexpr double kPi = std::numbers::pi;

Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
Vec2 operator*(Vec2 a, double s) { return {a.x * s, a.y * s}; }
double dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
double length(Vec2 a) { return std::sqrt(dot(a, a)); }
// With y growing downwards, positive degrees turn clockwise on screen: {1, 0} turned by 90 becomes
// {0, 1}.
Vec2 rotated(Vec2 v, double degrees) {
    double r = degrees * kPi / 180, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

double clamp01(double v) { return std::clamp(v, 0.0, 1.0); }

// ---------------- shapes: signed distance in pixels, negative inside ----------------

using Sdf = std::function<double(Vec2)>;

double segmentDistance(Vec2 p, Vec2 a, Vec2 b) {
    Vec2 pa = p - a, ba = b - a;
    double len2 = dot(ba, ba);
    // h is the position of the nearest point along the segment, clamped so that points beyond an
    // end measure to that end. A segment of zero length counts as a single point.
    double h = len2 > 0 ? clamp01(dot(pa, ba) / len2) : 0;
    return length(pa - ba * h);
}

// Keeps the smallest squared distance to an edge and takes the root once at the end. The sign
// flips for each edge that a horizontal line from p crosses on one side, so an odd number of
// crossings means inside. Both edge directions are tested, so the points may run either way round.
// The list must not be empty; parseBasicShape passes at least three points.
double polygonDistance(Vec2 p, const std::vector<Vec2>& v) {
    double d = dot(p - v[0], p - v[0]);
    double s = 1;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
        Vec2 e = v[j] - v[i], w = p - v[i];
        Vec2 b = w - e * clamp01(dot(w, e) / dot(e, e));
        d = std::min(d, dot(b, b));
        bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
        if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
}

std::vector<Vec2> pointList(const Node& n, const std::string& key, size_t minCount) {
    std::vector<Vec2> pts;
    for (const Node& item : n.list(key)) pts.push_back(item.asVec2());
    if (pts.size() < minCount) n.failAt(key, "needs at least " + std::to_string(minCount) + " points");
    return pts;
}

// The fallback is used only when the key is absent, and it has to pass the same test as a value
// from the recipe.
double positive(const Node& n, const std::string& key, std::optional<double> fallback = std::nullopt) {
    double v = fallback && !n.has(key) ? *fallback : n.number(key);
    if (v <= 0) n.failAt(key, "must be greater than 0");
    return v;
}

Sdf parseShape(const Node& n);

// Reads and checks all parameters once, then returns a closure that holds copies of them, because
// it is called for many pixels after parsing is over. A new kind must return pixels, negative
// inside, since strokes, bevels and softness all measure with this value.
Sdf parseBasicShape(const Node& n, const std::string& kind) {
    if (kind == "rect") {
        auto r = n.numbers("rect", 4, 4);
        if (r[2] <= 0 || r[3] <= 0) n.failAt("rect", "width and height must be greater than 0");
        Vec2 c{r[0] + r[2] / 2, r[1] + r[3] / 2}, half{r[2] / 2, r[3] / 2};
        std::vector<double> radius{0, 0, 0, 0};  // top-left, top-right, bottom-right, bottom-left
        if (auto rn = n.find("radius")) {
            if (rn->value().is_array()) radius = n.numbers("radius", 4, 4);
            else radius.assign(4, rn->asNumber());
        }
        // A radius cannot exceed half the shorter side: on a 40 by 20 rect a radius of 50 becomes
        // 10, which gives a pill.
        for (double& v : radius) v = std::clamp(v, 0.0, std::min(half.x, half.y));
        return [=](Vec2 p) {
            Vec2 q = p - c;
            // The quadrant of the point decides which corner radius applies, in the order noted
            // above.
            double rr = q.x < 0 ? (q.y < 0 ? radius[0] : radius[3]) : (q.y < 0 ? radius[1] : radius[2]);
            // Measures against the box shrunk by the radius, and subtracting rr at the end grows
            // it back with round corners. For half sizes 20 and 10 and radius 5, the point {20, 0}
            // gives d = {5, -5}, an outside length of 5 and a result of 0, exactly on the edge.
            Vec2 d{std::abs(q.x) - half.x + rr, std::abs(q.y) - half.y + rr};
            Vec2 outside{std::max(d.x, 0.0), std::max(d.y, 0.0)};
            return std::min(std::max(d.x, d.y), 0.0) + length(outside) - rr;
        };
    }
    if (kind == "circle") {
        Vec2 c = n.vec2("center");
        double r = positive(n, "radius");
        return [=](Vec2 p) { return length(p - c) - r; };
    }
    if (kind == "ellipse") {
        Vec2 c = n.vec2("center");
        Vec2 r = n.vec2("radii");
        if (r.x <= 0 || r.y <= 0) n.failAt("radii", "must be greater than 0");
        return [=](Vec2 p) {
            Vec2 q = p - c;
            // An estimate that scales the normalised distance by its slope, as an ellipse has no
            // simple exact formula. With radii 20 and 10, the point {30, 0} gives k0 = 1.5 and k1
            // = 0.075, so 10 pixels. At the centre k1 is 0, and the smaller radius stands in for
            // the division.
            double k0 = length({q.x / r.x, q.y / r.y});
            double k1 = length({q.x / (r.x * r.x), q.y / (r.y * r.y)});
            return k1 > 0 ? k0 * (k0 - 1) / k1 : -std::min(r.x, r.y);
        };
    }
    if (kind == "ring") {
        Vec2 c = n.vec2("center");
        double r = positive(n, "radius"), w = positive(n, "width");
        // The band is centred on the radius: radius 20 with width 6 covers 17 to 23.
        return [=](Vec2 p) { return std::abs(length(p - c) - r) - w / 2; };
    }
    if (kind == "arc") {
        // Angles in degrees, 0 pointing right and growing clockwise on screen; the band has round ends.
        Vec2 c = n.vec2("center");
        double r = positive(n, "radius"), w = positive(n, "width");
        double a0 = n.number("from"), a1 = n.number("to");
        if (a1 <= a0) n.failAt("to", "must be greater than \"from\"");
        double sweep = std::min(a1 - a0, 360.0);
        Vec2 e0 = c + rotated({r, 0}, a0), e1 = c + rotated({r, 0}, a0 + sweep);
        return [=](Vec2 p) {
            Vec2 q = p - c;
            double a = std::atan2(q.y, q.x) * 180 / kPi - a0;
            // fmod keeps the sign of its input, so it is applied twice to land in 0 to 360. With
            // "from" at 350, a point at 10 degrees starts as -340 and ends as 20 degrees into the
            // sweep.
            a = std::fmod(std::fmod(a, 360) + 360, 360);
            if (a <= sweep) return std::abs(length(q) - r) - w / 2;
            // Past the ends of the sweep the nearest part is one of the two end points, and a disc
            // of half the width around each forms the round ends.
            return std::min(length(p - e0), length(p - e1)) - w / 2;
        };
    }
    if (kind == "polygon" || kind == "star" || kind == "regular") {
        std::vector<Vec2> pts;
        if (kind == "polygon") {
            pts = pointList(n, "points", 3);
        } else {
            Vec2 c = n.vec2("center");
            // The default of -90 puts the first corner straight above the centre.
            double rot = n.number("rotate_points", -90);
            if (kind == "star") {
                int count = n.integer("points", 5);
                if (count < 2) n.failAt("points", "a star needs at least 2 points");
                double outer = positive(n, "radius");
                double inner = positive(n, "inner", outer * 0.45);
                // Even steps lie on the outer radius and odd ones on the inner. Five points make
                // ten corners, 36 degrees apart.
                for (int i = 0; i < count * 2; ++i)
                    pts.push_back(c + rotated({i % 2 ? inner : outer, 0}, rot + i * 180.0 / count));
            } else {
                int sides = n.integer("sides", 6);
                if (sides < 3) n.failAt("sides", "needs at least 3 sides");
                double r = positive(n, "radius");
                for (int i = 0; i < sides; ++i) pts.push_back(c + rotated({r, 0}, rot + i * 360.0 / sides));
            }
        }
        double round = n.number("round", 0);
        // Subtracting "round" pushes the outline outwards by that many pixels, so the shape gets
        // larger as its corners get rounder.
        return [=](Vec2 p) { return polygonDistance(p, pts) - round; };
    }
    if (kind == "line") {
        auto pts = pointList(n, "points", 2);
        double w = positive(n, "width");
        return [=](Vec2 p) {
            double d = 1e30;
            // The nearest segment wins, which makes joints and ends round without extra work.
            for (size_t i = 0; i + 1 < pts.size(); ++i) d = std::min(d, segmentDistance(p, pts[i], pts[i + 1]));
            return d - w / 2;
        };
    }
    if (kind == "check") {
        // A tick inside box [x, y, w, h].
        auto b = n.numbers("box", 4, 4);
        double w = positive(n, "width");
        // The three corners of the tick are pulled in by half the width so that the round ends
        // stay in the box. For box [0, 0, 100, 100] and width 10 they are {5, 55}, {38, 95} and
        // {95, 5}.
        Vec2 a{b[0] + w / 2, b[1] + b[3] * 0.55}, m{b[0] + b[2] * 0.38, b[1] + b[3] - w / 2}, e{b[0] + b[2] - w / 2, b[1] + w / 2};
        return [=](Vec2 p) { return std::min(segmentDistance(p, a, m), segmentDistance(p, m, e)) - w / 2; };
    }
    if (kind == "cross") {
        Vec2 c = n.vec2("center");
        double s = positive(n, "size") / 2 - 0, w = positive(n, "width");
        // The arms stop half a width early so that their round ends just touch the square of the
        // given size. Size 40 and width 8 give k = 16, and 16 + 4 reaches the full 20.
        double k = s - w / 2;
        Vec2 a{c.x - k, c.y - k}, b{c.x + k, c.y + k}, d{c.x + k, c.y - k}, e{c.x - k, c.y + k};
        return [=](Vec2 p) { return std::min(segmentDistance(p, a, b), segmentDistance(p, d, e)) - w / 2; };
    }
    if (kind == "arrow") {
        Vec2 from = n.vec2("from"), to = n.vec2("to");
        double w = positive(n, "width");
        double headLen = positive(n, "head_length", w * 2.2), headWidth = positive(n, "head_width", w * 3.0);
        Vec2 dir = to - from;
        double len = length(dir);
        // As headLen is above 0, passing this test also rules out a zero length in the division
        // below.
        if (len <= headLen) n.failAt("to", "arrow is shorter than its head");
        dir = dir * (1 / len);
        Vec2 normal{-dir.y, dir.x};
        Vec2 base = to - dir * headLen;
        // The shaft ends halfway into the head so that its round end does not stick out at the
        // tip. At width 10 the default head is 22 long, the shaft line stops 11 short of the tip
        // and its round end 6 short.
        Vec2 shaftEnd = to - dir * (headLen * 0.5);
        std::vector<Vec2> head{to, base + normal * (headWidth / 2), base - normal * (headWidth / 2)};
        double round = n.number("round", 0);
        return [=](Vec2 p) {
            return std::min(segmentDistance(p, from, shaftEnd) - w / 2, polygonDistance(p, head) - round);
        };
    }
    if (kind == "union") {
        std::vector<Sdf> parts;
        for (const Node& part : n.list("of")) {
            parts.push_back(parseShape(part));
            part.finish();
        }
        if (parts.empty()) n.failAt("of", "needs at least one shape");
        return [=](Vec2 p) {
            double d = 1e30;
            for (const auto& s : parts) d = std::min(d, s(p));
            return d;
        };
    }
    n.failAt("shape", "unknown shape \"" + kind +
                          "\" (rect, circle, ellipse, ring, arc, polygon, star, regular, line, check, cross, arrow, union)");
}

// Shape with the modifiers every shape accepts: "minus" (cut-outs), "grow", "rotate" about "pivot", "offset".
Sdf parseShape(const Node& n) {
    // The modifiers are wrapped in a fixed order, whatever order the recipe has them in: cuts,
    // grow, rotate, offset. Cut-outs therefore turn and move with the shape, growing also narrows
    // the holes, and the pivot is given in coordinates before the offset.
    Sdf s = parseBasicShape(n, n.string("shape"));
    if (auto minus = n.find("minus")) {
        std::vector<Sdf> cuts;
        for (const Node& c : minus->items()) {
            cuts.push_back(parseShape(c));
            c.finish();
        }
        s = [s, cuts](Vec2 p) {
            double d = s(p);
            // Negating a cut swaps its inside and outside, and the maximum keeps only points that
            // are inside the shape and outside the cut.
            for (const auto& c : cuts) d = std::max(d, -c(p));
            return d;
        };
    }
    if (double grow = n.number("grow", 0); grow != 0) s = [s, grow](Vec2 p) { return s(p) - grow; };
    if (double rot = n.number("rotate", 0); rot != 0) {
        Vec2 pivot = n.vec2("pivot", {0, 0});
        // The sample point is turned the opposite way, which makes the shape itself appear turned
        // by rot. The offset below works the same way, by subtracting.
        s = [s, rot, pivot](Vec2 p) { return s(pivot + rotated(p - pivot, -rot)); };
    }
    if (auto off = n.find("offset")) {
        Vec2 o = off->asVec2();
        s = [s, o](Vec2 p) { return s(p - o); };
    }
    return s;
}

// ---------------- paints ----------------

using Paint = std::function<Color(Vec2)>;

Color lerp(const Color& a, const Color& b, double t) {
    // Interpolate premultiplied so a fade to transparent does not pick up the transparent end's colour.
    double pa = a.a * (1 - t) + b.a * t;
    // Both ends contribute no alpha here, and the division below would be by zero.
    if (pa <= 0) return {0, 0, 0, 0};
    // Halfway from opaque red to transparent black, pa is 0.5 and red is 0.5 / 0.5 = 1, so the
    // colour stays pure red while it fades.
    auto ch = [&](double x, double y) { return (x * a.a * (1 - t) + y * b.a * t) / pa; };
    return {ch(a.r, b.r), ch(a.g, b.g), ch(a.b, b.b), pa};
}

struct Stop {
    double t;
    Color c;
};

std::vector<Stop> parseStops(const Node& n) {
    auto items = n.list("stops");
    if (items.size() < 2) n.failAt("stops", "a gradient needs at least 2 stops");
    std::vector<Stop> stops;
    for (size_t i = 0; i < items.size(); ++i) {
        const Node& it = items[i];
        // A pair that starts with a number is [position, colour]. Anything else is read as a bare
        // colour and placed by its index, so three bare colours sit at 0, 0.5 and 1.
        if (it.value().is_array() && it.value().size() == 2 && it.value()[0].is_number()) {
            auto pair = it.items();
            stops.push_back({pair[0].asNumber(), colorAt(pair[1])});
        } else {
            stops.push_back({static_cast<double>(i) / (items.size() - 1), colorAt(it)});
        }
        // sampleStops takes the first stop at or after t and relies on this order. Equal positions
        // are allowed.
        if (i > 0 && stops[i].t < stops[i - 1].t) it.fail("stop positions must not decrease");
    }
    return stops;
}

Color sampleStops(const std::vector<Stop>& stops, double t) {
    if (t <= stops.front().t) return stops.front().c;
    if (t >= stops.back().t) return stops.back().c;
    // Two stops at the same position make a hard edge. With stops at 0, 0.5, 0.5 and 1, t = 0.5
    // still ends on the second colour, while 0.51 already starts from the third.
    for (size_t i = 1; i < stops.size(); ++i)
        if (t <= stops[i].t) {
            double span = stops[i].t - stops[i - 1].t;
            return lerp(stops[i - 1].c, stops[i].c, span > 0 ? (t - stops[i - 1].t) / span : 1);
        }
    return stops.back().c;
}

// The canvas size only supplies defaults: a linear gradient runs from top to bottom, and a radial
// one starts in the middle and reaches half the longer side. Points passed to the paint are canvas
// pixels, not relative to the layer's shape.
Paint parsePaint(const Node& n, Vec2 canvas) {
    if (!n.isObject()) {
        Color c = colorAt(n);
        return [c](Vec2) { return c; };
    }
    Paint paint;
    if (n.has("gradient")) {
        std::string kind = n.string("gradient");
        auto stops = parseStops(n);
        if (kind == "linear") {
            Vec2 a = n.vec2("from", {0, 0}), b = n.vec2("to", {0, canvas.y});
            Vec2 ab = b - a;
            double len2 = dot(ab, ab);
            if (len2 <= 0) n.failAt("to", "must differ from \"from\"");
            // Projects the point onto the line between the ends, so colour changes only along it.
            // From {0, 0} to {0, 200}, each point with y = 50 gets t = 0.25.
            paint = [=](Vec2 p) { return sampleStops(stops, dot(p - a, ab) / len2); };
        } else if (kind == "radial") {
            Vec2 c = n.vec2("center", {canvas.x / 2, canvas.y / 2});
            double r = positive(n, "radius", std::max(canvas.x, canvas.y) / 2);
            paint = [=](Vec2 p) { return sampleStops(stops, length(p - c) / r); };
        } else {
            n.failAt("gradient", "unknown gradient \"" + kind + "\" (linear, radial)");
        }
    } else if (n.has("pattern")) {
        std::string kind = n.string("pattern");
        auto colors = n.list("colors");
        if (colors.size() != 2) n.failAt("colors", "a pattern needs [background, foreground]");
        Color bg = colorAt(colors[0]), fg = colorAt(colors[1]);
        double size = positive(n, "size");
        double angle = n.number("angle", 0);
        Vec2 origin = n.vec2("origin", {0, 0});
        // Callers pass 0.5 minus the distance to the edge in pixels, which blends the two colours
        // over one pixel.
        auto mix = [bg, fg](double coverage) { return lerp(bg, fg, clamp01(coverage)); };
        if (kind == "stripes") {
            double w = positive(n, "width", size / 2);
            paint = [=](Vec2 p) {
                double u = rotated(p - origin, -angle).x;
                // Brings u into 0 to size also left of the origin: -3 with size 10 becomes 7.
                double m = std::fmod(std::fmod(u, size) + size, size);
                // The stripe fills 0 to w of each period, and its copies one period away are
                // measured too, so the edge at the wrap blends as well. With size 20 and width 10,
                // m = 19.8 is 0.2 from the next stripe and gets a coverage of 0.3.
                double d = std::min(std::abs(m - w / 2), std::abs(m - size - w / 2)) - w / 2;
                d = std::min(d, std::abs(m + size - w / 2) - w / 2);
                return mix(0.5 - d);
            };
        } else if (kind == "dots") {
            double r = positive(n, "radius", size / 4);
            paint = [=](Vec2 p) {
                Vec2 q = rotated(p - origin, -angle);
                // Coordinates are taken from the middle of each cell, so with no angle the first
                // dot sits half a cell right of and below the origin.
                Vec2 cell{std::fmod(std::fmod(q.x, size) + size, size) - size / 2, std::fmod(std::fmod(q.y, size) + size, size) - size / 2};
                return mix(0.5 - (length(cell) - r));
            };
        } else if (kind == "checker") {
            paint = [=](Vec2 p) {
                Vec2 q = rotated(p - origin, -angle);
                // floor, not a plain cast, because a cast would round -0.5 to 0 and give the cells
                // on both sides of the origin the same colour.
                long cx = static_cast<long>(std::floor(q.x / size)), cy = static_cast<long>(std::floor(q.y / size));
                return ((cx + cy) % 2 == 0) ? bg : fg;
            };
        } else {
            n.failAt("pattern", "unknown pattern \"" + kind + "\" (stripes, dots, checker)");
        }
    } else {
        n.fail("a paint is a colour, {\"gradient\": ...} or {\"pattern\": ...}");
    }
    n.finish();
    return paint;
}

// ---------------- layers ----------------

struct Shadow {
    // Used for whatever the recipe leaves out; parseShadows replaces this offset with zero for a
    // glow.
    Vec2 offset{0, 4};
    double blur = 4;
    Color color{0, 0, 0, 0.35};
};

struct Bevel {
    double width = 4;
    Color light{1, 1, 1, 0.35};
    Color dark{0, 0, 0, 0.25};
};

// What each layer needs while drawing. The glyph source is borrowed and must outlive the
// rendering.
struct Context {
    int w, h;
    GlyphSource& glyphs;
};

// Overwrites the pixel, so it suits the first paint on an empty raster. Colours come in with
// straight alpha and leave premultiplied.
void putPremultiplied(float* d, const Color& c, double coverage) {
    double a = c.a * coverage;
    d[0] = static_cast<float>(c.r * a);
    d[1] = static_cast<float>(c.g * a);
    d[2] = static_cast<float>(c.b * a);
    d[3] = static_cast<float>(a);
}

// Keeps what is already in the pixel underneath; d must hold premultiplied values.
void blendOver(float* d, const Color& c, double coverage) {
    double a = c.a * coverage;
    if (a <= 0) return;
    double k = 1 - a;
    d[0] = static_cast<float>(c.r * a + d[0] * k);
    d[1] = static_cast<float>(c.g * a + d[1] * k);
    d[2] = static_cast<float>(c.b * a + d[2] * k);
    d[3] = static_cast<float>(a + d[3] * k);
}

Image renderLayers(const Node& list, const Context& ctx);

Image renderShapeLayer(const Node& n, const Context& ctx) {
    Sdf sdf = parseShape(n);
    Vec2 canvas{static_cast<double>(ctx.w), static_cast<double>(ctx.h)};
    Paint fill;
    if (auto f = n.find("fill")) fill = parsePaint(*f, canvas);
    else fill = [](Vec2) { return Color{1, 1, 1, 1}; };
    // Never below 1, so edges are blended over at least one pixel and the division in shadePixel
    // cannot hit zero.
    double soft = std::max(1.0, n.number("soft", 1));

    std::optional<Paint> strokePaint;
    double strokeWidth = 0, strokeShift = 0;
    if (auto s = n.find("stroke")) {
        strokeWidth = positive(*s, "width");
        strokePaint = parsePaint(s->at("color"), canvas);
        std::string align = s->string("align", "inside");
        // The shift moves the middle of the stroke off the outline. An inside stroke of width 6 is
        // shifted by -3 and covers distances from -6 to 0.
        if (align == "inside") strokeShift = -strokeWidth / 2;
        else if (align == "outside") strokeShift = strokeWidth / 2;
        else if (align != "center") s->failAt("align", "expected inside, center or outside");
        s->finish();
    }
    std::optional<Bevel> bevel;
    if (auto b = n.find("bevel")) {
        Bevel v;
        v.width = positive(*b, "width", v.width);
        if (auto l = b->find("light")) v.light = colorAt(*l);
        if (auto d = b->find("dark")) v.dark = colorAt(*d);
        b->finish();
        bevel = v;
    }

    // The order matters: the fill overwrites the pixel, then bevel and stroke are blended on top
    // of it, so a stroke hides the bevel below.
    auto shadePixel = [&](Image& img, const Sdf& sdf, int x, int y) {
            Vec2 p{x + 0.5, y + 0.5};
            double d = sdf(p);
            float* px = img.at(x, y);
            // Coverage is half on the outline. With soft = 4 it is full from 2 pixels inside and
            // gone 2 pixels outside.
            double cov = clamp01(0.5 - d / soft);
            if (cov > 0) putPremultiplied(px, fill(p), cov);
            if (bevel && cov > 0 && d > -bevel->width - 1) {
                // Light falls from above: edges facing up brighten, edges facing down darken.
                double gy = (sdf({p.x, p.y + 0.5}) - sdf({p.x, p.y - 0.5}));
                double gx = (sdf({p.x + 0.5, p.y}) - sdf({p.x - 0.5, p.y}));
                double gl = std::sqrt(gx * gx + gy * gy);
                // The vertical part of the direction in which the distance grows, from -1 on a top
                // edge to 1 on a bottom edge. Upright sides get about 0 and are not shaded.
                double ny = gl > 0 ? gy / gl : 0;
                // Strongest at the outline and fading inwards: at width 4, a point 1 pixel inside
                // gets 0.75. Multiplying by cov keeps the bevel within the fill's edge.
                double band = clamp01(1 + d / bevel->width) * cov;
                if (ny < 0) blendOver(px, bevel->light, band * -ny);
                else blendOver(px, bevel->dark, band * ny);
            }
            if (strokePaint) {
                double sc = clamp01(0.5 - (std::abs(d - strokeShift) - strokeWidth / 2));
                if (sc > 0) blendOver(px, (*strokePaint)(p), sc);
            }
    };
    // Distances grow at most one pixel per pixel, so one sample in the middle of a block tells
    // whether anything of the shape can reach into it.
    constexpr int kBlock = 8;
    const double halfDiagonal = kBlock * std::numbers::sqrt2 / 2;
    // The farthest distance outside the outline that can still receive paint, from the soft edge
    // or the outer side of the stroke, plus a pixel to spare.
    const double reach = std::max(soft / 2, strokeShift + strokeWidth / 2) + 1.0;
    Image img(ctx.w, ctx.h);
    for (int by = 0; by < ctx.h; by += kBlock)
        for (int bx = 0; bx < ctx.w; bx += kBlock) {
            // With soft = 1 and no stroke, reach is 1.5, so a block is skipped once its centre is
            // more than about 7.16 pixels outside. Anything added to shadePixel that paints
            // farther out must raise reach too.
            if (sdf({bx + kBlock / 2.0, by + kBlock / 2.0}) - halfDiagonal > reach) continue;
            // The canvas need not be a multiple of 8, so the last blocks are cut at the right and
            // bottom edges.
            for (int y = by; y < std::min(by + kBlock, ctx.h); ++y)
                for (int x = bx; x < std::min(bx + kBlock, ctx.w); ++x) shadePixel(img, sdf, x, y);
        }
    return img;
}

Image renderEmojiLayer(const Node& n, const Context& ctx) {
    std::string text = n.string("emoji");
    char32_t cp;
    // Exceptions from the parser and the glyph source know nothing of the recipe, so both are
    // reported again at the "emoji" key.
    try {
        cp = parseCodePoint(text);
    } catch (const std::exception& e) {
        n.failAt("emoji", e.what());
    }
    auto box = n.numbers("box", 4, 4);
    if (box[2] <= 0 || box[3] <= 0) n.failAt("box", "width and height must be greater than 0");
    std::optional<Color> tint;
    if (auto t = n.find("tint")) tint = colorAt(*t);
    Image glyph;
    try {
        glyph = ctx.glyphs.emoji(cp);
    } catch (const std::exception& e) {
        n.failAt("emoji", e.what());
    }
    // The smaller ratio fits the whole glyph into the box without distortion. A 128 by 100 glyph
    // in a 64 by 64 box is scaled by 0.5 to 64 by 50.
    double scale = std::min(box[2] / glyph.w, box[3] / glyph.h);
    int tw = std::max(1, static_cast<int>(std::lround(glyph.w * scale)));
    int th = std::max(1, static_cast<int>(std::lround(glyph.h * scale)));
    Image sized = resize(glyph, tw, th);
    if (tint) {
        // A tint drops the glyph's own colours and uses its alpha as coverage, so the result is a
        // silhouette in one colour. The tint's own alpha multiplies in.
        for (size_t i = 0; i < sized.px.size(); i += 4) {
            float a = sized.px[i + 3];
            Color t = *tint;
            putPremultiplied(&sized.px[i], t, a);
        }
    }
    Image img(ctx.w, ctx.h);
    // Centres the glyph on the axis where the box has room left: 50 pixels in a box 64 high leave
    // 7 above and 7 below.
    compositeOver(img, sized, static_cast<int>(std::lround(box[0] + (box[2] - tw) / 2)),
                  static_cast<int>(std::lround(box[1] + (box[3] - th) / 2)));
    return img;
}

Image renderTextLayer(const Node& n, const Context& ctx) {
    std::string text = n.string("text");
    if (text.empty()) n.failAt("text", "must not be empty");
    std::filesystem::path font;
    try {
        font = ctx.glyphs.findFont(n.string("font", "DejaVuSans-Bold"));
    } catch (const std::exception& e) {
        n.failAt("font", e.what());
    }
    int size = n.integer("size", 32);
    if (size <= 0 || size > 1000) n.failAt("size", "must be between 1 and 1000");
    Vec2 at = n.vec2("at");
    std::string anchor = n.string("anchor", "center");
    if (anchor != "center" && anchor != "left" && anchor != "right") n.failAt("anchor", "expected center, left or right");
    Vec2 canvas{static_cast<double>(ctx.w), static_cast<double>(ctx.h)};
    Paint fill = [](Vec2) { return Color{1, 1, 1, 1}; };
    if (auto f = n.find("fill")) fill = parsePaint(*f, canvas);
    int outlineWidth = 0;
    std::optional<Paint> outlinePaint;
    if (auto o = n.find("outline")) {
        outlineWidth = static_cast<int>(std::lround(positive(*o, "width")));
        outlinePaint = parsePaint(o->at("color"), canvas);
        o->finish();
    }

    // The plain mask is needed in any case, since its ink decides the position for both the fill
    // and the outline.
    Image mask = ctx.glyphs.text(font, size, text, 0);
    Image ink = trimmed(mask);
    // Position by the ink box, not the line box, so a word sits where the recipe says visually.
    int inkX = mask.w, inkY = mask.h;
    for (int y = 0; y < mask.h; ++y)
        for (int x = 0; x < mask.w; ++x)
            if (mask.at(x, y)[3] > 1.0f / 512) { inkX = std::min(inkX, x); inkY = std::min(inkY, y); }
    double left = anchor == "left" ? at.x : anchor == "right" ? at.x - ink.w : at.x - ink.w / 2.0;
    // The blank margin of the mask is subtracted so that the ink, not the raster, lands on the
    // spot. Centred at x = 100, ink 40 wide starts at 80, and 3 blank columns put the mask at 77.
    int ox = static_cast<int>(std::lround(left)) - inkX;
    // The anchor only affects x; vertically the ink is always centred on at.y.
    int oy = static_cast<int>(std::lround(at.y - ink.h / 2.0)) - inkY;

    Image img(ctx.w, ctx.h);
    auto paintMask = [&](const Image& m, int mx, int my, const Paint& paint) {
        for (int y = 0; y < m.h; ++y)
            for (int x = 0; x < m.w; ++x) {
                int cx = x + mx, cy = y + my;
                if (cx < 0 || cy < 0 || cx >= ctx.w || cy >= ctx.h) continue;
                float a = m.at(x, y)[3];
                // The paint is sampled at canvas coordinates, so a gradient spans the picture and
                // lines up between outline and fill.
                if (a > 0) blendOver(img.at(cx, cy), paint({cx + 0.5, cy + 0.5}), a);
            }
    };
    // SDL_ttf makes the outlined raster larger by the outline on each side, so it is moved back by
    // that much to line up with the plain mask. It is drawn first because it is solid underneath,
    // and the fill must cover its middle.
    if (outlinePaint) paintMask(ctx.glyphs.text(font, size, text, outlineWidth), ox - outlineWidth, oy - outlineWidth, *outlinePaint);
    paintMask(mask, ox, oy, fill);
    return img;
}

// The first matching key decides the kind of layer. "fill" has to be tested last, because shape
// and text layers carry a "fill" of their own and would otherwise flood the canvas.
Image renderLayer(const Node& n, const Context& ctx) {
    if (n.has("shape")) return renderShapeLayer(n, ctx);
    if (n.has("emoji")) return renderEmojiLayer(n, ctx);
    if (n.has("text")) return renderTextLayer(n, ctx);
    // The group is flattened to one raster first, so the opacity, shadow and blend of the group
    // layer apply to it as a whole.
    if (auto g = n.find("group")) return renderLayers(*g, ctx);
    if (auto f = n.find("fill")) {
        Paint paint = parsePaint(*f, {static_cast<double>(ctx.w), static_cast<double>(ctx.h)});
        Image img(ctx.w, ctx.h);
        for (int y = 0; y < ctx.h; ++y)
            for (int x = 0; x < ctx.w; ++x) putPremultiplied(img.at(x, y), paint({x + 0.5, y + 0.5}), 1);
        return img;
    }
    n.fail("a layer needs \"shape\", \"emoji\", \"text\", \"group\" or \"fill\"");
}

// Accepts a single object or an array of them, and gives an empty list when the key is absent.
// Blur and colour defaults are the same for shadows and glows.
std::vector<Shadow> parseShadows(const Node& n, const std::string& key) {
    std::vector<Shadow> out;
    auto s = n.find(key);
    if (!s) return out;
    std::vector<Node> items = s->value().is_array() ? s->items() : std::vector<Node>{*s};
    for (const Node& it : items) {
        Shadow sh;
        if (key == "glow") sh.offset = {0, 0};
        sh.offset = it.vec2("offset", sh.offset);
        sh.blur = it.number("blur", sh.blur);
        if (sh.blur < 0) it.failAt("blur", "must not be negative");
        if (auto c = it.find("color")) sh.color = colorAt(*c);
        it.finish();
        out.push_back(sh);
    }
    return out;
}

// Starts from a transparent canvas and draws in list order, so later layers cover earlier ones.
Image renderLayers(const Node& list, const Context& ctx) {
    Image canvas(ctx.w, ctx.h);
    for (const Node& layer : list.items()) {
        if (!layer.isObject()) layer.fail("a layer must be an object");
        Image img = renderLayer(layer, ctx);
        auto shadows = parseShadows(layer, "shadow");
        // Glows join the end of the same list, so they are drawn over the shadows but still under
        // the layer.
        for (const Shadow& g : parseShadows(layer, "glow")) shadows.push_back(g);
        double opacity = clamp01(layer.number("opacity", 1));
        std::string blend = layer.string("blend", "over");
        if (blend != "over" && blend != "erase") layer.failAt("blend", "expected over or erase");
        layer.finish();

        // Shadows go onto the canvas before the layer itself, so the layer covers them. They are
        // always blended over, even when the layer erases.
        for (const Shadow& sh : shadows) {
            std::vector<float> alpha(static_cast<size_t>(ctx.w) * ctx.h);
            for (size_t i = 0; i < alpha.size(); ++i) alpha[i] = img.px[i * 4 + 3];
            // The recipe's blur is twice the sigma: a blur of 4 runs with sigma 2. Zero leaves the
            // alpha sharp.
            blur(alpha, ctx.w, ctx.h, sh.blur / 2);
            Image shadow(ctx.w, ctx.h);
            // Only the alpha of the layer is used, so a shadow has its own colour whatever the
            // layer looks like, and it weakens where the layer is translucent.
            for (size_t i = 0; i < alpha.size(); ++i) putPremultiplied(&shadow.px[i * 4], sh.color, alpha[i]);
            compositeOver(canvas, shadow, static_cast<int>(std::lround(sh.offset.x)), static_cast<int>(std::lround(sh.offset.y)),
                          static_cast<float>(opacity));
        }
        // Erasing touches only what this list has drawn so far. Inside a group it cuts the group,
        // and the layers under the group stay whole.
        if (blend == "erase") compositeErase(canvas, img, static_cast<float>(opacity));
        else compositeOver(canvas, img, 0, 0, static_cast<float>(opacity));
    }
    return canvas;
}

}  // namespace

PictureResult renderPicture(const Node& entry, GlyphSource& glyphs) {
    auto size = entry.numbers("size", 2, 2);
    // Layers are full-size float rasters: keep pictures to sizes a phone screen can use.
    if (size[0] < 1 || size[1] < 1 || size[0] > 2048 || size[1] > 2048 || size[0] != std::floor(size[0]) || size[1] != std::floor(size[1]))
        entry.failAt("size", "width and height must be whole numbers from 1 to 2048");
    Context ctx{static_cast<int>(size[0]), static_cast<int>(size[1]), glyphs};

    PictureResult result;
    // Any one of the three keys is enough to produce slice data; the others then take their
    // defaults. Without them result.slice is left as it was constructed.
    if (entry.has("border") || entry.has("pivot") || entry.has("ppu")) {
        SliceInfo s;
        if (entry.has("border")) {
            s.border = entry.numbers("border", 4, 4);
            // Entries 0 and 2 share the width and entries 1 and 3 the height. In a picture 64
            // wide, 32 and 32 still pass, leaving no middle column.
            if (s.border[0] + s.border[2] > ctx.w || s.border[1] + s.border[3] > ctx.h)
                entry.failAt("border", "slice borders are larger than the picture");
            for (double b : s.border)
                if (b < 0) entry.failAt("border", "borders must not be negative");
        } else {
            s.border = {0, 0, 0, 0};
        }
        s.pivot = entry.vec2("pivot", s.pivot);
        s.ppu = entry.number("ppu", s.ppu);
        if (s.ppu <= 0) entry.failAt("ppu", "must be greater than 0");
        result.slice = s;
    }
    result.image = renderLayers(entry.at("layers"), ctx);
    return result;
}

// Works on the 8-bit bytes rather than the float image, so it judges the rounded alpha. The buffer
// must hold w * h * 4 bytes, row by row.
void checkProbes(const Node& entry, const std::vector<unsigned char>& rgba, int w, int h) {
    auto probe = entry.find("probe");
    if (!probe) return;
    for (const char* kind : {"clear", "opaque"}) {
        auto pts = probe->find(kind);
        if (!pts) continue;
        for (const Node& pt : pts->items()) {
            Vec2 p = pt.asVec2();
            // Drops the fraction, so 12.7 means pixel 12.
            int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
            if (x < 0 || y < 0 || x >= w || y >= h) pt.fail("probe point lies outside the picture");
            int a = rgba[(static_cast<size_t>(y) * w + x) * 4 + 3];
            // Both tests are exact. A half-covered edge pixel with alpha 128 fails as "clear" and
            // as "opaque", so probes belong well away from edges.
            bool ok = std::string(kind) == "clear" ? a == 0 : a == 255;
            if (!ok)
                pt.fail("probe expects " + std::string(kind) + " at (" + std::to_string(x) + ", " + std::to_string(y) +
                        ") but alpha is " + std::to_string(a));
        }
    }
    probe->finish();
}

}  // namespace forge
