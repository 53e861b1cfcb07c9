// Temporary copies of the fixtures, for tests that must alter a file.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace tarvilo::prueba {

using Bytes = std::vector<std::uint8_t>;

inline Bytes LeoBytes(const std::filesystem::path& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(f), {});
}

inline std::string LeoTexto(const std::filesystem::path& ruta)
{
    std::ifstream f(ruta, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), {});
}

inline void EscriboTexto(const std::filesystem::path& ruta, const std::string& texto)
{
    std::ofstream(ruta, std::ios::binary | std::ios::trunc) << texto;
}

// The names in a folder, hidden temporary files included.
inline std::set<std::string> NombresEn(const std::filesystem::path& carpeta)
{
    std::set<std::string> nombres;
    for (const auto& e : std::filesystem::directory_iterator(carpeta)) nombres.insert(e.path().filename().string());
    return nombres;
}

inline void EscriboBytes(const std::filesystem::path& ruta, const Bytes& bytes)
{
    std::ofstream f(ruta, std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A folder of its own, removed with everything in it.
class CarpetaTemporal {
public:
    CarpetaTemporal()
    {
        std::string plantilla = (std::filesystem::temp_directory_path() / "tarvilo_XXXXXX").string();
        if (mkdtemp(plantilla.data()) == nullptr) throw std::runtime_error("mkdtemp");
        ruta_ = plantilla;
    }
    ~CarpetaTemporal()
    {
        std::error_code e;
        std::filesystem::permissions(ruta_, std::filesystem::perms::owner_all, e);
        std::filesystem::remove_all(ruta_, e);
    }
    CarpetaTemporal(const CarpetaTemporal&) = delete;
    CarpetaTemporal& operator=(const CarpetaTemporal&) = delete;

    std::filesystem::path operator/(const std::string& nombre) const { return ruta_ / nombre; }
    const std::filesystem::path& Ruta() const { return ruta_; }

private:
    std::filesystem::path ruta_;
};

}  // namespace tarvilo::prueba
