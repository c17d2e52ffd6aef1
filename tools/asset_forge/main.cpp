// asset_forge: renders the pictures and synthesises the sounds that recipe files describe.
//   asset_forge --out DIR [--fonts DIR]... [--stamp FILE] RECIPE.json...
#include "Forge.h"

#include <fstream>
#include <iostream>

// Exit status is 2 for a bad command line, 1 when forging throws or reports errors, and 0
// otherwise.
int main(int argc, char** argv) {
    forge::ForgeOptions options;
    std::vector<std::filesystem::path> recipes;
    std::filesystem::path stamp;
    bool customFonts = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Captures by reference, so taking a value also moves the loop's own index: in "--out
        // build a.json", i goes from 1 to 2 here and the loop resumes at 3. The next argument is
        // taken as it stands, even if it starts with a dash.
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "asset_forge: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--out") options.outDir = value();
        else if (a == "--stamp") stamp = value();
        else if (a == "--fonts") {
            // Only the first --fonts drops the directories that options started with; later ones
            // append, keeping command line order.
            if (!customFonts) options.fontDirs.clear();
            customFonts = true;
            options.fontDirs.emplace_back(value());
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "asset_forge: unknown option " << a << "\nusage: asset_forge --out DIR [--fonts DIR]... [--stamp FILE] RECIPE.json...\n";
            return 2;
        } else recipes.emplace_back(a);
    }
    if (options.outDir.empty() || recipes.empty()) {
        std::cerr << "usage: asset_forge --out DIR [--fonts DIR]... [--stamp FILE] RECIPE.json...\n";
        return 2;
    }
    forge::ForgeReport report;
    try {
        report = forge::forgeFiles(recipes, options);
    } catch (const std::exception& e) {
        std::cerr << "asset_forge: " << e.what() << "\n";
        return 1;
    }
    // Recipe errors arrive in the report rather than as an exception, so the count of written
    // files is still printed beside them.
    for (const auto& d : report.errors) std::cerr << d.text() << "\n";
    std::cout << "asset_forge: wrote " << report.written.size() << " files";
    if (!report.errors.empty()) std::cout << ", " << report.errors.size() << " recipe errors";
    std::cout << "\n";
    if (!report.errors.empty()) return 1;
    // Reached only without errors, so a failed run leaves an earlier stamp untouched.
    if (!stamp.empty()) {
        std::ofstream(stamp) << report.written.size() << " files\n";
    }
    return 0;
}
