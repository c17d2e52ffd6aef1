#pragma once
// Thin bridge to the Audience Network's data-processing setting.
#include <string>
#include <vector>

namespace Corvane::AudienceNetwork {

class AdSettings {
public:
    static void SetDataProcessingOptions(const std::vector<std::string>& dataProcessingOptions);
    static void SetDataProcessingOptions(const std::vector<std::string>& dataProcessingOptions, int country,
                                         int state);
};

}  // namespace Corvane::AudienceNetwork
