/*
 * Turns a sound entry into one buffer of samples by rendering voices and adding them up. A
 * progression is first arranged into note events as JSON, and listed notes are merged over their
 * instruments, so both kinds pass through parseVoice and get the same checks. The mix then goes
 * through the optional echo and reverb and through DC removal, and is scaled to the requested
 * peak. Random choices come from Rng streams derived from the seed together with a part's seed or
 * a voice's number, so the result does not depend on which thread renders what.
 */
#include "Sound.h"

#include "Parallel.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>

namespace forge {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kRate = kSampleRate;

}  // namespace

// The state advances by a constant and the rest scrambles a copy of it, so seeds that differ in
// few bits still give streams that look unrelated. The arithmetic wraps modulo 2^64.
std::uint64_t Rng::next() {
    // splitmix64
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

// Keeps the top 53 bits, as many as a double holds exactly, and multiplies by 2^-53. The result is
// at least 0 and below 1, which the pick from the melody pool needs to stay inside its vector.
double Rng::uniform() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

// Gives the same number for the same text in every run, which std::hash does not promise. Reading
// the bytes as unsigned makes non-ASCII text independent of whether char is signed.
std::uint64_t hashSeed(const std::string& text) {
    std::uint64_t h = 1469598103934665603ull;  // FNV-1a
    for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
    return h;
}

namespace {

// Counts semitones with C-1 as 0, so C4 is (4 + 1) * 12 + 0 = 60 and Bb5 is 72 + 11 - 1 = 82. The
// octave belongs to the letter: Cb4 is 59, just under C4.
int noteNumber(const std::string& note) {
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (note.empty()) throw std::invalid_argument("empty note name");
    char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(note[0])));
    if (letter < 'A' || letter > 'G') throw std::invalid_argument("bad note name \"" + note + "\" (like C4, F#3, Bb5)");
    int semis = base[letter - 'A'];
    size_t i = 1;
    while (i < note.size() && (note[i] == '#' || note[i] == 'b')) semis += note[i++] == '#' ? 1 : -1;
    if (i >= note.size()) throw std::invalid_argument("note \"" + note + "\" needs an octave number (like C4)");
    size_t used = 0;
    int octave;
    // std::stoi throws invalid_argument or out_of_range; both become the invalid_argument that
    // parsePitches and parseChord catch and report with a path.
    try {
        octave = std::stoi(note.substr(i), &used);
    } catch (const std::exception&) {
        throw std::invalid_argument("bad octave in note \"" + note + "\"");
    }
    // used shows whether stoi stopped early, as it does at the x of "C4x".
    if (used != note.size() - i || octave < -1 || octave > 9) throw std::invalid_argument("bad octave in note \"" + note + "\"");
    return (octave + 1) * 12 + semis;
}

// Equal temperament: 69 is A4 at 440 Hz and 12 steps double it, so 81 gives 880 and 60 about
// 261.6.
double midiFrequency(double midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12); }

}  // namespace

double noteFrequency(const std::string& note) { return midiFrequency(noteNumber(note)); }

namespace {

// ---------------- voices ----------------

struct Partial {
    double ratio = 1, amp = 1, decay = 0;  // decay: seconds to fade to about 1%, 0 = none
};

enum class Wave { Sine, Triangle, Square, Saw, Noise };
enum class FilterType { None, Lowpass, Highpass, Bandpass };

// The defaults are what a note gets when it leaves a key out; times are in seconds. fmRatio 0
// means no modulation, and parseVoice accepts an "fm" block only with a positive ratio, so the two
// cannot be confused.
struct Voice {
    double at = 0, len = 0.1;
    std::vector<double> freqs;  // one voice may sound several notes ("C4+E4+G4")
    double glide = 0;           // semitones over glide_time
    double glideTime = 0;
    Wave wave = Wave::Sine;
    std::vector<Partial> partials{Partial{}};
    int unison = 1;
    double detune = 0;  // cents between the outermost unison voices
    double fmRatio = 0, fmIndex = 0, fmDecay = 0;
    double vibRate = 0, vibDepth = 0;  // Hz, cents
    double attack = 0.005, hold = 0, decay = 0, sustain = 1, release = 0.05;
    FilterType filter = FilterType::None;
    // parseVoice fills cutoffTo from "to", or else from cutoff, so a filter without "to" stands
    // still.
    double cutoff = 1000, cutoffTo = 0, q = 0.707;
    double gain = 1;
};

Wave parseWave(const Node& n) {
    static const std::map<std::string, Wave> names{
        {"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw}, {"noise", Wave::Noise}};
    std::string w = n.asString();
    auto it = names.find(w);
    if (it == names.end()) n.fail("unknown wave \"" + w + "\" (sine, triangle, square, saw, noise)");
    return it->second;
}

// Serves both "note" and "freq": a number is one frequency, a string is split at "+". Spaces are
// not trimmed, so "C4 + E4" is refused at its first part.
std::vector<double> parsePitches(const Node& n) {
    std::vector<double> out;
    if (n.value().is_number()) {
        double f = n.asNumber();
        if (f <= 0 || f > 20000) n.fail("frequency must be between 0 and 20000 Hz");
        return {f};
    }
    std::string s = n.asString();
    std::stringstream in(s);
    std::string part;
    while (std::getline(in, part, '+')) {
        try {
            out.push_back(noteFrequency(part));
        } catch (const std::invalid_argument& e) {
            n.fail(e.what());
        }
    }
    if (out.empty()) n.fail("no note given");
    return out;
}

double nonNegative(const Node& n, const std::string& key, double fallback) {
    double v = n.number(key, fallback);
    if (v < 0) n.failAt(key, "must not be negative");
    return v;
}

// Leaves n.finish() to renderSound but finishes the sub-blocks, whose Nodes do not leave this
// function. "freq" is looked up only when "note" is absent, so a note carrying both fails in
// finish(), where "freq" counts as unknown.
Voice parseVoice(const Node& n) {
    Voice v;
    v.at = nonNegative(n, "at", 0);
    v.len = nonNegative(n, "len", v.len);
    if (auto p = n.find("note")) v.freqs = parsePitches(*p);
    else if (auto f = n.find("freq")) v.freqs = parsePitches(*f);
    else n.fail("a note needs \"note\" (like \"C5\") or \"freq\" (Hz)");
    v.glide = n.number("glide", 0);
    v.glideTime = nonNegative(n, "glide_time", 0);
    if (auto w = n.find("wave")) v.wave = parseWave(*w);
    if (auto ps = n.find("partials")) {
        // Partials from the recipe replace the default single one instead of adding to it.
        v.partials.clear();
        for (const Node& p : ps->items()) {
            auto pv = p.items();
            if (pv.size() < 2 || pv.size() > 3) p.fail("a partial is [ratio, amplitude] or [ratio, amplitude, decay]");
            Partial part{pv[0].asNumber(), pv[1].asNumber(), pv.size() == 3 ? pv[2].asNumber() : 0};
            if (part.ratio <= 0 || part.decay < 0) p.fail("ratio must be positive and decay not negative");
            v.partials.push_back(part);
        }
        if (v.partials.empty()) ps->fail("needs at least one partial");
    }
    if (auto u = n.find("unison")) {
        v.unison = u->integer("voices", 3);
        if (v.unison < 1 || v.unison > 16) u->failAt("voices", "must be from 1 to 16");
        v.detune = nonNegative(*u, "detune", 10);
        u->finish();
    }
    if (auto fm = n.find("fm")) {
        v.fmRatio = fm->number("ratio");
        v.fmIndex = fm->number("index");
        v.fmDecay = nonNegative(*fm, "decay", 0);
        if (v.fmRatio <= 0) fm->failAt("ratio", "must be greater than 0");
        fm->finish();
    }
    if (auto vib = n.find("vibrato")) {
        v.vibRate = nonNegative(*vib, "rate", 5);
        v.vibDepth = nonNegative(*vib, "depth", 10);
        vib->finish();
    }
    if (auto e = n.find("env")) {
        v.attack = nonNegative(*e, "attack", v.attack);
        v.hold = nonNegative(*e, "hold", v.hold);
        v.decay = nonNegative(*e, "decay", v.decay);
        // The default depends on the decay just read, so the order of these lines matters: with a
        // decay the sound fades towards silence, without one it holds at full level.
        v.sustain = e->number("sustain", v.decay > 0 ? 0 : 1);
        if (v.sustain < 0 || v.sustain > 1) e->failAt("sustain", "must be from 0 to 1");
        v.release = nonNegative(*e, "release", v.release);
        e->finish();
    }
    if (auto f = n.find("filter")) {
        std::string type = f->string("type", "lowpass");
        if (type == "lowpass") v.filter = FilterType::Lowpass;
        else if (type == "highpass") v.filter = FilterType::Highpass;
        else if (type == "bandpass") v.filter = FilterType::Bandpass;
        else f->failAt("type", "unknown filter \"" + type + "\" (lowpass, highpass, bandpass)");
        v.cutoff = f->number("cutoff");
        v.cutoffTo = f->number("to", v.cutoff);
        v.q = f->number("q", v.q);
        if (v.cutoff <= 0 || v.cutoffTo <= 0 || v.cutoff >= kRate / 2 || v.cutoffTo >= kRate / 2)
            f->fail("cutoff frequencies must lie between 0 and 22050 Hz");
        if (v.q <= 0) f->failAt("q", "must be greater than 0");
        f->finish();
    }
    v.gain = n.number("gain", 1);
    // A struck sound (no sustain) rings for its whole decay even when its note is shorter.
    if (v.sustain == 0) v.len = std::max(v.len, v.attack + v.hold + v.decay);
    return v;
}

// Smooths the jump of a saw or square over one sample on either side of the wrap, which reduces
// aliasing. At t = 0 it returns -1, so the saw comes out as -1 + 1 = 0, the middle of its jump.
// The two windows stay apart only for dt below 0.5; renderVoice skips partials at or above that.
double polyBlep(double t, double dt) {
    if (t < dt) { t /= dt; return t + t - t * t - 1; }
    if (t > 1 - dt) { t = (t - 1) / dt; return t * t + t + t + 1; }
    return 0;
}

// Phase counts cycles and must already be wrapped to 0..1. The triangle starts at -1, crosses 0 at
// 0.25 and peaks at 0.5. Noise ignores the phase and takes one random number per call, so the
// order of calls decides its samples.
double oscillate(Wave w, double phase, double dt, Rng& rng) {
    switch (w) {
        case Wave::Sine: return std::sin(kTwoPi * phase);
        case Wave::Triangle: return 1 - 4 * std::abs(phase - 0.5);
        case Wave::Saw: return 2 * phase - 1 - polyBlep(phase, dt);
        case Wave::Square: {
            double s = phase < 0.5 ? 1 : -1;
            s += polyBlep(phase, dt);
            // The square falls at phase 0.5, so this correction is shifted by half a cycle and
            // subtracted.
            s -= polyBlep(std::fmod(phase + 0.5, 1.0), dt);
            return s;
        }
        case Wave::Noise: return rng.uniform() * 2 - 1;
    }
    return 0;
}

// Second-order filter that keeps the last two inputs and outputs as its state. set() changes the
// coefficients and leaves that state alone, so a sweep can retune the filter in mid-sound without
// restarting it.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    void set(FilterType type, double cutoff, double q) {
        // The cap at 0.45 of the sample rate keeps w0 clear of pi, where sin(w0), and alpha with
        // it, drops to zero.
        double w0 = kTwoPi * std::min(cutoff, kRate * 0.45) / kRate, c = std::cos(w0), alpha = std::sin(w0) / (2 * q);
        double a0 = 1 + alpha;
        switch (type) {
            case FilterType::Lowpass: b0 = (1 - c) / 2; b1 = 1 - c; b2 = (1 - c) / 2; break;
            case FilterType::Highpass: b0 = (1 + c) / 2; b1 = -(1 + c); b2 = (1 + c) / 2; break;
            case FilterType::Bandpass: b0 = alpha; b1 = 0; b2 = -alpha; break;
            case FilterType::None: b0 = a0; b1 = b2 = 0; break;
        }
        b0 /= a0; b1 /= a0; b2 /= a0;
        a1 = -2 * c / a0;
        a2 = (1 - alpha) / a0;
    }
    double run(double x) {
        double y = b0 * x + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
        // Older values move first; storing x or y before the shift would lose x1 or y1.
        x2 = x1; x1 = x; y2 = y1; y1 = y;
        return y;
    }
};

double envelope(const Voice& v, double t) {
    double level;
    double gateEnd = v.len;
    auto gated = [&](double u) {
        if (u < v.attack) return 0.5 - 0.5 * std::cos(std::numbers::pi * u / v.attack);
        u -= v.attack;
        if (u < v.hold) return 1.0;
        u -= v.hold;
        if (v.decay <= 0) return v.sustain;
        return v.sustain + (1 - v.sustain) * std::exp(-4.6 * u / v.decay);
    };
    if (t < gateEnd) return gated(t);
    // The release starts from the level where the gate closed, even in the middle of the attack,
    // so a short note has no step there. Halfway through the release a quarter of that level is
    // left.
    level = gated(gateEnd);
    if (v.release <= 0) return 0;
    double r = (t - gateEnd) / v.release;
    if (r >= 1) return 0;
    return level * (1 - r) * (1 - r);  // ends with zero slope: no click at the tail
}

// Renders one voice from its own start; the caller places it on the timeline.
std::vector<double> renderVoice(const Voice& v, Rng& rng) {
    size_t n = static_cast<size_t>(std::ceil((v.len + v.release) * kRate)) + 1;
    std::vector<double> out(n, 0.0);
    // A stream is one note of the voice in one unison copy. Streams keep their own phases for the
    // partials, because detuned copies drift apart and cannot share one.
    int streams = v.unison * static_cast<int>(v.freqs.size());
    std::vector<std::vector<double>> phase(streams, std::vector<double>(v.partials.size()));
    std::vector<double> detuneRatio(v.unison, 1.0);
    for (int u = 0; u < v.unison; ++u) {
        // Spreads the copies evenly about the true pitch: three voices with a detune of 10 cents
        // sit at -5, 0 and +5. A single voice must skip the division by v.unison - 1, which would
        // be zero.
        double cents = v.unison > 1 ? v.detune * (static_cast<double>(u) / (v.unison - 1) - 0.5) : 0;
        detuneRatio[u] = std::pow(2.0, cents / 1200);
    }
    // Unison voices start at scattered phases so they do not begin as one loud spike.
    for (auto& ph : phase)
        for (double& p : ph) p = v.unison > 1 ? rng.uniform() : 0;
    std::vector<double> fmPhase(streams, 0.0);
    Biquad filter;
    bool filtered = v.filter != FilterType::None;
    bool sweeping = v.cutoffTo != v.cutoff;
    double total = v.len + v.release;
    // Streams at unrelated phases add up in power rather than in amplitude, so the square root
    // keeps the loudness roughly level: four streams are scaled by 0.5.
    double norm = 1.0 / std::sqrt(static_cast<double>(streams));
    // Exponential decays advance by a constant factor per sample.
    std::vector<double> partialLevel(v.partials.size(), 1.0), partialStep(v.partials.size(), 1.0);
    for (size_t k = 0; k < v.partials.size(); ++k)
        if (v.partials[k].decay > 0) partialStep[k] = std::exp(-4.6 / (v.partials[k].decay * kRate));
    double fmLevel = 1.0, fmStep = v.fmDecay > 0 ? std::exp(-4.6 / (v.fmDecay * kRate)) : 1.0;

    for (size_t i = 0; i < n; ++i) {
        double t = i / kRate;
        // Retuning needs pow, sin and cos, so a sweep does it on every 16th sample and a fixed
        // filter only once, at i = 0.
        if (filtered && (i == 0 || (sweeping && i % 16 == 0))) {
            // Moves in equal ratios, not equal steps: a sweep from 400 to 1600 Hz is at 800
            // halfway. Its span includes the release.
            double c = v.cutoff * std::pow(v.cutoffTo / v.cutoff, std::min(t / total, 1.0));
            filter.set(v.filter, c, v.q);
        }
        double pitch = 1;
        if (v.glide != 0) {
            // Without a glide_time the glide takes the whole note, and the floor of 1 ms avoids
            // dividing by a zero length. Once g reaches 1 it stays there, so the pitch holds its
            // new value through the release.
            double g = v.glideTime > 0 ? std::min(t / v.glideTime, 1.0) : std::min(t / std::max(v.len, 1e-3), 1.0);
            pitch *= std::pow(2.0, v.glide * g / 12);
        }
        if (v.vibDepth > 0) pitch *= std::pow(2.0, v.vibDepth * std::sin(kTwoPi * v.vibRate * t) / 1200);
        double fmAmount = v.fmIndex * fmLevel;
        fmLevel *= fmStep;
        double s = 0;
        int stream = 0;
        for (double f0 : v.freqs)
            for (int u = 0; u < v.unison; ++u, ++stream) {
                double f = f0 * pitch * detuneRatio[u];
                double mod = 0;
                if (v.fmRatio > 0) {
                    // The modulator follows glide, vibrato and detune because it is driven by f.
                    // Its depth is in radians, and dividing by 2 pi turns it into cycles, the unit
                    // of phase.
                    fmPhase[stream] += f * v.fmRatio / kRate;
                    fmPhase[stream] -= std::floor(fmPhase[stream]);
                    mod = fmAmount * std::sin(kTwoPi * fmPhase[stream]) / kTwoPi;
                }
                for (size_t k = 0; k < v.partials.size(); ++k) {
                    const Partial& p = v.partials[k];
                    double dt = f * p.ratio / kRate;
                    if (dt >= 0.5) continue;  // above Nyquist
                    double& ph = phase[stream][k];
                    // The modulation shifts a copy of the phase while ph itself advances evenly,
                    // so offsets do not pile up. floor also wraps negative values: -0.2 becomes
                    // 0.8.
                    double pm = ph + mod * p.ratio;
                    pm -= std::floor(pm);
                    double amp = p.amp * partialLevel[k];
                    s += amp * oscillate(v.wave, pm, dt, rng);
                    ph += dt;
                    ph -= std::floor(ph);
                }
            }
        // Stepped once per sample, after the streams have used the level. Inside the stream loop
        // it would make chords decay faster than single notes.
        for (size_t k = 0; k < partialLevel.size(); ++k) partialLevel[k] *= partialStep[k];
        s *= norm;
        if (filtered) s = filter.run(s);
        out[i] = s * envelope(v, t) * v.gain;
    }
    return out;
}

// ---------------- arranging a chord progression ----------------

struct Chord {
    int root = 60;             // MIDI number of the root in octave 4
    std::vector<int> tones;    // semitones above the root
    int bass = 0;              // semitones above root for the bass (slash chords)
};

Chord parseChord(const Node& n) {
    std::string s = n.asString();
    static const std::map<std::string, std::vector<int>> qualities{
        {"", {0, 4, 7}},          {"m", {0, 3, 7}},           {"7", {0, 4, 7, 10}},       {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},    {"sus2", {0, 2, 7}},        {"sus4", {0, 5, 7}},        {"add9", {0, 4, 7, 14}},
        {"6", {0, 4, 7, 9}},      {"m6", {0, 3, 7, 9}},       {"maj9", {0, 4, 7, 11, 14}}, {"m9", {0, 3, 7, 10, 14}},
        {"9", {0, 4, 7, 10, 14}}, {"dim", {0, 3, 6}},         {"madd9", {0, 3, 7, 14}},   {"6/9", {0, 4, 7, 9, 14}}};
    std::string body = s, bass;
    // A slash counts as a bass note only when a capital letter follows, so "C6/9" keeps it as part
    // of the quality while "G/B" splits into G and B.
    size_t slash = s.rfind('/');
    if (slash != std::string::npos && slash + 1 < s.size() && std::isupper(static_cast<unsigned char>(s[slash + 1]))) {
        body = s.substr(0, slash);
        bass = s.substr(slash + 1);
    }
    size_t i = 1;
    while (i < body.size() && (body[i] == '#' || body[i] == 'b')) ++i;
    Chord c;
    try {
        c.root = noteNumber(body.substr(0, i) + "4");
        // Brings the bass to 0..11 semitones above the root; the added 12 is needed because a C++
        // remainder can be negative. Am/G gives 67 - 69 = -2, which becomes 10.
        if (!bass.empty()) c.bass = ((noteNumber(bass + "4") - c.root) % 12 + 12) % 12;
    } catch (const std::invalid_argument&) {
        n.fail("bad chord \"" + s + "\" (like C, Am7, Fmaj7, G/B)");
    }
    auto q = qualities.find(body.substr(i));
    if (q == qualities.end()) n.fail("unknown chord quality in \"" + s + "\" (maj7, m7, 7, m, sus2, sus4, add9, 6, m6, 9, maj9, m9, dim)");
    c.tones = q->second;
    return c;
}

json instrumentFor(const Node& part, const json& instruments) {
    std::string name = part.string("inst");
    if (!instruments.is_object() || !instruments.contains(name)) part.failAt("inst", "no instrument named \"" + name + "\"");
    return instruments[name];
}

// Expands "progression" into note events (as JSON, so they go through the same voice reader).
std::vector<json> arrange(const Node& p, const json& instruments, std::uint64_t seed, double& length) {
    double bpm = p.number("bpm");
    if (bpm < 20 || bpm > 300) p.failAt("bpm", "must be from 20 to 300");
    int meter = p.integer("meter", 4);
    int barsPerChord = p.integer("bars_per_chord", 1);
    if (meter < 1 || barsPerChord < 1) p.fail("meter and bars_per_chord must be at least 1");
    std::vector<Chord> chords;
    for (const Node& c : p.list("chords")) chords.push_back(parseChord(c));
    if (chords.empty()) p.failAt("chords", "needs at least one chord");
    double beat = 60.0 / bpm;
    // At 120 bpm, meter 4 and one bar per chord, a beat is 0.5 s and a chord 2 s, so four chords
    // set length to 8 s. renderSound uses that as the default duration of a loop.
    double span = beat * meter * barsPerChord;  // seconds per chord
    length = span * chords.size();

    std::vector<json> events;
    for (const Node& part : p.list("parts")) {
        json inst = instrumentFor(part, instruments);
        std::string play = part.string("play");
        int octave = part.integer("octave", 4);
        double gain = part.number("gain", 1);
        // Parts draw from separate generators, so editing one does not change the random line of
        // another. Parts with equal seeds draw the same numbers.
        Rng rng(seed ^ (0xD1B54A32D192ED03ull * static_cast<std::uint64_t>(part.integer("seed", 1))));
        auto beats = part.find("beats") ? part.numbers("beats", 1, 64) : std::vector<double>{0};
        double step = part.number("step", 1);
        if (step <= 0) part.failAt("step", "must be greater than 0");
        auto pattern = part.find("pattern") ? part.numbers("pattern", 1, 64) : std::vector<double>{0, 1, 2, 3};
        auto accents = part.find("accents") ? part.numbers("accents", 1, 64) : std::vector<double>{1};
        double chance = part.number("chance", 1);
        double strum = part.number("strum", 0);
        // A half-open range of chord positions: [0, 2] plays the first and second chord and leaves
        // out the third.
        auto range = part.find("chords") ? part.numbers("chords", 2, 2) : std::vector<double>{0, static_cast<double>(chords.size())};
        double lenBeats = part.number("len", play == "chord" ? meter * barsPerChord : step);
        if (lenBeats <= 0) part.failAt("len", "must be greater than 0");
        if (play != "chord" && play != "bass" && play != "arp" && play != "melody")
            part.failAt("play", "unknown part \"" + play + "\" (chord, bass, arp, melody)");
        part.finish();

        // The note's time, pitch, length and gain are written over a copy of the instrument.
        // "note" has to go because parseVoice prefers it to "freq". The gains multiply: instrument
        // 0.5, part 0.8 and accent 0.5 give 0.2.
        auto event = [&](double at, double midi, double lenSeconds, double g) {
            json e = inst;
            e["at"] = at;
            e["freq"] = midiFrequency(midi);
            e.erase("note");
            e["len"] = lenSeconds;
            e["gain"] = (inst.contains("gain") && inst["gain"].is_number() ? inst["gain"].get<double>() : 1.0) * gain * g;
            events.push_back(std::move(e));
        };
        // Chord tones counted upward across octaves: index 4 of a triad is its root an octave up.
        auto tone = [&](const Chord& c, int index) {
            int n = static_cast<int>(c.tones.size());
            // Rounds down for negative indexes too, which keeps k inside the tones. For C at
            // octave 4 (tones 0, 4, 7) index 3 gives oct 1, k 0 and note 72, and index -1 gives
            // oct -1, k 2 and note 55.
            int oct = index >= 0 ? index / n : -((-index + n - 1) / n);
            int k = index - oct * n;
            return c.root - 60 + (octave + 1) * 12 + c.tones[k] + 12 * oct;
        };
        // -1 means no note yet. Declared outside the chord loop, it lets the line carry on over a
        // chord change.
        int prevMelody = -1;
        for (size_t ci = 0; ci < chords.size(); ++ci) {
            if (ci < range[0] || ci >= range[1]) continue;
            const Chord& c = chords[ci];
            double start = ci * span;
            if (play == "chord") {
                for (double b : beats)
                    for (size_t k = 0; k < c.tones.size(); ++k)
                        event(start + b * beat + k * strum, tone(c, static_cast<int>(k)), lenBeats * beat, 1.0);
            } else if (play == "bass") {
                for (double b : beats) event(start + b * beat, c.root - 60 + (octave + 1) * 12 + c.bass, lenBeats * beat, 1.0);
            } else if (play == "arp") {
                // Counts the whole steps that fit in the chord: 4 beats at step 0.5 make 8. The
                // 1e-9 rescues a quotient that rounding left a hair under a whole number. As s
                // restarts with the chord, so do pattern and accents.
                int steps = static_cast<int>(std::floor(meter * barsPerChord / step + 1e-9));
                for (int s = 0; s < steps; ++s)
                    event(start + s * step * beat, tone(c, static_cast<int>(pattern[s % pattern.size()])), lenBeats * beat,
                          accents[s % accents.size()]);
            } else {
                int steps = static_cast<int>(std::floor(meter * barsPerChord / step + 1e-9));
                for (int s = 0; s < steps; ++s) {
                    // uniform() stays below 1, so a chance of 1 plays every step and 0 plays none.
                    // A rest leaves prevMelody as it was.
                    if (rng.uniform() >= chance) continue;
                    // Prefer chord tones near the previous note, so the line moves in small steps.
                    std::vector<int> near, all;
                    // Candidates are the chord tones over two octaves. Those within 5 semitones of
                    // the last note are preferred, and if there are none the whole set serves.
                    for (int k = 0; k < static_cast<int>(c.tones.size()) * 2; ++k) {
                        int m = tone(c, k);
                        all.push_back(m);
                        if (prevMelody < 0 || std::abs(m - prevMelody) <= 5) near.push_back(m);
                    }
                    const auto& pool = near.empty() ? all : near;
                    int m = pool[static_cast<size_t>(rng.uniform() * pool.size())];
                    prevMelody = m;
                    event(start + s * step * beat, m, lenBeats * beat, accents[s % accents.size()]);
                }
            }
        }
    }
    return events;
}

// ---------------- effects ----------------

void applyEcho(std::vector<double>& x, const Node& n) {
    double time = n.number("time", 0.3), feedback = n.number("feedback", 0.35), mix = n.number("mix", 0.3);
    double damp = n.number("damp", 0.3);
    if (time <= 0 || time > 4) n.failAt("time", "must be between 0 and 4 seconds");
    if (feedback < 0 || feedback >= 1) n.failAt("feedback", "must be from 0 to below 1");
    n.finish();
    size_t d = static_cast<size_t>(std::lround(time * kRate));
    std::vector<double> line(d, 0.0);
    size_t pos = 0;
    double lp = 0;
    for (double& s : x) {
        // The slot is read before it is written, so it holds what went in d samples ago. It is
        // refilled from s before the mix is added, so mix sets only how loud the repeats are. With
        // damp 0, mix 0.3 and feedback 0.35, an impulse of 1 returns as 0.3, then as 0.105.
        double delayed = line[pos];
        lp = delayed * (1 - damp) + lp * damp;  // each repeat a little darker
        line[pos] = s + lp * feedback;
        pos = (pos + 1) % d;
        s += delayed * mix;
    }
}

// A small comb-and-allpass room, mono.
void applyReverb(std::vector<double>& x, const Node& n) {
    double mix = n.number("mix", 0.25), room = n.number("room", 0.8), damp = n.number("damp", 0.4);
    if (room < 0 || room >= 1) n.failAt("room", "must be from 0 to below 1");
    if (mix < 0 || mix > 1) n.failAt("mix", "must be from 0 to 1");
    n.finish();
    // Delay lengths in samples. They differ so that the repeats of the combs do not fall together
    // into one audible beat.
    static const int combLen[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int allpassLen[] = {556, 441, 341, 225};
    struct Comb { std::vector<double> buf; size_t pos = 0; double store = 0; };
    struct Allpass { std::vector<double> buf; size_t pos = 0; };
    std::vector<Comb> combs;
    for (int l : combLen) combs.push_back({std::vector<double>(l, 0.0)});
    std::vector<Allpass> allpasses;
    for (int l : allpassLen) allpasses.push_back({std::vector<double>(l, 0.0)});
    // Maps room to a feedback from 0.7 to below 0.98; a room of 0.8 gives 0.924. Staying under 1
    // lets the tail die away.
    double feedback = 0.7 + 0.28 * room;
    for (double& s : x) {
        double in = s * 0.015;
        double wet = 0;
        for (Comb& c : combs) {
            double out = c.buf[c.pos];
            c.store = out * (1 - damp) + c.store * damp;
            c.buf[c.pos] = in + c.store * feedback;
            c.pos = (c.pos + 1) % c.buf.size();
            wet += out;
        }
        // Unlike the combs, which share one input and are summed, these run one after another and
        // thicken the echoes. The buffer must be written before wet is replaced, because it needs
        // the incoming value.
        for (Allpass& a : allpasses) {
            double b = a.buf[a.pos];
            a.buf[a.pos] = wet + b * 0.5;
            a.pos = (a.pos + 1) % a.buf.size();
            wet = b - wet;
        }
        s = s * (1 - mix) + wet * mix * 3;
    }
}

void removeDc(std::vector<double>& x) {
    double prevIn = 0, prevOut = 0;
    const double r = 1 - kTwoPi * 15 / kRate;
    for (double& s : x) {
        // High-pass near 15 Hz: a constant input cancels in s - prevIn, and what remains shrinks
        // by r per sample. prevIn has to be saved before s is overwritten.
        double y = s - prevIn + r * prevOut;
        prevIn = s;
        prevOut = y;
        s = y;
    }
}

}  // namespace

SoundResult renderSound(const Node& entry, const json& instruments, std::uint64_t seed) {
    SoundResult result;
    result.loop = entry.boolean("loop", false);
    double peak = entry.number("peak", 0.8);
    if (peak <= 0 || peak > 1) entry.failAt("peak", "must be greater than 0 and at most 1");
    seed ^= static_cast<std::uint64_t>(entry.integer("seed", 0));

    std::vector<std::pair<json, std::string>> events;  // value and path, for messages
    double arrangedLength = 0;
    if (auto p = entry.find("progression")) {
        auto arranged = arrange(*p, instruments, seed, arrangedLength);
        for (auto& e : arranged) events.emplace_back(std::move(e), p->path());
        p->finish();
    }
    if (auto notes = entry.find("notes")) {
        for (const Node& n : notes->items()) {
            json e = n.value();
            if (!e.is_object()) n.fail("a note must be an object");
            if (e.contains("inst")) {
                if (!e["inst"].is_string() || !instruments.is_object() || !instruments.contains(e["inst"].get<std::string>()))
                    n.failAt("inst", "no instrument named " + e["inst"].dump());
                json merged = instruments[e["inst"].get<std::string>()];
                e.erase("inst");
                for (auto it = e.begin(); it != e.end(); ++it) {
                    // An object in a note updates the instrument's object key by key, so a note
                    // can change "release" in "env" and keep the rest. update() goes one level
                    // deep; other values replace the instrument's.
                    if (merged.contains(it.key()) && merged[it.key()].is_object() && it.value().is_object()) merged[it.key()].update(it.value());
                    else merged[it.key()] = it.value();
                }
                e = merged;
            }
            events.emplace_back(std::move(e), n.path());
        }
    }
    if (events.empty()) entry.fail("a sound needs \"notes\" or a \"progression\"");

    std::vector<Voice> voices;
    for (const auto& [value, path] : events) {
        // n points into events, so that vector must not change while it is read. The check runs on
        // the merged value, so an unknown key in an instrument is reported at the note that uses
        // it.
        Node n(value, path);
        voices.push_back(parseVoice(n));
        n.finish();
    }
    double end = 0;
    for (const Voice& v : voices) end = std::max(end, v.at + v.len + v.release);
    double tail = nonNegative(entry, "tail", 0);
    // A loop with a progression lasts exactly as long as its chords, and releases wrap round
    // instead of lengthening it. Otherwise the default runs to the end of the last release plus
    // the tail.
    double duration = entry.number("duration", result.loop && arrangedLength > 0 ? arrangedLength : end + tail);
    if (duration <= 0 || duration > 600) entry.failAt("duration", "must be between 0 and 600 seconds");
    size_t total = static_cast<size_t>(std::lround(duration * kRate));

    // A loop is rendered on a circle: whatever rings past the end continues at the start, so the last
    // sample leads into the first exactly as any two neighbours do.
    std::vector<double> mix(total, 0.0);
    // Voices render in parallel, a fixed batch at a time (bounded memory), and are added in recipe
    // order, so the sum does not depend on how many threads there are.
    constexpr size_t kBatch = 16;
    std::vector<std::vector<double>> rendered(kBatch);
    for (size_t first = 0; first < voices.size(); first += kBatch) {
        size_t count = std::min(kBatch, voices.size() - first);
        // Tasks only read voices and write to their own slot of rendered. The random stream
        // follows from the voice's overall number, so a different batch size would not change the
        // sound.
        parallelFor(count, [&](size_t k) {
            Rng rng(seed ^ (0x9E3779B97F4A7C15ull * (first + k + 1)));  // each voice its own stream
            rendered[k] = renderVoice(voices[first + k], rng);
        });
        for (size_t k = 0; k < count; ++k) {
            const Voice& v = voices[first + k];
            const auto& samples = rendered[k];
            size_t start = static_cast<size_t>(std::lround(v.at * kRate));
            for (size_t i = 0; i < samples.size(); ++i) {
                size_t at = start + i;
                // With a total of 1000, position 1003 lands on 3, and a voice longer than the loop
                // wraps more than once. Outside a loop, samples past the end are dropped.
                if (result.loop) mix[at % total] += samples[i];
                else if (at < total) mix[at] += samples[i];
            }
        }
    }

    // The order is audible: the reverb also receives the echoes. "echo" and "reverb" are first
    // asked for here, so entry.finish() would reject them if it ran any earlier.
    auto effects = [&](std::vector<double>& x) {
        if (auto e = entry.find("echo")) applyEcho(x, *e);
        if (auto r = entry.find("reverb")) applyReverb(x, *r);
        removeDc(x);
    };
    if (result.loop) {
        // Run the effects over two turns and keep the second, when their state has come round.
        std::vector<double> twice(mix);
        twice.insert(twice.end(), mix.begin(), mix.end());
        effects(twice);
        std::copy(twice.begin() + static_cast<std::ptrdiff_t>(total), twice.end(), mix.begin());
    } else {
        effects(mix);
        // Brings the last 5 ms down to exactly 0, since the duration may cut a voice short; i = 0
        // is the final sample. A loop gets no fade, as the dip would be heard at each turn.
        size_t fade = std::min(total, static_cast<size_t>(0.005 * kRate));
        for (size_t i = 0; i < fade; ++i) mix[total - 1 - i] *= static_cast<double>(i) / fade;
    }

    // Measured after effects and fade, so the loudest sample ends up at peak: a loudest of 2 and a
    // peak of 0.8 give k = 0.4. Gains therefore set only the balance between voices. Silence has
    // to fail before the division.
    double loudest = 0;
    for (double s : mix) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0) entry.fail("the sound is silent");
    double k = peak / loudest;
    result.samples.resize(total);
    for (size_t i = 0; i < total; ++i) result.samples[i] = static_cast<float>(mix[i] * k);
    return result;
}

}  // namespace forge
