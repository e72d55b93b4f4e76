#pragma once
// Small rules shared by the triggers' data checks (TriggerBase::CheckData).
#include <string>
#include <vector>

#include "Engine/Core/Object.h"

namespace Triggers {

// False when `value` is unset: "<what> must be set".
template <class T>
bool CheckSet(const Engine::Ref<T>& value, const char* name, const char* what, std::string& field,
              std::string& problem) {
    if (value) return true;
    field = name;
    problem = std::string("not set; the trigger needs ") + what;
    return false;
}

// False when some element of the list is unset (an empty list is allowed).
template <class T>
bool CheckElements(const std::vector<Engine::Ref<T>>& list, const char* name, std::string& field,
                   std::string& problem) {
    for (size_t i = 0; i < list.size(); ++i)
        if (!list[i]) {
            field = name;
            problem = "element " + std::to_string(i) + " is not set";
            return false;
        }
    return true;
}

// False when the list is empty or holds an unset element.
template <class T>
bool CheckList(const std::vector<Engine::Ref<T>>& list, const char* name, const char* what,
               std::string& field, std::string& problem) {
    if (list.empty()) {
        field = name;
        problem = std::string("empty; the trigger needs at least ") + what;
        return false;
    }
    return CheckElements(list, name, field, problem);
}

}  // namespace Triggers
