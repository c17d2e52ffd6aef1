#include "Forge.h"

#include "Encode.h"
#include "Glyphs.h"
#include "Picture.h"
#include "Recipe.h"
#include "Sound.h"

#include <cmath>
#include <fstream>
#include <iterator>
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

json number(double v) { return v == std::floor(v) && std::abs(v) < 1e9 ? json(static_cast<long long>(v)) : json(v); }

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
        auto [line, column] = lineColumnOf(text, e.byte > 0 ? e.byte - 1 : 0);
        std::string what = e.what();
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
    for (auto it = root.begin(); it != root.end(); ++it)
        if (!topKeys.count(it.key())) error(it.key(), "unknown key \"" + it.key() + "\" (pictures, sounds, templates, instruments)");
    const json templates = root.value("templates", json::object());
    const json instruments = root.value("instruments", json::object());

    std::set<std::string> seen;
    auto each = [&](const char* group, auto&& build) {
        if (!root.contains(group)) return;
        if (!root[group].is_array()) {
            error(group, "expected a list of entries");
            return;
        }
        const json& list = root[group];
        for (size_t i = 0; i < list.size(); ++i) {
            std::string path = std::string(group) + "[" + std::to_string(i) + "]";
            try {
                json expanded = expandTemplate(list[i], templates, path);
                Node entry(expanded, path);
                if (!entry.isObject()) entry.fail("an entry must be an object");
                build(entry);
            } catch (const RecipeError& e) {
                error(e.path(), e.what());
            } catch (const std::exception& e) {
                error(path, e.what());
            }
        }
    };
    auto claim = [&](const Node& entry, const std::string& out) {
        if (!seen.insert(out).second) entry.failAt("out", "\"" + out + "\" is already made by another entry");
    };

    each("pictures", [&](const Node& entry) {
        std::string out = checkedOut(entry, ".png");
        claim(entry, out);
        PictureResult pic = renderPicture(entry, glyphs);
        auto rgba = toRgba8(pic.image);
        checkProbes(entry, rgba, pic.image.w, pic.image.h);
        entry.finish();
        writePng(options.outDir / out, rgba, pic.image.w, pic.image.h);
        report.written.push_back(out);
        if (pic.slice) {
            writeSidecar(options.outDir / (out + ".json"), *pic.slice);
            report.written.push_back(out + ".json");
        }
    });
    each("sounds", [&](const Node& entry) {
        std::string out = checkedOut(entry, ".wav");
        claim(entry, out);
        SoundResult sound = renderSound(entry, instruments, hashSeed(out));
        entry.finish();
        writeWav(options.outDir / out, sound.samples, kSampleRate);
        report.written.push_back(out);
    });
}

ForgeReport forgeFiles(const std::vector<std::filesystem::path>& recipes, const ForgeOptions& options) {
    ForgeReport report;
    GlyphSource glyphs(options.fontDirs);
    for (const auto& file : recipes) {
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
