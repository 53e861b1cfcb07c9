// Small text helpers shared by the front ends and the generator.
#pragma once

#include <cstddef>
#include <cstdint>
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

// 1234567 as "1.234.567".
inline std::string Miles(std::uint64_t n)
{
    std::string cifras = std::to_string(n);
    for (auto i = static_cast<std::ptrdiff_t>(cifras.size()) - 3; i > 0; i -= 3)
        cifras.insert(static_cast<std::size_t>(i), 1, '.');
    return cifras;
}

}  // namespace tarvilo
