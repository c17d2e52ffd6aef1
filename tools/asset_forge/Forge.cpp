/*
 * Turns JSON recipes into PNG and WAV files and collects what was written and what went wrong.
 * forgeFiles reads each recipe and passes its text to forgeRecipe, with one glyph source and one
 * report shared by them all. forgeRecipe parses the text, prepares a job per entry in order,
 * renders the jobs in parallel and then merges their results. An entry that fails becomes a
 * Diagnostic in the report, and the other entries still run.
 */
#include "Forge.h"

#include "Encode.h"
#include "Glyphs.h"
#include "Parallel.h"
#include "Picture.h"
#include "Recipe.h"
#include "Sound.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>

namespace forge {

std::string Diagnostic::text() const {
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line);
    if (column > 0) s += ":" + std::to_string(column);
    s += ": error: ";
    if (!path.empty()) s += path + ": ";
    return s + message;
}

namespace {

// Whole values are stored as integers, so 12.0 is written as 12 while 0.5 stays a fraction. The
// 1e9 limit keeps the cast well inside long long.
json number(double v) { return v == std::floor(v) && std::abs(v) < 1e9 ? json(static_cast<long long>(v)) : json(v); }

// The extension must match exactly, case included: "a.PNG" is refused for a picture. The returned
// text is later joined to outDir, hence the refusal of absolute paths and "..".
std::string checkedOut(const Node& entry, const std::string& extension) {
    std::string out = entry.string("out");
    std::filesystem::path p(out);
    if (out.empty() || p.is_absolute()) entry.failAt("out", "must be a path relative to the resource folder");
    for (const auto& part : p)
        if (part == "..") entry.failAt("out", "must stay inside the resource folder (no \"..\")");
    if (p.extension() != extension) entry.failAt("out", "must end in " + extension);
    return out;
}

void writeSidecar(const std::filesystem::path& file, const SliceInfo& s) {
    json j;
    j["border"] = json::array();
    for (double b : s.border) j["border"].push_back(number(b));
    j["pivot"] = {number(s.pivot.x), number(s.pivot.y)};
    j["ppu"] = number(s.ppu);
    writeIfChanged(file, j.dump() + "\n");
}

}  // namespace

void forgeRecipe(const std::string& fileLabel, const std::string& text, const ForgeOptions& options, GlyphSource& glyphs,
                 ForgeReport& report) {
    json root;
    try {
        root = json::parse(text);
    } catch (const json::parse_error& e) {
        // The parser counts bytes from 1 and lineColumnOf is given an offset from 0, so byte 15
        // becomes 14; byte 0 stays 0 rather than wrapping round.
        auto [line, column] = lineColumnOf(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
        // The library's text starts with its own error id and position; the position is already in
        // the diagnostic, so only the part from "syntax error" on is kept.
        size_t cut = what.find("syntax error");
        report.errors.push_back({fileLabel, line, column, "", cut == std::string::npos ? what : what.substr(cut)});
        return;
    }
    LineMap lines = LineMap::build(text);
    auto error = [&](const std::string& path, const std::string& message) {
        report.errors.push_back({fileLabel, lines.lineOf(path), 0, path, message});
    };
    if (!root.is_object()) {
        error("", "a recipe file holds an object with \"pictures\" and/or \"sounds\"");
        return;
    }
    static const std::set<std::string> topKeys{"pictures", "sounds", "templates", "instruments", "comment"};
    // An unknown key is reported but does not stop the known groups from being forged.
    for (auto it = root.begin(); it != root.end(); ++it)
        if (!topKeys.count(it.key())) error(it.key(), "unknown key \"" + it.key() + "\" (pictures, sounds, templates, instruments)");
    const json templates = root.value("templates", json::object());
    const json instruments = root.value("instruments", json::object());

    // First, in order: expand templates and claim outputs. Then render the entries on several
    // threads. Last, report in recipe order, so messages and lists never depend on timing.
    struct Job {
        std::string group, path;
        json expanded;
        std::string out;
        std::optional<Diagnostic> error;
        std::vector<std::string> written;
    };
    std::vector<Job> jobs;
    // Shared by pictures and sounds. The first entry to claim a name keeps it; a later one gets an
    // error and is never rendered.
    std::set<std::string> seen;
    for (const char* group : {"pictures", "sounds"}) {
        if (!root.contains(group)) continue;
        if (!root[group].is_array()) {
            error(group, "expected a list of entries");
            continue;
        }
        const json& list = root[group];
        for (size_t i = 0; i < list.size(); ++i) {
            Job job{group, std::string(group) + "[" + std::to_string(i) + "]", {}, {}, {}, {}};
            try {
                job.expanded = expandTemplate(list[i], templates, job.path);
                Node entry(job.expanded, job.path);
                if (!entry.isObject()) entry.fail("an entry must be an object");
                job.out = checkedOut(entry, job.group == "pictures" ? ".png" : ".wav");
                if (!seen.insert(job.out).second) entry.failAt("out", "\"" + job.out + "\" is already made by another entry");
                std::filesystem::create_directories((options.outDir / job.out).parent_path());
            } catch (const RecipeError& e) {
                // A RecipeError carries the path of the faulty value, so the line can point there;
                // other exceptions are pinned on the entry as a whole. The job is still added,
                // which keeps its error in recipe order.
                job.error = Diagnostic{fileLabel, lines.lineOf(e.path()), 0, e.path(), e.what()};
            } catch (const std::exception& e) {
                job.error = Diagnostic{fileLabel, lines.lineOf(job.path), 0, job.path, e.what()};
            }
            jobs.push_back(std::move(job));
        }
    }

    // Each call changes only its own job, and the vector no longer grows, so the jobs need no
    // lock. The glyph source is shared by the picture jobs.
    parallelFor(jobs.size(), [&](size_t index) {
        Job& job = jobs[index];
        if (job.error) return;
        try {
            Node entry(job.expanded, job.path);
            entry.has("out");
            if (job.group == "pictures") {
                PictureResult pic = renderPicture(entry, glyphs);
                auto rgba = toRgba8(pic.image);
                // Probes and finish() run before writePng, so an entry they reject leaves an
                // earlier output file untouched.
                checkProbes(entry, rgba, pic.image.w, pic.image.h);
                entry.finish();
                writePng(options.outDir / job.out, rgba, pic.image.w, pic.image.h);
                job.written.push_back(job.out);
                if (pic.slice) {
                    // The sidecar's name is the full picture name plus ".json": "card.png" gets
                    // "card.png.json".
                    writeSidecar(options.outDir / (job.out + ".json"), *pic.slice);
                    job.written.push_back(job.out + ".json");
                }
            } else {
                // The seed comes from the output name, not from the entry's position or thread, so
                // reordering a recipe keeps each sound's seed and renaming an output may change
                // it.
                SoundResult sound = renderSound(entry, instruments, hashSeed(job.out));
                entry.finish();
                writeWav(options.outDir / job.out, sound.samples, kSampleRate);
                job.written.push_back(job.out);
            }
        } catch (const RecipeError& e) {
            job.error = Diagnostic{fileLabel, lines.lineOf(e.path()), 0, e.path(), e.what()};
        } catch (const std::exception& e) {
            job.error = Diagnostic{fileLabel, lines.lineOf(job.path), 0, job.path, e.what()};
        }
    });

    // A job can hold both an error and written files, as when the picture was saved but its
    // sidecar failed; both are reported.
    for (Job& job : jobs) {
        if (job.error) report.errors.push_back(*job.error);
        for (auto& w : job.written) report.written.push_back(std::move(w));
    }
}

ForgeReport forgeFiles(const std::vector<std::filesystem::path>& recipes, const ForgeOptions& options) {
    ForgeReport report;
    GlyphSource glyphs(options.fontDirs);
    for (const auto& file : recipes) {
        // Binary mode keeps line endings as they are, so the parser's byte offsets match the file.
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            report.errors.push_back({file.string(), 0, 0, "", "cannot read the recipe file"});
            continue;
        }
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        forgeRecipe(file.string(), text, options, glyphs, report);
    }
    return report;
}

}  // namespace forge
