#include "catalogo.h"

#include <algorithm>
#include <stdexcept>

namespace tarvilo::prueba {

namespace {

void CompruebaAncho(const std::vector<std::string>& fila, std::size_t ancho, const char* consulta)
{
    if (fila.size() != ancho)
        throw std::runtime_error(std::string("Fila de ") + consulta + " con " + std::to_string(fila.size()) +
                                 " campos en vez de " + std::to_string(ancho));
}

TablaServidor& TablaDe(Catalogo& c, const std::string& nombre)
{
    auto t = std::find_if(c.begin(), c.end(), [&](const TablaServidor& x) { return x.Nombre == nombre; });
    if (t == c.end()) throw std::runtime_error("El catálogo nombra una tabla que no lista: " + nombre);
    return *t;
}

int Numero(const std::string& texto) { return texto.empty() ? -1 : std::stoi(texto); }

}  // namespace

Catalogo ArmoCatalogo(const Filas& tablas, const Filas& columnas, const Filas& indices)
{
    Catalogo c;
    for (const auto& f : tablas) {
        CompruebaAncho(f, 1, "tablas");
        c.push_back({f[0], {}, {}});
    }
    for (const auto& f : columnas) {
        CompruebaAncho(f, 6, "columnas");
        TablaDe(c, f[0]).Columnas.push_back({f[1], f[2] != "YES", f[3], Numero(f[4]), Numero(f[5])});
    }
    for (const auto& f : indices) {
        CompruebaAncho(f, 5, "índices");
        auto& lista = TablaDe(c, f[0]).Indices;
        if (lista.empty() || lista.back().Nombre != f[1]) lista.push_back({f[1], f[2] == "1", f[3] == "1", {}});
        lista.back().Columnas.push_back(f[4]);
    }
    return c;
}

}  // namespace tarvilo::prueba
