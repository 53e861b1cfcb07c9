// Small text helpers shared by the front ends and the generator.
#pragma once

#include <string>
#include <string_view>

namespace tarvilo {

// Without leading and trailing blanks (spaces only, as the Basic Trim).
inline std::string_view Recortar(std::string_view s)
{
    const auto ini = s.find_first_not_of(' ');
    if (ini == std::string_view::npos) return {};
    return s.substr(ini, s.find_last_not_of(' ') - ini + 1);
}

inline bool EmpiezaCon(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

}  // namespace tarvilo
