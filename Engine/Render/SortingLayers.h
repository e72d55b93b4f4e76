#pragma once
// Sorting layers by name, drawn in list order (the first one farthest back). The list comes from
// Assets/Render/SortingLayers.json ({"layers": ["Background", ...]}) or, without that file, is
// Background, Default, Foreground, Effects, UI. "Default" is always there.
#include <string>
#include <string_view>
#include <vector>

namespace Engine::SortingLayers {

// Index of a layer; an unknown name warns once and gives the index of "Default".
int IndexOf(std::string_view name);
const std::vector<std::string>& Names();
// Reads the list from the asset folder again (at start-up; tests). False with a message naming the
// file and field on bad data; the list then stays as it was.
bool Load(std::string& error);
void Set(std::vector<std::string> names);

}  // namespace Engine::SortingLayers
