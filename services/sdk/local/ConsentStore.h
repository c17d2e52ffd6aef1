#pragma once
// The answer to the local network's consent form, kept in a small JSON file in the data folder.
// Saves are atomic, so a crash never leaves half an answer; a file that cannot be read is
// reported with its path and counts as never asked, so the form simply asks again.
#include <filesystem>

namespace sdk::local {

struct ConsentRecord {
    bool answered = false;
    bool personalisedAds = false;
};

class ConsentStore {
public:
    explicit ConsentStore(std::filesystem::path file) : file_(std::move(file)) {}

    ConsentRecord Load() const;
    // False (and reported) when the answer could not be written; the old file stays as it was.
    bool Save(const ConsentRecord& record) const;
    const std::filesystem::path& file() const { return file_; }

private:
    std::filesystem::path file_;
};

}  // namespace sdk::local
