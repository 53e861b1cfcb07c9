#include "access/valor_largo.h"

#include "access/definicion_tabla.h"
#include "access/errores_access.h"

#include <algorithm>
#include <set>
#include <string_view>

namespace tarvilo {

namespace {

constexpr std::size_t Cabecera = 12;
constexpr std::uint32_t EnFila = 0x80000000u;
constexpr std::uint32_t UnaFila = 0x40000000u;
constexpr std::uint32_t MascaraLargo = 0x3FFFFFFFu;
constexpr std::uint8_t PaginaDatos = 0x01;
constexpr std::string_view MarcaValores = "LVAL";

std::uint32_t Lee32(std::span<const std::uint8_t> b, std::size_t o)
{
    return static_cast<std::uint32_t>(b[o]) | (static_cast<std::uint32_t>(b[o + 1]) << 8) |
           (static_cast<std::uint32_t>(b[o + 2]) << 16) | (static_cast<std::uint32_t>(b[o + 3]) << 24);
}

// The bytes of the row a page-and-row pointer names, on a page of long
// values: a data page whose owner is the word LVAL.
std::vector<std::uint8_t> Fila(const ArchivoJet& archivo, std::uint32_t paginaFila)
{
    const auto pagina = archivo.Pagina(paginaFila >> 8);
    if (pagina[0] != PaginaDatos || !std::equal(MarcaValores.begin(), MarcaValores.end(), pagina.begin() + 4))
        throw ErrorFormato(archivo.Ruta());
    const auto fila = UbicoFila(pagina, archivo.EsJet3(), paginaFila & 0xFF);
    if (!fila) throw ErrorFormato(archivo.Ruta());
    const auto inicio = pagina.begin() + static_cast<std::ptrdiff_t>(fila->Inicio);
    return std::vector<std::uint8_t>(inicio, inicio + static_cast<std::ptrdiff_t>(fila->Largo));
}

}  // namespace

std::vector<std::uint8_t> LeoValorLargo(const ArchivoJet& archivo, std::span<const std::uint8_t> campo)
{
    if (campo.size() < Cabecera) throw ErrorFormato(archivo.Ruta());
    const std::uint32_t marca = Lee32(campo, 0);
    const std::size_t largo = marca & MascaraLargo;
    // No value is longer than the file that holds it.
    if (largo > archivo.Cabecera().Paginas * archivo.TamPagina()) throw ErrorFormato(archivo.Ruta());

    std::vector<std::uint8_t> valor;
    if (marca & EnFila) {
        valor.assign(campo.begin() + Cabecera, campo.end());
    } else if (marca & UnaFila) {
        valor = Fila(archivo, Lee32(campo, 4));
    } else {
        // Each row of the chain starts with the pointer to the next one.
        std::set<std::uint32_t> vistas;
        for (std::uint32_t siguiente = Lee32(campo, 4); siguiente != 0 && valor.size() < largo;) {
            if (!vistas.insert(siguiente).second) throw ErrorFormato(archivo.Ruta());
            const auto fila = Fila(archivo, siguiente);
            if (fila.size() < 4) throw ErrorFormato(archivo.Ruta());
            siguiente = Lee32(fila, 0);
            valor.insert(valor.end(), fila.begin() + 4, fila.end());
        }
    }
    if (valor.size() < largo) throw ErrorFormato(archivo.Ruta());
    valor.resize(largo);
    return valor;
}

}  // namespace tarvilo
