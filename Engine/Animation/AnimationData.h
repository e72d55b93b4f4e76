#pragma once
// Internal to the animation module: where clips and controllers live and how their files are read.
#include <memory>
#include <string>
#include <string_view>

#include "Engine/Data/Asset.h"

namespace Engine {

inline constexpr const char* ClipFolder = "Animations/Clips";
inline constexpr const char* ControllerFolder = "Animations/Controllers";

std::unique_ptr<Asset> LoadClipFile(std::string_view name, const std::string& path, std::string& error);
std::unique_ptr<Asset> LoadControllerFile(std::string_view name, const std::string& path, std::string& error);

}  // namespace Engine
